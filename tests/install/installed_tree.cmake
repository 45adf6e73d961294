# Installs the build into a prefix, renames the prefix and starts the installed
# program from another folder: it must find its sounds and pictures beside itself
# or through TOYBELT_DATA_DIR, and a missing sound must not go unnoticed.
#   cmake -DBUILD=... -DWORK=... -DSIZES="16;32..." -P installed_tree.cmake
include(${CMAKE_CURRENT_LIST_DIR}/start.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/elsewhere)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/first
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${err}")
endif()
file(RENAME ${WORK}/first ${WORK}/moved)
set(prefix ${WORK}/moved)
set(program ${prefix}/bin/toybelt)
set(data ${prefix}/share/toybelt)
set(run ${WORK}/elsewhere)

# Every icon at its size: the PNG header's width and height.
foreach(size ${SIZES})
  set(icon ${prefix}/share/icons/hicolor/${size}x${size}/apps/toybelt.png)
  if(NOT EXISTS ${icon})
    message(FATAL_ERROR "no icon ${icon}")
  endif()
  file(READ ${icon} dims OFFSET 16 LIMIT 8 HEX)
  math(EXPR hex "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${hex}" 2 -1 hex)
  string(LENGTH "${hex}" len)
  while(len LESS 8)
    string(PREPEND hex 0)
    string(LENGTH "${hex}" len)
  endwhile()
  string(TOLOWER "${hex}${hex}" want)
  if(NOT dims STREQUAL want)
    message(FATAL_ERROR "${icon} is not ${size}x${size} (header ${dims})")
  endif()
endforeach()
foreach(f share/applications/toybelt.desktop share/man/man6/toybelt.6.gz share/doc/toybelt/copyright
          share/doc/toybelt/changelog.gz share/toybelt/emblems/emblems.png share/toybelt/emblems/LICENSE-emblems.txt)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND ${VALIDATE} ${prefix}/share/applications/toybelt.desktop
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
    message(FATAL_ERROR "desktop entry: ${out}${err}")
  endif()
endif()

# The cases run in this order, each on what the one before left.
toy_expect_start("installed, moved, run elsewhere" ${program} ${run} TRUE)

file(GLOB wavs ${data}/sounds/*.wav)
list(LENGTH wavs count)
if(count LESS 100)
  message(FATAL_ERROR "only ${count} sounds installed")
endif()
list(GET wavs 0 one)
file(RENAME ${one} ${WORK}/one.wav)
toy_expect_start("one sound missing" ${program} ${run} FALSE)
file(WRITE ${one} "RIFF")
toy_expect_start("one sound cut short" ${program} ${run} FALSE)
file(RENAME ${WORK}/one.wav ${one})

file(RENAME ${data}/sounds ${data}/sounds.away)
toy_expect_start("sounds folder missing" ${program} ${run} FALSE)
file(RENAME ${data}/sounds.away ${data}/sounds)

file(RENAME ${data} ${WORK}/data)
set(ENV{TOYBELT_DATA_DIR} ${WORK}/data)
toy_expect_start("data through TOYBELT_DATA_DIR" ${program} ${run} TRUE)
unset(ENV{TOYBELT_DATA_DIR})
toy_expect_start("no data at all" ${program} ${run} FALSE)

file(REMOVE_RECURSE ${WORK})
