# Where the game's resource folder is. Binaries look beside themselves first
# (an installed game), then here (a build tree).
set(TANGLORY_RESOURCE_DIR "${PROJECT_SOURCE_DIR}/resources")

# tanglory_library(NAME DIR [DEPS ...]): one static library per top-level folder,
# built from every .cpp below DIR.
function(tanglory_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_compile_definitions(${name} PRIVATE
    TANGLORY_RESOURCE_DIR="${TANGLORY_RESOURCE_DIR}"
    TANGLORY_VERSION="${PROJECT_VERSION}")
endfunction()

# tanglory_test(NAME SOURCES... DEPS ...): one GoogleTest binary; every test case
# is registered on its own so it runs in a process of its own (the game keeps
# static state, and tests stay isolated).
function(tanglory_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    TANGLORY_RESOURCE_DIR="${TANGLORY_RESOURCE_DIR}"
    TANGLORY_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 120
    EXTRA_ARGS --gtest_color=no)
endfunction()
