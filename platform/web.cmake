# The browser build (emscripten, configured by scripts/web): the engine's layers with Box2D compiled from
# its sources, the renderer on WebGL 2 with the browser's picture decoder and text, and the web devices.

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

# Box2D's collision and common files, which hold all the physics world uses: Debian's package has a
# library for the host only, so scripts/setup puts the sources of Debian's source package here.
set(box2d_source "${PROJECT_SOURCE_DIR}/build/third_party/box2d-2.4.1")
if(NOT EXISTS "${box2d_source}/.sha256")
  message(FATAL_ERROR "Box2D's sources are not in ${box2d_source}: run scripts/setup")
endif()
file(GLOB box2d_sources "${box2d_source}/src/collision/*.cpp" "${box2d_source}/src/common/*.cpp")
add_library(web_box2d STATIC ${box2d_sources})
target_include_directories(web_box2d SYSTEM PUBLIC "${box2d_source}/include")
add_library(box2d::box2d ALIAS web_box2d)

include(engine_layers.cmake)
# (Pimo::web_device: pimo_web is the game's module, app/web.)
pimo_layer(web_device SOURCES platform/devices/web DEPENDS Pimo::core)
pimo_layer(render SOURCES platform/render EXCLUDE "/render/sdl/" "/render/screenshot\\.cpp$"
  DEPENDS Pimo::core Pimo::widgets)
