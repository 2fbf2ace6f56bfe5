# What another project gets from `cmake --install`: the engine's layers and its headless device as
# Pimo:: targets (find_package(Pimo)), their headers under include/platform/, and the third-party
# packages their static libraries still need at link time. The real-window devices and the renderer stay
# inside this project.
set(pimo_installed_layers core physics widgets scene_files headless)
set(pimo_installed_folders
  platform/objects platform/scripts platform/runtime platform/input platform/settings platform/text
  platform/files platform/physics platform/ui platform/media platform/gallery platform/scene_files
  platform/devices/headless)
list(TRANSFORM pimo_installed_layers PREPEND pimo_ OUTPUT_VARIABLE pimo_installed_targets)
install(TARGETS ${pimo_installed_targets} pimo_engine EXPORT PimoTargets
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")
foreach(folder IN LISTS pimo_installed_folders)
  get_filename_component(parent "${folder}" DIRECTORY)
  install(DIRECTORY "${PROJECT_SOURCE_DIR}/${folder}" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/${parent}"
    FILES_MATCHING PATTERN "*.h")
endforeach()

set(pimo_config_dir "${CMAKE_INSTALL_LIBDIR}/cmake/Pimo")
install(EXPORT PimoTargets NAMESPACE Pimo:: DESTINATION "${pimo_config_dir}")
include(CMakePackageConfigHelpers)
configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/PimoConfig.cmake.in"
  "${CMAKE_CURRENT_BINARY_DIR}/PimoConfig.cmake" INSTALL_DESTINATION "${pimo_config_dir}")
write_basic_package_version_file("${CMAKE_CURRENT_BINARY_DIR}/PimoConfigVersion.cmake"
  VERSION "${PROJECT_VERSION}" COMPATIBILITY SameMajorVersion)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/PimoConfig.cmake" "${CMAKE_CURRENT_BINARY_DIR}/PimoConfigVersion.cmake"
  DESTINATION "${pimo_config_dir}")
