# Every layer of src/ is one static library, nokturn_<layer>, built from all the .cpp files of its
# folder except main.cpp. A layer sees the headers of its own folder and of the layers it names
# after DEPS, and nothing else: each layer's headers are reachable only through a link in the
# build tree, so an include of a layer that is not a dependency does not compile.
set(NOKTURN_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)

function(nokturn_layer name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  set(inc ${NOKTURN_INCLUDE_ROOT}/${name})
  file(MAKE_DIRECTORY ${inc})
  if(NOT EXISTS ${inc}/${name})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${name} ${inc}/${name} SYMBOLIC)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    add_library(nokturn_${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(nokturn_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(nokturn_${name} ${scope} ${inc})
  foreach(dep IN LISTS L_DEPS)
    target_link_libraries(nokturn_${name} ${scope} nokturn_${dep})
  endforeach()
endfunction()

# tests/<layer>/*.cpp make one GoogleTest program, test_<layer>.
function(nokturn_tests name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources} ${CMAKE_SOURCE_DIR}/tests/scratch_dir.cpp)
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(test_${name} PRIVATE
    NOKTURN_BUILD_DIR="${CMAKE_BINARY_DIR}/"
    NOKTURN_SOURCE_DIR="${CMAKE_SOURCE_DIR}/")
  add_dependencies(test_${name} nokturn nokturn-report nokturn_data)
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()
