# Builds the Debian package of BUILD into WORK (the tests below read it there).
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND cpack --config ${BUILD}/CPackConfig.cmake -B ${WORK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB debs ${WORK}/toybelt_*.deb)
list(LENGTH debs n)
if(NOT rc EQUAL 0 OR NOT n EQUAL 1)
  message(FATAL_ERROR "cpack: ${rc}\n${out}\n${err}")
endif()
file(REMOVE_RECURSE ${WORK}/_CPack_Packages)
