# The engine's layers without a device, and the headless device: the same in the desktop and the browser
# builds, which each bring their own nlohmann_json and box2d targets first.

# The core: objects and the scene graph, scripts and their routines, the runtime and scene loading, time
# and input, settings, text and log, the game's files. It knows no component kind above it and no device.
pimo_layer(core
  SOURCES platform/objects platform/scripts platform/runtime platform/input platform/settings platform/text
          platform/files
  PRIVATE nlohmann_json::nlohmann_json)
# The 2D colliders and their world; Box2D stays behind it: no header includes it, so scripts never see it.
pimo_layer(physics SOURCES platform/physics DEPENDS Pimo::core PRIVATE box2d::box2d)
# The component kinds scenes are made of: the UI, pictures, animation, particles and sound, the gallery.
pimo_layer(widgets SOURCES platform/ui platform/media platform/gallery DEPENDS Pimo::core)
# The scene and game files' readers, which know every kind the engine provides.
pimo_layer(scene_files SOURCES platform/scene_files
  DEPENDS Pimo::core Pimo::physics Pimo::widgets nlohmann_json::nlohmann_json)
# The engine without a device: what a scene needs to run.
add_library(pimo_engine INTERFACE)
add_library(Pimo::engine ALIAS pimo_engine)
set_target_properties(pimo_engine PROPERTIES EXPORT_NAME engine)
target_link_libraries(pimo_engine INTERFACE Pimo::core Pimo::physics Pimo::widgets Pimo::scene_files)

# The devices, each behind the core's small interfaces (platform/runtime/devices.h) in a folder of its own.
pimo_layer(headless SOURCES platform/devices/headless DEPENDS Pimo::core)
