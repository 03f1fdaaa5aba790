# Fails when a C++ file of the tree differs from what clang-format makes of it (.clang-format at
# the root). ROOT is the source folder, CLANG_FORMAT the program. Only Debian's clang-format 14,
# which the scripts install, gives the formatting the tree is kept in.
cmake_minimum_required(VERSION 3.21)
set(files "")
foreach(dir src tests bench tools)
  file(GLOB_RECURSE found ${ROOT}/${dir}/*.cpp ${ROOT}/${dir}/*.h)
  list(APPEND files ${found})
endforeach()
list(SORT files)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
                WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE result ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  string(REGEX MATCHALL "[^\n]*: error: code should be clang-formatted[^\n]*" lines "${output}")
  set(names "")
  foreach(line ${lines})
    string(REGEX REPLACE ":[0-9]+:[0-9]+: error:.*" "" name "${line}")
    list(APPEND names ${name})
  endforeach()
  if(NOT names)
    # clang-format itself failed (a file it cannot read, for example): say what it said.
    message(FATAL_ERROR "clang-format failed:\n${output}")
  endif()
  list(REMOVE_DUPLICATES names)
  list(JOIN names "\n  " text)
  message(FATAL_ERROR "Not formatted (run clang-format -i on them):\n  ${text}")
endif()
