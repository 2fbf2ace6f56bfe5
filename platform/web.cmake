# The browser build (emscripten, configured by scripts/web): the engine core without Box2D, whose Debian
# package holds only a library for the host (the point queries use the plain point world instead), the
# renderer on WebGL 2 with the browser's picture decoder and text, and the web devices.

# nlohmann-json is headers only: Debian's copy is reached through a folder holding just it, so none of the
# host's other headers can stand in for emscripten's own.
set(host_headers "${CMAKE_BINARY_DIR}/host_headers")
file(MAKE_DIRECTORY "${host_headers}")
if(NOT EXISTS "${host_headers}/nlohmann")
  file(CREATE_LINK /usr/include/nlohmann "${host_headers}/nlohmann" SYMBOLIC)
endif()
add_library(web_nlohmann_json INTERFACE)
target_include_directories(web_nlohmann_json SYSTEM INTERFACE "${host_headers}")
add_library(nlohmann_json::nlohmann_json ALIAS web_nlohmann_json)

pimo_library(platform platform
  EXCLUDE "/devices/sdl/" "/devices/sdl_audio/" "/devices/desktop/" "/devices/web/" "/render/"
          "/physics/physics_2d\\.cpp$")
target_link_libraries(platform PRIVATE nlohmann_json::nlohmann_json)

pimo_library(platform_web platform/devices/web DEPENDS platform)
target_sources(platform_web PRIVATE "${CMAKE_SOURCE_DIR}/platform/devices/sdl/letterbox.cpp")
pimo_library(platform_render platform/render EXCLUDE "/render/sdl/" "/render/screenshot\\.cpp$"
  DEPENDS platform_web)
