# Where the game's resource folder is. Binaries look for `resources` beside
# themselves first, then for the installed folder (TANGLORY_INSTALLED_RESOURCE_DIR,
# relative to the installed binary); only a binary inside this build tree falls
# back to the source tree's folder.
include(GNUInstallDirs)
set(TANGLORY_RESOURCE_DIR "${PROJECT_SOURCE_DIR}/resources")
set(TANGLORY_RESOURCE_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/tanglory/resources")
file(RELATIVE_PATH TANGLORY_INSTALLED_RESOURCE_DIR
  "/${CMAKE_INSTALL_BINDIR}" "/${TANGLORY_RESOURCE_INSTALL_DIR}")

# tanglory_library(NAME DIR [DEPS ...]): one static library per top-level folder,
# built from every .cpp below DIR.
function(tanglory_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# tanglory_test(NAME SOURCES... DEPS ...): one GoogleTest binary; every test case
# is registered on its own so it runs in a process of its own (the game keeps
# static state, and tests stay isolated).
function(tanglory_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    TANGLORY_RESOURCE_DIR="${TANGLORY_RESOURCE_DIR}"
    TANGLORY_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  set(properties TIMEOUT 120)
  if(ARG_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 120
    PROPERTIES ${properties}
    EXTRA_ARGS --gtest_color=no)
endfunction()

# The game's own folders, one static library each, in the order the game is built.
# Only folders that exist get a library. The game's subsystems call each other both
# ways (a record raises events a feature listens to, the feature changes the
# record), so the libraries link to each other; CMake repeats static libraries on
# the link line for such cycles.
set(TANGLORY_GAME_FOLDERS
  framework player_data remote_config analytics ui_kit gameplay level_flow home events shop ads
  notifications devtools boot)

function(tanglory_game_libraries)
  set(made)
  set(folders ${TANGLORY_GAME_PARTS})
  if(NOT folders AND NOT TANGLORY_PLATFORM_PARTS)
    set(folders ${TANGLORY_GAME_FOLDERS})
  endif()
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
    if(sources)
      tanglory_library(${folder} SOURCES ${sources} DEPS platform)
      list(APPEND made ${folder})
    endif()
  endforeach()
  # A chain of references can pass through every library once, so the linker may need to see the
  # group as many times as there are libraries.
  list(LENGTH made count)
  foreach(lib IN LISTS made)
    foreach(other IN LISTS made)
      if(NOT lib STREQUAL other)
        target_link_libraries(${lib} PUBLIC ${other})
      endif()
    endforeach()
    set_target_properties(${lib} PROPERTIES LINK_INTERFACE_MULTIPLICITY ${count})
  endforeach()
  set(TANGLORY_GAME_LIBRARIES ${made} PARENT_SCOPE)
endfunction()
