# Run after a test program is built: a ctest test for each of its test
# functions, written to OUTPUT for ctest to include. A function with a few
# rows of data (at most 4: those are the long runs, one device run a row)
# gets a test for each row instead; one with many short rows stays whole, so
# that no test pays a program's start-up for a row that takes a moment.
# Called with TEST (the program's name), PROGRAM (its path), ENVIRONMENT
# (the tests' own, its entries separated by |) and COSTS (the seconds the
# long ones take: tests/realtime_costs.txt).
cmake_policy(SET CMP0057 NEW)
set(kMostRowsSplit 4)

# Only listing: what a sanitizer finds at its exit is not this listing's business.
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
                        ${PROGRAM} -datatags
                RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
string(REPLACE "|" ";" ENVIRONMENT "${ENVIRONMENT}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} -datatags failed (${status}): ${errors}")
endif()

# "Class function" or "Class function tag", a line each, in the program's order.
string(REPLACE "\n" ";" lines "${listing}")
set(functions "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[A-Za-z_][A-Za-z0-9_]* ([A-Za-z_][A-Za-z0-9_]*)( (.*))?$")
    set(function ${CMAKE_MATCH_1})
    if(NOT function IN_LIST functions)
      list(APPEND functions ${function})
      set(rows_${function} "")
      set(count_${function} 0)
    endif()
    if(NOT "${CMAKE_MATCH_3}" STREQUAL "")
      list(APPEND rows_${function} "${CMAKE_MATCH_3}")
      math(EXPR count_${function} "${count_${function}} + 1")
    endif()
  endif()
endforeach()
if(functions STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} -datatags listed no test function")
endif()

# The long ones' seconds, by function.
file(STRINGS ${COSTS} cost_lines REGEX "^[^#]")
foreach(line IN LISTS cost_lines)
  if(line MATCHES "^([^ ]+) ([0-9.]+)$")
    set(seconds ${CMAKE_MATCH_2})
    string(MAKE_C_IDENTIFIER "cost_${CMAKE_MATCH_1}" key)
    set(${key} ${seconds})
  endif()
endforeach()

set(tests "")
macro(add_one function name argument)
  # ctest keeps its timings in a file of space-separated fields: a name
  # with a space in it would never find its timing again.
  string(REPLACE " " "_" test_name "${TEST}:${name}")
  string(MAKE_C_IDENTIFIER "cost_${TEST}:${function}" key)
  set(cost 0)
  if(DEFINED ${key})
    set(cost ${${key}})
  endif()
  string(APPEND tests
    "add_test([=[${test_name}]=] [=[${PROGRAM}]=] [=[${argument}]=])\n"
    "set_tests_properties([=[${test_name}]=] PROPERTIES LABELS realtime TIMEOUT 300 COST ${cost} "
    "ENVIRONMENT [=[${ENVIRONMENT}]=])\n")
endmacro()
foreach(function IN LISTS functions)
  if(count_${function} GREATER 1 AND count_${function} LESS_EQUAL kMostRowsSplit)
    foreach(row IN LISTS rows_${function})
      add_one("${function}" "${function}:${row}" "${function}:${row}")
    endforeach()
  else()
    add_one("${function}" "${function}" "${function}")
  endif()
endforeach()
file(WRITE ${OUTPUT} "${tests}")
