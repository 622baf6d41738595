# Run as `cmake -DROOT=<source dir> -DCLANG_FORMAT=<program> -P FormatCheck.cmake`: fails, naming
# the files, when a source file differs from what clang-format makes of it with the tree's
# .clang-format. `make format` rewrites them.
set(files "")
foreach(folder IN ITEMS src tests bench fuzz)
  file(GLOB_RECURSE found ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  list(APPEND files ${found})
endforeach()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror --style=file ${files}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  string(REGEX MATCHALL "[^\n]*: error: [^\n]*" lines "${errors}")
  set(differ "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ":[0-9]+:[0-9]+: error:.*" "" file "${line}")
    file(RELATIVE_PATH shown ${ROOT} ${file})
    list(APPEND differ "  ${shown}")
  endforeach()
  list(REMOVE_DUPLICATES differ)
  list(JOIN differ "\n" shown)
  message(FATAL_ERROR "Not in the tree's format (make format rewrites them):\n${shown}")
endif()
