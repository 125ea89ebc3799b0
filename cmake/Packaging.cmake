# `cmake --install` lays the game out the way Linux desktops look for it, and `cpack` wraps
# that layout in a .deb (forecourt_<version>_<arch>.deb).
include(GNUInstallDirs)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/forecourt/assets)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/forecourt.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/forecourt.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME forecourt)
set(CPACK_PACKAGE_VENDOR "Forecourt")
set(CPACK_PACKAGE_CONTACT "Forecourt developers <forecourt@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Top-down arcade idle game: run a roadside fuel station")
set(CPACK_PACKAGE_DESCRIPTION "Walk the forecourt, fill up cars, trucks, helicopters and airplanes, haul oil barrels
to the tanks, build pumps, a kiosk, a car wash and a billboard, hire staff and finish
each level's final building. Three levels, all in 3D, sound made in code.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked, but needed: the UI font (its texts are Chinese) and a GL driver.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, libgl1-mesa-dri")
include(CPack)
