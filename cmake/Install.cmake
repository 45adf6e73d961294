# The installed program: `cmake --install build --prefix P` and the Debian package.
# The program finds its data at <its folder>/../share/toybelt, so the layout below
# is fixed (bin/ and share/) rather than taken from the install-dir variables.
set(_pkg ${CMAKE_SOURCE_DIR}/packaging)
set(_out ${CMAKE_BINARY_DIR}/packaging)
set(TOYBELT_ICON_SIZES 16 32 48 64 128 256 512)

# Icons at the sizes desktops ask for, drawn from the toy's splash.
set(_icon_files)
foreach(size ${TOYBELT_ICON_SIZES})
  list(APPEND _icon_files ${_out}/icons/icon-${size}.png)
endforeach()
add_custom_command(OUTPUT ${_icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_out}/icons
  COMMAND toybelt-icon ${_out}/icons ${TOYBELT_ICON_SIZES}
  DEPENDS toybelt-icon
  COMMENT "Drawing the desktop icons"
  VERBATIM)

# Debian wants the changelog and the man page compressed, reproducibly (-n: no name or time).
configure_file(${_pkg}/toybelt.6 ${_out}/toybelt.6 @ONLY)
add_custom_command(OUTPUT ${_out}/changelog.gz ${_out}/toybelt.6.gz
  COMMAND sh -c "gzip -9n -c \"$0\" > \"$2\" && gzip -9n -c \"$1\" > \"$3\""
          ${_pkg}/changelog ${_out}/toybelt.6 ${_out}/changelog.gz ${_out}/toybelt.6.gz
  DEPENDS ${_pkg}/changelog ${_out}/toybelt.6
  VERBATIM)
add_custom_target(toybelt_install_files ALL DEPENDS ${_icon_files} ${_out}/changelog.gz ${_out}/toybelt.6.gz)

install(TARGETS toybelt RUNTIME DESTINATION bin)
install(DIRECTORY ${TOYBELT_ASSET_DIR}/ DESTINATION share/toybelt/sounds
        FILES_MATCHING PATTERN "*.wav" PATTERN ".stamps" EXCLUDE)
install(FILES ${TOYBELT_EMBLEM_DIR}/emblems.png ${TOYBELT_EMBLEM_DIR}/LICENSE-emblems.txt
        DESTINATION share/toybelt/emblems)
install(FILES ${_pkg}/toybelt.desktop DESTINATION share/applications)
foreach(size ${TOYBELT_ICON_SIZES})
  install(FILES ${_out}/icons/icon-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME toybelt.png)
endforeach()
install(FILES ${_out}/toybelt.6.gz DESTINATION share/man/man6)
install(FILES ${_pkg}/copyright ${_out}/changelog.gz DESTINATION share/doc/toybelt)

# Installing and packing take the build as it is; cpack would otherwise build
# everything first, from inside the package test too, racing the other tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# The Debian package: `cpack` in the build tree (./toybelt package) writes
# toybelt_<version>_<arch>.deb there.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME toybelt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Toybelt developers <toybelt@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "transformation belt toy on the screen")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A toy belt in a window that scales to any size, played with a mouse or a"
  "finger: its buttons, crank and bottle slots answer with sounds, lights and"
  "captions. F11 toggles full screen and M mutes the sound.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The font is opened by path, so no library dependency finds it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PRE_BUILD_SCRIPTS ${_pkg}/games-dir.cmake)
include(CPack)
