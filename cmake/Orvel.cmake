# One static library per folder, made with the folder's first source; its tests
# (name_test.cpp beside name.cpp) form one test executable registered with ctest.

# The path macros call into one generated file (platform/engine/build_paths.h), so compile
# flags hold no machine path and compiled objects can be shared between checkouts.
set(ORVEL_DEFS
  "ORVEL_SOURCE_DIR=::engine::build::SourceDir()"
  "ORVEL_ASSETS_DIR=::engine::build::AssetsDir()"
  "ORVEL_BUILD_ASSETS_DIR=::engine::build::BuildAssetsDir()"
  ORVEL_VERSION="${PROJECT_VERSION}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/build_paths.cpp.in ${CMAKE_BINARY_DIR}/generated/build_paths.cpp @ONLY)

set_property(GLOBAL PROPERTY ORVEL_PENDING_TESTS "")

function(_orvel_sources dir out_srcs out_tests)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  set(tests ${srcs})
  list(FILTER srcs EXCLUDE REGEX "_test\\.cpp$")
  list(FILTER srcs EXCLUDE REGEX "/testing/")
  list(FILTER tests INCLUDE REGEX "(_test\\.cpp|/testing/.*\\.cpp)$")
  set(${out_srcs} ${srcs} PARENT_SCOPE)
  set(${out_tests} ${tests} PARENT_SCOPE)
endfunction()

# orvel_library(name dir [ONLY stems...] [EXCEPT stems...] [NO_TESTS] [LAYER_CHECK]
#               DEPS libs... [TEST_DEPS libs...])
# ONLY / EXCEPT take a folder's sources by file stem, for a folder split into two libraries by
# layer; NO_TESTS leaves the folder's tests to its other library. The test executable links the
# library (and so its DEPS) plus TEST_DEPS: fixtures from a higher layer a test may need.
# LAYER_CHECK links every object of the library with its DEPS alone (orvel_<name>_layer_check),
# so a call into a layer above that is not a DEPS fails the build.
function(orvel_library name dir)
  cmake_parse_arguments(A "NO_TESTS;LAYER_CHECK" "" "DEPS;TEST_DEPS;ONLY;EXCEPT" ${ARGN})
  _orvel_sources(${dir} srcs tests)
  if(A_ONLY OR A_EXCEPT)
    set(picked)
    foreach(src ${srcs})
      get_filename_component(stem ${src} NAME_WE)
      list(FIND A_ONLY ${stem} in_only)
      list(FIND A_EXCEPT ${stem} in_except)
      if((A_ONLY AND in_only GREATER -1) OR (A_EXCEPT AND in_except EQUAL -1))
        list(APPEND picked ${src})
      endif()
    endforeach()
    set(srcs ${picked})
  endif()
  if(NOT srcs)
    return()
  endif()
  add_library(orvel_${name} STATIC ${srcs})
  target_include_directories(orvel_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_definitions(orvel_${name} PUBLIC ${ORVEL_DEFS})
  orvel_existing(deps ${A_DEPS})
  target_link_libraries(orvel_${name} PUBLIC ${deps})
  if(A_LAYER_CHECK)
    set(check_main ${CMAKE_BINARY_DIR}/generated/layer_check_main.cpp)
    if(NOT EXISTS ${check_main})
      file(WRITE ${check_main} "int main() { return 0; }\n")
    endif()
    add_executable(orvel_${name}_layer_check ${check_main})
    target_link_libraries(orvel_${name}_layer_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,orvel_${name}>")
  endif()
  if(tests AND ORVEL_BUILD_TESTS AND NOT A_NO_TESTS)
    list(JOIN A_TEST_DEPS "," test_deps)
    set_property(GLOBAL APPEND PROPERTY ORVEL_PENDING_TESTS "${name}|${dir}|orvel_${name}|${test_deps}")
  endif()
endfunction()

# The named libraries that exist: a folder with headers only makes none.
function(orvel_existing out)
  set(found)
  foreach(d ${ARGN})
    if(TARGET ${d})
      list(APPEND found ${d})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(orvel_tests name dir)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  _orvel_sources(${dir} srcs tests)
  if(NOT tests)
    return()
  endif()
  add_executable(${name}_test ${tests})
  set(deps)
  foreach(d ${A_DEPS})
    if(TARGET ${d})
      list(APPEND deps ${d})
    endif()
  endforeach()
  target_link_libraries(${name}_test PRIVATE ${deps} GTest::gmock GTest::gtest GTest::gmock_main)
  target_include_directories(${name}_test PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name}_test PRIVATE ${ORVEL_DEFS})
  gtest_discover_tests(${name}_test
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 600)
endfunction()

# The test executables, once every library (and so every test's fixtures) exists.
function(orvel_finish)
  get_property(pending GLOBAL PROPERTY ORVEL_PENDING_TESTS)
  foreach(entry ${pending})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 dir)
    list(GET parts 2 lib)
    list(GET parts 3 test_deps)
    string(REPLACE "," ";" test_deps "${test_deps}")
    orvel_existing(extra ${test_deps})
    orvel_tests(${name} ${dir} DEPS ${lib} ${extra})
  endforeach()
endfunction()
