# toy_start(PROGRAM WORKDIR OK_VAR LOG_VAR): runs PROGRAM --check from WORKDIR on SDL's
# dummy drivers. OK_VAR is true when it reached its first frame with every sound and
# picture found; LOG_VAR holds what it printed. The settings folder is a scratch one
# under WORKDIR, and a run that leaves anything there is not OK either.
function(toy_start program workdir ok_var log_var)
  set(config ${workdir}/config)
  file(REMOVE_RECURSE ${config})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
            XDG_CONFIG_HOME=${config} HOME=${workdir} ${program} --check
    WORKING_DIRECTORY ${workdir}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  set(ok TRUE)
  set(why "")
  if(NOT rc EQUAL 0)
    set(ok FALSE)
    string(APPEND why "exit ${rc}; ")
  endif()
  if(NOT out MATCHES "first frame after")
    set(ok FALSE)
    string(APPEND why "no first frame; ")
  endif()
  foreach(bad "Missing sound" "Damaged sound" "cannot find the sounds" "Emblem atlas .* not used" "cannot open font")
    if(err MATCHES "${bad}")
      set(ok FALSE)
      string(APPEND why "stderr has '${bad}'; ")
    endif()
  endforeach()
  if(EXISTS ${config})
    set(ok FALSE)
    string(APPEND why "--check wrote to the settings folder; ")
  endif()
  set(${ok_var} ${ok} PARENT_SCOPE)
  set(${log_var} "${why}\n--- stdout\n${out}\n--- stderr\n${err}" PARENT_SCOPE)
endfunction()

# toy_expect_start(NAME PROGRAM WORKDIR EXPECT): fails the test unless toy_start's
# verdict is EXPECT (TRUE: starts cleanly; FALSE: the fault is seen).
function(toy_expect_start name program workdir expect)
  toy_start(${program} ${workdir} ok log)
  if(expect AND NOT ok)
    string(SUBSTRING "${log}" 0 4000 log)
    message(FATAL_ERROR "${name}: the program did not start cleanly: ${log}")
  elseif(NOT expect AND ok)
    message(FATAL_ERROR "${name}: the fault went unnoticed: ${log}")
  endif()
  string(REGEX REPLACE "\n.*" "" why "${log}")
  message(STATUS "${name}: as expected ${why}")
endfunction()
