# Shared rules for the project's own targets: every library is a few folders, compiled with the same
# strict warnings; third-party code never gets these flags.
include(GNUInstallDirs)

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

# Where each target's headers are seen from: a folder of the build tree per target, holding links to that
# target's own source folders and nothing else. The project's root is never an include folder, so
# `#include "platform/physics/physics_2d.h"` finds the file only in a target that links the physics: an
# include against the layers does not compile. (Quoted includes look beside the including file first, but
# every include names its folder from the root, which is not there.)
set(PIMO_LAYERS_DIR "${PROJECT_BINARY_DIR}/layers")

# pimo_expose(TARGET FOLDER...): TARGET's headers are these FOLDERs (paths from the project root), for the
# target itself and for whoever links it; once installed, they sit under the one include folder.
function(pimo_expose target)
  set(root "${PIMO_LAYERS_DIR}/${target}")
  foreach(folder IN LISTS ARGN)
    set(link "${root}/${folder}")
    set(points_to "")
    if(IS_SYMLINK "${link}")
      file(READ_SYMLINK "${link}" points_to)
    endif()
    # Made again when the sources moved (a build folder kept across a copy of the tree).
    if(NOT points_to STREQUAL "${PROJECT_SOURCE_DIR}/${folder}")
      get_filename_component(parent "${link}" DIRECTORY)
      file(MAKE_DIRECTORY "${parent}")
      file(REMOVE "${link}")
      file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${link}" SYMBOLIC)
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  elseif(type STREQUAL "EXECUTABLE")
    set(scope PRIVATE)
  else()
    set(scope PUBLIC)
  endif()
  target_include_directories(${target} ${scope}
    "$<BUILD_INTERFACE:${root}>" "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>")
endfunction()

# pimo_layer(NAME SOURCES folder... [HEADERS folder...] [EXCLUDE regex...] [DEPENDS ...] [PRIVATE ...]):
# the engine's layer NAME, target pimo_NAME and Pimo::NAME, a static library of every .cpp under its
# SOURCES folders (globbed, so that adding a file never means editing a list). Its headers are the HEADERS
# folders (by default SOURCES); it sees those and the headers of what it DEPENDS on, nothing else.
function(pimo_layer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;HEADERS;EXCLUDE;DEPENDS;PRIVATE" ${ARGN})
  set(sources)
  foreach(folder IN LISTS ARG_SOURCES)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  # HEADERS given with no folder: the layer's headers come with a library it links.
  if(NOT DEFINED ARG_HEADERS AND NOT "HEADERS" IN_LIST ARG_KEYWORDS_MISSING_VALUES)
    set(ARG_HEADERS ${ARG_SOURCES})
  endif()
  set(target pimo_${name})
  add_library(${target} STATIC ${sources})
  add_library(Pimo::${name} ALIAS ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name} OUTPUT_NAME pimo_${name})
  if(ARG_HEADERS)
    pimo_expose(${target} ${ARG_HEADERS})
  endif()
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE})
  # The warnings as compile options of its own, not a library it links: an installed layer names no such
  # library.
  target_compile_options(${target} PRIVATE $<TARGET_PROPERTY:pimo_warnings,INTERFACE_COMPILE_OPTIONS>)
endfunction()

# pimo_library(NAME FOLDER [HEADERS folder] [DEPENDS ...]): a static library from every .cpp under FOLDER (a
# path from the project root), whose headers are FOLDER's (or HEADERS'): the subsystems, the program's
# parts and the test helpers.
function(pimo_library name folder)
  cmake_parse_arguments(ARG "" "HEADERS" "DEPENDS;EXCLUDE" ${ARGN})
  if(NOT ARG_HEADERS)
    set(ARG_HEADERS ${folder})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT sources)
    # A folder with headers only (or not yet any code) still gives a target others can link.
    add_library(${name} INTERFACE)
    pimo_expose(${name} ${ARG_HEADERS})
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  pimo_expose(${name} ${ARG_HEADERS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE pimo_warnings)
endfunction()

# pimo_tests(NAME FOLDER [DEPENDS ...]): one GoogleTest binary from every .cpp under tests/FOLDER.
function(pimo_tests name folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} pimo_test_support GTest::gtest_main pimo_warnings)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "PIMO_DATA_DIR=${CMAKE_BINARY_DIR}/test-data")
endfunction()
