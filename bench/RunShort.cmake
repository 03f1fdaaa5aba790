# Starts one benchmark in its short mode, as CTest does for each: it fails when the benchmark
# cannot run (an exit code other than 0, a crash), did not take the short mode, prints no goal
# ("goal <= N") or a goal line without its figure (nan, inf). Whether a figure is within its
# goal is not judged. Exit code 77 is a benchmark whose servers are not named: skipped, as the
# tests skip without them.
# Usage: cmake -DBENCHMARK=<program> -P RunShort.cmake
execute_process(COMMAND ${BENCHMARK} --short RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
get_filename_component(name ${BENCHMARK} NAME)
if(result STREQUAL "77")
  string(STRIP "${output}" reason)
  string(REGEX REPLACE ".*\n" "" reason "${reason}")
  message("Benchmark skipped: ${reason}")
  return()
endif()
if(NOT result STREQUAL "0")
  message(FATAL_ERROR "${name} did not run to its end: ${result}")
endif()
if(NOT output MATCHES "(^|\n)short mode:")
  message(FATAL_ERROR "${name} did not take --short (bench/ShortMode.h): it would run at full size")
endif()
string(REGEX MATCHALL "[^\n]*goal <= [0-9][^\n]*" goals "${output}")
if(NOT goals)
  message(FATAL_ERROR "${name} printed no goal (\"goal <= N\")")
endif()
foreach(line IN LISTS goals)
  string(TOLOWER "${line}" lower)
  if(lower MATCHES "(^|[^a-z])(-?nan|-?inf)([^a-z]|$)")
    message(FATAL_ERROR "${name} printed a goal without its figure: ${line}")
  endif()
endforeach()
