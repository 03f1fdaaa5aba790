# RunShort.cmake on made-up benchmarks (shell scripts), one case a row: what the benchmark
# prints, its exit code, whether CI runs it, and what CTest then concludes.
# Usage: cmake -DRUN_SHORT=<RunShort.cmake> -DWORK=<scratch folder> -P ShortCheckTest.cmake
set(taken "short mode: tiny sizes, one round")
set(goal "ratio 1.25 (goal <= 1.5)")
# name | printed lines (\n between, <semicolon> for a semicolon, which would split the row) | exit code | CI or a developer's run | passes, fails or skipped
set(cases
    "runs|${taken}\\n${goal}|0|developer|passes"
    "runs under CI|${taken}\\n${goal}|0|CI|passes"
    "over its goal|${taken}\\nratio 2.40 (goal <= 1.5)  OVER|0|developer|passes"
    "goal in another layout|${taken}\\nCPU per invoice  median 4.1 ms  goal <= 10 ms|0|developer|passes"
    "figure before its range|${taken}\\nratio 1.37 (0.00-1.40, goal <= 3.0)|0|developer|passes"
    "figure before a count in brackets|${taken}\\nCPU per invoice  median 4.1 ms (0 lost)  goal <= 10 ms|0|developer|passes"
    "small figure|${taken}\\nratio 0.06 (goal <= 1.5)|0|developer|passes"
    "heading of a table of figures|${taken}\\ndocument  bytes  ratio (goal <= 3)\\na.xml  17040  2.1|0|developer|passes"
    "fails|${taken}\\n${goal}|1|developer|fails"
    "crashes|${taken}\\n${goal}|crash|developer|fails"
    "no goal|${taken}\\nmedian 3.1 ms, min 2.9 ms, p90 3.4 ms|0|developer|fails"
    "goal without its figure|${taken}\\nratio nan (goal <= 1.5)|0|developer|fails"
    "goal of an empty baseline|${taken}\\nratio inf (goal <= 1.5)|0|developer|fails"
    "figure 0|${taken}\\nratio 0.00 (goal <= 1.5)|0|developer|fails"
    "figure 0 before its range|${taken}\\nratio 0.00 (0.00-0.00, goal <= 3.0)|0|developer|fails"
    "second goal of a line at 0|${taken}\\nratio 1.85 (goal <= 2.5)<semicolon> growth 0.0x (goal <= 12)|0|developer|fails"
    "figure not measured|${taken}\\npeak memory growth not measured (goal <= 150)|0|developer|fails"
    "short mode not taken|${goal}|0|developer|fails"
    "servers not named|${taken}\\nTB_PSQL_HOST is not set|77|developer|skipped"
    "servers not named under CI|${taken}\\nTB_PSQL_HOST is not set|77|CI|fails"
    "skip line and exit 1|${taken}\\nBenchmark skipped: no server|1|developer|skipped"
    "skip line and exit 1 under CI|${taken}\\nBenchmark skipped: no server|1|CI|fails"
    "skip line beside a goal under CI|${taken}\\nBenchmark skipped: no server\\n${goal}|0|CI|fails"
    "a part skipped|${taken}\\nPostgreSQL: skipped (TB_PSQL_HOST is not set)\\n${goal}|0|developer|passes"
    "a part skipped under CI|${taken}\\nPostgreSQL: skipped (TB_PSQL_HOST is not set)\\n${goal}|0|CI|fails")
string(ASCII 59 semicolon)
file(MAKE_DIRECTORY ${WORK})
set(wrong "")
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 lines)
  string(REPLACE "<semicolon>" "${semicolon}" lines "${lines}")
  list(GET fields 2 code)
  list(GET fields 3 run)
  list(GET fields 4 expected)
  math(EXPR index "${index} + 1")
  set(program ${WORK}/bench_case${index})
  if(code STREQUAL "crash")
    set(ending "kill -SEGV $$")
  else()
    set(ending "exit ${code}")
  endif()
  file(WRITE ${program} "#!/bin/sh\n[ \"$1\" = --short ] || exit 3\nprintf '${lines}\\n'\n${ending}\n")
  file(CHMOD ${program} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  if(run STREQUAL "CI")
    set(environment CI=true)
  else()
    set(environment --unset=CI)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${CMAKE_COMMAND} -DBENCHMARK=${program} -P ${RUN_SHORT}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # CTest's order: its SKIP_REGULAR_EXPRESSION (bench/CMakeLists.txt) wins over the exit code.
  if(output MATCHES "Benchmark skipped:")
    set(concluded skipped)
  elseif(NOT result EQUAL 0)
    set(concluded fails)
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
