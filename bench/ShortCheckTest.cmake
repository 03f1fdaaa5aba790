# RunShort.cmake on made-up benchmarks (shell scripts), one case a row: what the benchmark
# prints, its exit code, and what the check must conclude.
# Usage: cmake -DRUN_SHORT=<RunShort.cmake> -DWORK=<scratch folder> -P ShortCheckTest.cmake
set(taken "short mode: tiny sizes, one round")
set(goal "ratio 1.25 (goal <= 1.5)")
# name | printed lines (\n between) | exit code | passes, fails or skipped
set(cases
    "runs|${taken}\\n${goal}|0|passes"
    "over its goal|${taken}\\nratio 2.40 (goal <= 1.5)  OVER|0|passes"
    "goal in another layout|${taken}\\nCPU per invoice  median 4.1 ms  goal <= 10 ms|0|passes"
    "fails|${taken}\\n${goal}|1|fails"
    "crashes|${taken}\\n${goal}|crash|fails"
    "no goal|${taken}\\nmedian 3.1 ms, min 2.9 ms, p90 3.4 ms|0|fails"
    "goal without its figure|${taken}\\nratio nan (goal <= 1.5)|0|fails"
    "goal of an empty baseline|${taken}\\nratio inf (goal <= 1.5)|0|fails"
    "short mode not taken|${goal}|0|fails"
    "servers not named|${taken}\\nTB_PSQL_HOST is not set|77|skipped")
file(MAKE_DIRECTORY ${WORK})
set(wrong "")
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 lines)
  list(GET fields 2 code)
  list(GET fields 3 expected)
  math(EXPR index "${index} + 1")
  set(program ${WORK}/bench_case${index})
  if(code STREQUAL "crash")
    set(ending "kill -SEGV $$")
  else()
    set(ending "exit ${code}")
  endif()
  file(WRITE ${program} "#!/bin/sh\n[ \"$1\" = --short ] || exit 3\nprintf '${lines}\\n'\n${ending}\n")
  file(CHMOD ${program} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  execute_process(COMMAND ${CMAKE_COMMAND} -DBENCHMARK=${program} -P ${RUN_SHORT} RESULT_VARIABLE result
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    set(concluded fails)
  elseif(output MATCHES "Benchmark skipped:")
    set(concluded skipped)
  else()
    set(concluded passes)
  endif()
  if(NOT concluded STREQUAL expected)
    string(APPEND wrong "\n  ${name}: ${concluded}, expected: ${expected}\n${output}")
  endif()
endforeach()
if(wrong)
  message(FATAL_ERROR "The short runs' check concluded wrongly:${wrong}")
endif()
message("${index} cases concluded as expected")
