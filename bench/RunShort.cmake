# Starts one benchmark in its short mode, as CTest does for each: it fails when the benchmark
# cannot run (an exit code other than 0, a crash), did not take the short mode, prints no goal
# ("goal <= N") or a goal without its figure (nan, inf, 0, "not measured"). Whether a figure is
# within its goal is not judged. Exit code 77 is a benchmark whose servers are not named: skipped,
# as the tests skip without them, except under CI (CI=true), which starts every server: there a
# skip, by exit code, by a "Benchmark skipped:" line or by a part's "<part>: skipped (<why>)"
# line, fails.
# Usage: cmake -DBENCHMARK=<program> -P RunShort.cmake
execute_process(COMMAND ${BENCHMARK} --short RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
get_filename_component(name ${BENCHMARK} NAME)
set(ci "$ENV{CI}")
set(skipLine "Benchmark skipped:")
if(ci)
  # CTest counts a run whose output holds the skip line as skipped whatever else it concludes
  # (SKIP_REGULAR_EXPRESSION): the benchmark's own line is shown changed.
  string(FIND "${output}" "${skipLine}" skipAt)
  string(REPLACE "${skipLine}" "Benchmark skipped (refused under CI):" shown "${output}")
  message("${shown}")
  if(NOT skipAt EQUAL -1)
    message(FATAL_ERROR "${name} says it skipped, but CI starts every server a benchmark needs")
  endif()
  # A part of a benchmark left out (a database kind whose server is not named or not reached)
  # says so on a line of its own: "<part>: skipped (<why>)".
  if(output MATCHES "(^|\n)([^\n]*: skipped \\([^\n]*)")
    message(FATAL_ERROR "${name} skipped a part (${CMAKE_MATCH_2}), but CI starts every server a benchmark needs")
  endif()
else()
  message("${output}")
endif()
if(result STREQUAL "77")
  string(STRIP "${output}" reason)
  string(REGEX REPLACE ".*\n" "" reason "${reason}")
  if(ci)
    message(FATAL_ERROR "${name} skipped itself (exit code 77: ${reason}), but CI starts every server a benchmark needs")
  endif()
  message("${skipLine} ${reason}")
  return()
endif()
if(NOT result STREQUAL "0")
  message(FATAL_ERROR "${name} did not run to its end: ${result}")
endif()
if(NOT output MATCHES "(^|\n)short mode:")
  message(FATAL_ERROR "${name} did not take --short (bench/ShortMode.h): it would run at full size")
endif()
# Whole lines, not split into a list at their semicolons.
string(REPLACE ";" "," lines "${output}")
string(REGEX MATCHALL "[^\n]*goal <= [0-9][^\n]*" goals "${lines}")
if(NOT goals)
  message(FATAL_ERROR "${name} printed no goal (\"goal <= N\")")
endif()
foreach(line IN LISTS goals)
  string(TOLOWER "${line}" lower)
  if(lower MATCHES "(^|[^a-z])(-?nan|-?inf)([^a-z]|$)" OR lower MATCHES "not measured")
    message(FATAL_ERROR "${name} printed a goal without its figure: ${line}")
  endif()
  # The figure of each goal of the line is the last number before it, after the goal before it:
  # a range or a count in brackets ("(1.0-1.4)", "(21 runs)", "(0.9-1.1, goal <= 3)") is not
  # the figure. A goal with no number before it heads a table whose rows hold the figures.
  set(rest "${line}")
  while(rest MATCHES "goal <= ")
    string(FIND "${rest}" "goal <= " at)
    string(SUBSTRING "${rest}" 0 ${at} before)
    math(EXPR after "${at} + 8")
    string(SUBSTRING "${rest}" ${after} -1 rest)
    string(REGEX REPLACE "^[0-9.]+" "" rest "${rest}")
    string(REGEX REPLACE "\\([^()]*\\)" "" before "${before}")
    string(REGEX REPLACE "\\([^()]*$" "" before "${before}")
    string(REGEX MATCHALL "[0-9][0-9.,]*" numbers "${before}")
    if(numbers)
      list(GET numbers -1 figure)
      if(figure MATCHES "^[0.,]+$")
        message(FATAL_ERROR "${name} printed a goal whose figure is 0: ${line}")
      endif()
    endif()
  endwhile()
endforeach()
