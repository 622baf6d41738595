# Run as `cmake -DROOT=<source dir> -P NoRelativeIncludes.cmake`: fails when an include names a
# path through "." or "..", which would reach a header past the layers' links in the build tree
# ("../app/minima_app.h", "toolkit/views/../../app/minima_app.h").
set(found "")
foreach(folder IN ITEMS src tests bench fuzz tools)
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(f IN LISTS files)
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(line MATCHES "#[ \t]*include[ \t]*[\"<]([^\">]*/)?\\.\\.?/")
        file(RELATIVE_PATH shown ${ROOT} ${f})
        string(APPEND found "  ${shown}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Relative includes; name the header by its layer instead:\n${found}")
endif()
