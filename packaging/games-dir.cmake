# Run by cpack on the staged package: Debian keeps a game's program in /usr/games.
# /usr/games/../share/toybelt is still where the program looks for its data.
set(_usr ${CPACK_TEMPORARY_DIRECTORY}/usr)
if(NOT EXISTS ${_usr}/bin/toybelt)
  message(FATAL_ERROR "no program staged at ${_usr}/bin/toybelt")
endif()
file(MAKE_DIRECTORY ${_usr}/games)
file(RENAME ${_usr}/bin/toybelt ${_usr}/games/toybelt)
file(GLOB _left ${_usr}/bin/*)
if(NOT _left)
  file(REMOVE_RECURSE ${_usr}/bin)
endif()
