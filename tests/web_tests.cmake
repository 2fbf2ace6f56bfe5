# The browser build's own tests that need no page: the desktop suite's physics cases, compiled with
# emscripten against the browser's engine core and Box2D, and run by node (tests/web/physics.test.mjs).
# GoogleTest comes from Debian's sources of it; built only when asked for (scripts/web test).
set(googletest /usr/src/googletest/googletest)
add_library(web_gtest STATIC EXCLUDE_FROM_ALL "${googletest}/src/gtest-all.cc" "${googletest}/src/gtest_main.cc")
target_include_directories(web_gtest SYSTEM PUBLIC "${googletest}/include" PRIVATE "${googletest}")
# One thread only: the tests run on node's main thread.
target_compile_definitions(web_gtest PUBLIC GTEST_HAS_PTHREAD=0)

file(GLOB physics_test_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/platform/physics/*.cpp")
add_executable(web_physics_tests EXCLUDE_FROM_ALL ${physics_test_sources}
  # Colliders on turned and stretched objects
  "${CMAKE_SOURCE_DIR}/tests/platform/transform_test.cpp"
  "${CMAKE_SOURCE_DIR}/tests/support/scene_harness.cpp")
pimo_expose(web_physics_tests tests)
target_link_libraries(web_physics_tests PRIVATE Pimo::engine Pimo::headless web_gtest pimo_warnings)
# The settings files the harness writes stay in the module's memory. The module is compiled as it loads:
# emscripten's loader would otherwise ask node's fetch for a file path, which node refuses.
target_link_options(web_physics_tests PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  -sWASM_ASYNC_COMPILATION=0)
