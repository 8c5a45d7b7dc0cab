# The launcher and the Debian package. The executable and the icons are installed by src/.

include(GNUInstallDirs)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/vorlixlabs.calendar.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(CPACK_PACKAGE_NAME "vorlix-calendar")
set(CPACK_PACKAGE_VENDOR "VORLIX Labs")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop calendar with a memo per day that shrinks into a ghost")
set(CPACK_PACKAGE_DESCRIPTION "A borderless, always-on-top calendar window with four month grids
and a memo for every day that saves itself. When the pointer leaves the
window it shrinks into a small translucent ghost; hovering the ghost grows
it back.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES TRUE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "VORLIX Labs")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
# The libraries the executable links come from dpkg-shlibdeps; the framework opens these X
# extensions and finds its fonts at run time, which dpkg-shlibdeps cannot see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libxcursor1, libxinerama1, libxrandr2, libxrender1, fonts-dejavu-core")

include(CPack)
