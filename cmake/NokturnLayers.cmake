# Every layer of src/ is one static library, built from all the .cpp files of its folder except
# main.cpp. A layer is a folder of src/ or, for the toolkit's sub-layers, a folder below one
# (toolkit/views); its library is nokturn_<path with _ for />: nokturn_toolkit_views. A layer sees
# the headers of its own folder and of the layers it names after DEPS, and nothing else: each
# layer's headers are reachable only through a link in the build tree, so an include of a layer
# that is not a dependency does not compile.
set(NOKTURN_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)

function(nokturn_layer_target name out)
  string(REPLACE "/" "_" id ${name})
  set(${out} nokturn_${id} PARENT_SCOPE)
endfunction()

function(nokturn_layer name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  nokturn_layer_target(${name} target)
  string(REPLACE "/" "_" id ${name})
  set(inc ${NOKTURN_INCLUDE_ROOT}/${id})
  get_filename_component(parent ${inc}/${name} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${inc}/${name})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${name} ${inc}/${name} SYMBOLIC)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    add_library(${target} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} ${inc})
  foreach(dep IN LISTS L_DEPS)
    nokturn_layer_target(${dep} dep_target)
    target_link_libraries(${target} ${scope} ${dep_target})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY NOKTURN_LAYERS ${name})
endfunction()

# One program for each layer with code, linked from the whole of the layer's library and its
# dependencies: the build fails when a layer calls into a layer it does not name after DEPS.
function(nokturn_layer_link_checks)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/layer_link_check.cpp CONTENT "int main() { return 0; }\n")
  get_property(layers GLOBAL PROPERTY NOKTURN_LAYERS)
  foreach(name IN LISTS layers)
    nokturn_layer_target(${name} target)
    get_target_property(kind ${target} TYPE)
    if(kind STREQUAL "STATIC_LIBRARY")
      add_executable(${target}_links ${CMAKE_BINARY_DIR}/layer_link_check.cpp)
      target_link_libraries(${target}_links PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
    endif()
  endforeach()
endfunction()

# The tests' support, tests/support: one library with the main of every test program (and its
# scratch directory), files, processes, the tmux pane and key names. Its headers are named from
# tests/ ("support/files.h"); those that show a layer's types (the dialog harness, key names)
# are for the tests of that layer and above, which have its headers.
function(nokturn_test_support)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
  add_library(nokturn_test_support STATIC ${sources})
  target_include_directories(nokturn_test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(nokturn_test_support PUBLIC GTest::gtest GTest::gmock PRIVATE nokturn_toolkit_base nokturn_text)
endfunction()

# tests/<layer>/*_test.cpp make one GoogleTest program, test_<layer> (test_toolkit_views for
# tests/toolkit/views).
function(nokturn_tests name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  string(REPLACE "/" "_" id ${name})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${id} ${sources})
  target_link_libraries(test_${id} PRIVATE ${T_DEPS} nokturn_test_support)
  target_compile_definitions(test_${id} PRIVATE
    NOKTURN_BUILD_DIR="${CMAKE_BINARY_DIR}/"
    NOKTURN_SOURCE_DIR="${CMAKE_SOURCE_DIR}/")
  add_dependencies(test_${id} nokturn nokturn-report nokturn_data)
  gtest_discover_tests(test_${id} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()
