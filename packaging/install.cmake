# What `cmake --install` puts under the prefix (and DESTDIR): the program, its assets, the
# desktop entry, the icons in the hicolor theme, the AppStream metainfo and the man page; and
# the Debian package `cpack -G DEB` makes of the same tree.

# The id desktops and software centres know the game by (reverse domain name, on the same
# placeholder domain as the configuration record's links).
set(CONTRAIL_APP_ID com.example.Contrail)

install(TARGETS contrail RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CONTRAIL_INSTALLED_ASSETS}
  PATTERN README.md EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/contrail.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${CONTRAIL_APP_ID}.desktop)
configure_file(${CMAKE_SOURCE_DIR}/packaging/contrail.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/${CONTRAIL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${CONTRAIL_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64 128 256 512)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/icon/contrail-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME contrail.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/assets/icon/contrail.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/contrail.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# cpack -G DEB: the libraries' packages come from dpkg-shlibdeps; the font the game draws its
# text with (it ships none) is loaded at run time, where shlibdeps cannot see it.
set(CPACK_PACKAGE_NAME contrail)
set(CPACK_PACKAGE_VENDOR "Contrail")
set(CPACK_PACKAGE_CONTACT "Contrail maintainers <maintainers@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "steer a small plane through an endless sky and dodge homing missiles")
set(CPACK_PACKAGE_DESCRIPTION
  "A portrait arcade game: fly a small plane through an endless sky, lure homing missiles into each other, collect stars and buy plane skins in the shop.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
