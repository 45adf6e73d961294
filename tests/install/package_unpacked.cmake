# The package unpacked with dpkg-deb -x into a scratch folder: its control fields
# and the unpacked program, started from another folder, finding all its data.
include(${CMAKE_CURRENT_LIST_DIR}/start.cmake)
file(GLOB deb ${WORK}/toybelt_*.deb)
set(root ${WORK}/unpacked)
file(REMOVE_RECURSE ${root})
execute_process(COMMAND dpkg-deb -x ${deb} ${root} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x: ${err}")
endif()

execute_process(COMMAND dpkg-deb -f ${deb} Package Section Depends Maintainer Description
                OUTPUT_VARIABLE fields)
foreach(want "Section: games" "Depends:.*fonts-dejavu-core" "Depends:.*libsdl2-mixer" "Depends:.*libcurl"
             "Maintainer: .*<.*@.*>" "Description: .+\n .+")
  if(NOT fields MATCHES "${want}")
    message(FATAL_ERROR "control fields lack '${want}':\n${fields}")
  endif()
endforeach()

# A stripped program keeps no symbol table.
execute_process(COMMAND readelf -S ${root}/usr/games/toybelt OUTPUT_VARIABLE sections)
if(sections MATCHES "\\.symtab")
  message(FATAL_ERROR "the packaged program is not stripped")
endif()
# The changelog must be a gzip file, as Debian wants it.
file(READ ${root}/usr/share/doc/toybelt/changelog.gz magic LIMIT 2 HEX)
if(NOT magic STREQUAL "1f8b")
  message(FATAL_ERROR "changelog.gz is not gzip")
endif()

file(MAKE_DIRECTORY ${WORK}/elsewhere)
toy_expect_start("unpacked package" ${root}/usr/games/toybelt ${WORK}/elsewhere TRUE)
file(REMOVE_RECURSE ${root} ${WORK}/elsewhere)
