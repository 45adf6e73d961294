# lintian on the package: any error fails, and so does any hardening note (those
# are only informational to lintian); the rest is shown. Without lintian
# the test is skipped (its line below matches the test's SKIP_REGULAR_EXPRESSION).
find_program(LINTIAN lintian)
if(NOT LINTIAN)
  message(STATUS "lintian is not installed (Debian package lintian): skipped")
  return()
endif()
file(GLOB deb ${WORK}/toybelt_*.deb)
execute_process(COMMAND ${LINTIAN} --fail-on error --display-info ${deb} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "lintian:\n${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lintian found errors (${rc}):\n${out}${err}")
endif()
string(REGEX MATCHALL "[^\n]*hardening-[^\n]*" hardening "${out}")
if(hardening)
  string(JOIN "\n" hardening ${hardening})
  message(FATAL_ERROR "the program lacks some of Debian's usual hardening:\n${hardening}")
endif()
