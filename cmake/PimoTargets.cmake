# Shared rules for the project's own targets: every library is one folder, compiled with the same
# strict warnings; third-party code never gets these flags.

add_library(pimo_warnings INTERFACE)
target_compile_options(pimo_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror
  -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough -Wcast-qual
  # GCC 12 reports overlapping copies inside std::string's own code for "text" + string once it
  # optimises (a known false alarm of that release); the warning finds nothing in this code base.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
  # GCC 12 takes a coroutine frame made by a templated allocation of the promise (routine frames come from
  # their script's run) and freed by the promise's sized delete, as the language has it, for a mismatch.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-mismatched-new-delete>
  # The browser build writes JavaScript inside EM_ASM and EM_JS macros: its $0 and empty macro arguments
  # are what those macros take.
  $<$<BOOL:${EMSCRIPTEN}>:-Wno-dollar-in-identifier-extension -Wno-gnu-zero-variadic-macro-arguments>)

# pimo_library(NAME FOLDER [DEPENDS ...]): a static library from every .cpp under FOLDER.
# Sources are globbed so that adding a file never means editing a shared list.
function(pimo_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT sources)
    # A folder with headers only (or not yet any code) still gives a target others can link.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE pimo_warnings)
endfunction()

# pimo_tests(NAME FOLDER [DEPENDS ...]): one GoogleTest binary from every .cpp under tests/FOLDER.
function(pimo_tests name folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} pimo_test_support GTest::gtest_main pimo_warnings)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "PIMO_DATA_DIR=${CMAKE_BINARY_DIR}/test-data")
endfunction()
