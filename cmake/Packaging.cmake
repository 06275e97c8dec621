# What `cmake --install build --prefix P` puts under P, and the Debian package CPack makes of it:
#   P/bin/hexpop                     the desktop program
#   P/share/hexpop/res/...           the generated asset root (found from bin/ at run time)
#   P/share/applications/hexpop.desktop, P/share/icons/hicolor/<n>x<n>/apps/hexpop.png
include(GNUInstallDirs)

if(TARGET hexpop)
  install(TARGETS hexpop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The program looks for <prefix>/share/hexpop/ from <prefix>/bin/: keep the two in step.
  install(DIRECTORY ${HEXPOP_RES_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/hexpop/res)
  add_subdirectory(${PROJECT_SOURCE_DIR}/packaging ${CMAKE_BINARY_DIR}/packaging)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hexpop)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Hexpop")
set(CPACK_PACKAGE_CONTACT "Hexpop developers <dev@hexpop.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Level-based bubble shooter: aim, shoot, pop and free the pets")
set(CPACK_PACKAGE_DESCRIPTION
    "Hexpop is a bubble shooter with a map of levels, boosters, lives, a shop and a lucky spin.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the program links (SDL2 and its image, mixer and ttf parts, SQLite,
# pugixml, the C++ runtime) become Depends through dpkg-shlibdeps.
find_program(HEXPOP_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(HEXPOP_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libsdl2-2.0-0, libsdl2-image-2.0-0, libsdl2-mixer-2.0-0, libsdl2-ttf-2.0-0, libsqlite3-0, libpugixml1v5, libstdc++6")
endif()
include(CPack)
