# Where the game's resource folder is. Binaries look for `resources` beside
# themselves first, then for the installed folder (TANGLORY_INSTALLED_RESOURCE_DIR,
# relative to the installed binary); only a binary inside this build tree falls
# back to the source tree's folder.
include(GNUInstallDirs)
set(TANGLORY_RESOURCE_DIR "${PROJECT_SOURCE_DIR}/resources")
set(TANGLORY_RESOURCE_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/tanglory/resources")
file(RELATIVE_PATH TANGLORY_INSTALLED_RESOURCE_DIR
  "/${CMAKE_INSTALL_BINDIR}" "/${TANGLORY_RESOURCE_INSTALL_DIR}")

# tanglory_precompile(TARGET HEADER): the target's units read cmake/precompiled/HEADER compiled
# once for the target (TANGLORY_PCH).
function(tanglory_precompile target header)
  if(TANGLORY_PCH)
    target_precompile_headers(${target} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/precompiled/${header}")
  endif()
endfunction()

# tanglory_library(NAME SOURCES ... [DEPS ...]): one static library of the game,
# built from the given sources and linking DEPS.
function(tanglory_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  tanglory_precompile(${name} Game.h)
endfunction()

# tanglory_test(NAME SOURCES... DEPS ... [ENVIRONMENT ...] [WHOLE_SHARDS N]): one GoogleTest
# binary; every test case is registered on its own so it runs in a process of its own (the game
# keeps static state, and tests stay isolated), and the binary also runs whole and shuffled.
function(tanglory_test name)
  cmake_parse_arguments(ARG "" "WHOLE_SHARDS" "SOURCES;DEPS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # A test of a tool alone (no platform) has none of the engine's headers to precompile.
  set(engine OFF)
  foreach(dep IN LISTS ARG_DEPS)
    if(dep STREQUAL "platform" OR dep IN_LIST TANGLORY_GAME_LIBRARIES)
      set(engine ON)
    endif()
  endforeach()
  if(engine)
    tanglory_precompile(${name} Tests.h)
  endif()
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
  # Beside the one-process-per-case runs, the binary once whole with its cases shuffled: state a
  # case leaves behind then reaches the others, as it does when a developer runs the binary.
  # WHOLE_SHARDS N splits that run into N shuffled processes of a share of the cases each, for a
  # binary whose whole run would outlast the rest of the suite.
  if(NOT ARG_WHOLE_SHARDS)
    set(ARG_WHOLE_SHARDS 1)
  endif()
  math(EXPR last_shard "${ARG_WHOLE_SHARDS} - 1")
  foreach(shard RANGE ${last_shard})
    set(whole_name ${name}.WholeAndShuffled)
    set(whole_environment ${ARG_ENVIRONMENT})
    if(ARG_WHOLE_SHARDS GREATER 1)
      set(whole_name ${name}.WholeAndShuffled.${shard})
      list(APPEND whole_environment GTEST_TOTAL_SHARDS=${ARG_WHOLE_SHARDS} GTEST_SHARD_INDEX=${shard})
    endif()
    add_test(NAME ${whole_name}
      COMMAND "${PROJECT_SOURCE_DIR}/scripts/gtest-whole-shuffled" $<TARGET_FILE:${name}> --gtest_color=no)
    # Started first: the longest runs of the suite.
    set_tests_properties(${whole_name} PROPERTIES TIMEOUT 1200 COST 100000)
    if(whole_environment)
      set_property(TEST ${whole_name} PROPERTY ENVIRONMENT ${whole_environment})
    endif()
  endforeach()
endfunction()

# The game's libraries follow the layers of layers.txt: one static library per layer between the
# platform and the host, named after the layer and built from the sources its folders hold (a
# "folder/**" entry takes its subtree but for the folders a deeper entry places). A library links
# only the libraries of the layers below it, so an upward call has nothing to resolve against;
# the layer's own link check (below) proves it.
#
# The upward includes still listed in layers-debt.txt are the exception while they last: each one
# links its layer to the layer it reaches, and from the first such layer up there is no link check.
set(TANGLORY_GAME_FOLDERS
  framework player_data remote_config analytics ui_kit gameplay level_flow home events shop ads
  notifications devtools boot)
# Only a developer build has the developer tools (their library and their tests).
if(NOT TANGLORY_DEVTOOLS)
  list(REMOVE_ITEM TANGLORY_GAME_FOLDERS devtools)
endif()

# Reads the map into TANGLORY_LAYERS (the game's layer names, lowest first) and, per layer NAME,
# TANGLORY_LAYER_<NAME>_FOLDERS and TANGLORY_LAYER_<NAME>_RANK.
function(tanglory_read_layers)
  # An edit of the map re-places the sources on the next build, without a hand-run configure.
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/layers.txt")
  file(STRINGS "${PROJECT_SOURCE_DIR}/layers.txt" lines REGEX "^[0-9]+ [A-Za-z_]+:")
  set(layers)
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^([0-9]+) ([A-Za-z_]+):(.*)$" matched "${line}")
    set(rank ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
    string(REGEX REPLACE "#.*$" "" folders "${CMAKE_MATCH_3}")
    separate_arguments(folders)
    # The platform, the host and the test harness build in their own folders.
    if(name STREQUAL "platform" OR name STREQUAL "app" OR name STREQUAL "harness")
      continue()
    endif()
    list(APPEND layers ${name})
    set(TANGLORY_LAYER_${name}_FOLDERS ${folders} PARENT_SCOPE)
    set(TANGLORY_LAYER_${name}_RANK ${rank} PARENT_SCOPE)
  endforeach()
  set(TANGLORY_LAYERS ${layers} PARENT_SCOPE)
endfunction()

# OUT: the layer name of FILE (relative to the source tree), by the deepest entry that places its
# folder; empty when none does.
function(tanglory_layer_of file out)
  get_filename_component(folder "${file}" DIRECTORY)
  set(best "")
  set(bestLength -1)
  foreach(layer IN LISTS TANGLORY_LAYERS)
    foreach(entry IN LISTS TANGLORY_LAYER_${layer}_FOLDERS)
      set(covers OFF)
      if(entry MATCHES "/\\*\\*$")
        string(REGEX REPLACE "/\\*\\*$" "" base "${entry}")
        string(LENGTH "${base}" length)
        if(folder STREQUAL base OR folder MATCHES "^${base}/")
          set(covers ON)
        endif()
      else()
        set(base "${entry}")
        string(LENGTH "${base}" length)
        math(EXPR length "${length} + 1")  # a plain entry beats a subtree of the same folder
        if(folder STREQUAL base)
          set(covers ON)
        endif()
      endif()
      if(covers AND length GREATER bestLength)
        set(best ${layer})
        set(bestLength ${length})
      endif()
    endforeach()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

function(tanglory_game_libraries)
  tanglory_read_layers()
  if(TANGLORY_PLATFORM_PARTS AND NOT TANGLORY_GAME_PARTS)
    set(TANGLORY_GAME_LIBRARIES "" PARENT_SCOPE)
    return()
  endif()
  # Every game source, to the layer that places it.
  set(all)
  foreach(folder IN LISTS TANGLORY_GAME_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND all ${found})
  endforeach()
  foreach(layer IN LISTS TANGLORY_LAYERS)
    set(sources_${layer})
  endforeach()
  foreach(file IN LISTS all)
    tanglory_layer_of("${file}" layer)
    if(NOT layer)
      message(FATAL_ERROR "layers.txt places no layer for ${file}")
    endif()
    list(APPEND sources_${layer} "${PROJECT_SOURCE_DIR}/${file}")
  endforeach()

  set(made)
  set(below platform)
  foreach(layer IN LISTS TANGLORY_LAYERS)
    if(TANGLORY_GAME_PARTS AND NOT layer IN_LIST TANGLORY_GAME_PARTS)
      continue()
    endif()
    if(sources_${layer})
      tanglory_library(${layer} SOURCES ${sources_${layer}} DEPS ${below})
      list(APPEND made ${layer})
      list(PREPEND below ${layer})
    endif()
  endforeach()

  # The debt: a layer that still includes upward links to the layer it reaches.
  set(indebted)
  if(EXISTS "${PROJECT_SOURCE_DIR}/layers-debt.txt")
    # A paid-off debt line drops its upward link on the next build.
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                                                  "${PROJECT_SOURCE_DIR}/layers-debt.txt")
    file(STRINGS "${PROJECT_SOURCE_DIR}/layers-debt.txt" debt REGEX "->")
    set(pairs)
    foreach(line IN LISTS debt)
      string(REGEX MATCH "^([^ ]+) -> ([^ ]+)" matched "${line}")
      tanglory_layer_of("${CMAKE_MATCH_1}" from)
      tanglory_layer_of("${CMAKE_MATCH_2}" to)
      if(from AND to AND NOT from STREQUAL to AND "${from}" IN_LIST made AND "${to}" IN_LIST made)
        list(APPEND pairs "${from}>${to}")
      endif()
    endforeach()
    list(REMOVE_DUPLICATES pairs)
    foreach(pair IN LISTS pairs)
      string(REPLACE ">" ";" ends "${pair}")
      list(GET ends 0 from)
      list(GET ends 1 to)
      target_link_libraries(${from} PUBLIC ${to})
      list(APPEND indebted ${from})
    endforeach()
    list(REMOVE_DUPLICATES indebted)
    list(LENGTH made count)
    foreach(lib IN LISTS indebted)
      # Static libraries that reach each other need the group repeated on the link line.
      set_target_properties(${lib} PROPERTIES LINK_INTERFACE_MULTIPLICITY ${count})
    endforeach()
  endif()

  # The link check: each layer out of debt links whole, against the layers below only, into a
  # program of its own; any symbol it needs from above is an undefined reference, and the build
  # fails naming it.
  # A layer whose own or lower libraries still link upward proves nothing, so the checks stop at
  # the first indebted layer.
  foreach(layer IN LISTS made)
    if(layer IN_LIST indebted)
      break()
    endif()
    set(stub "${PROJECT_BINARY_DIR}/link_check/${layer}.cpp")
    if(NOT EXISTS "${stub}")
      file(WRITE "${stub}" "int main() { return 0; }\n")
    endif()
    add_executable(link_check_${layer} "${stub}")
    target_link_libraries(link_check_${layer} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
  endforeach()
  set(TANGLORY_GAME_LIBRARIES ${made} PARENT_SCOPE)
endfunction()
