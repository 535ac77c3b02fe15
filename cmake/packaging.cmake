# A Debian package: `cpack -G DEB` in the build folder; on Windows a portable
# zip of the program; for the web a zip of the page's folder.
# The two zips differ only in their names: one folder inside, named after
# the program, version and platform, so that "Extract here" does not scatter
# files and deleting the folder removes all of it.
if(EMSCRIPTEN OR WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME Ludoria)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  if(EMSCRIPTEN)
    set(CPACK_PACKAGE_FILE_NAME "Ludoria-${PROJECT_VERSION}-web")
  else()
    set(CPACK_PACKAGE_FILE_NAME "${LUDORIA_WINDOWS_PACKAGE}")
    set(CPACK_STRIP_FILES ON)
  endif()
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  include(CPack)
  return()
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ludoria)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Ludoria developers")
set(CPACK_PACKAGE_CONTACT "${LUDORIA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dice roller for tabletop role-playing games")
# The body alone: CPack puts the summary before it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Type how many sides each die has and how many dice to throw, add a hit\ndice bonus if you like, press Roll and read the total. A small, keyboard-\nand screen-reader-friendly window; whole numbers only, up to three\ncharacters per field.")
# A tool beside the game rather than a game: utils, with the program in
# /usr/bin, where the desktop entry and a user typing its name find it.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The program's version with the release it was built on (cmake/debian_release.cmake).
set(CPACK_DEBIAN_PACKAGE_VERSION "${LUDORIA_DEB_VERSION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The libraries the program links come from dpkg-shlibdeps; Qt's platform
# plugins are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# A native window on GNOME and KDE Wayland sessions, instead of XWayland and
# a warning on every start.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
if(LUDORIA_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LUDORIA_HOMEPAGE}")
endif()
include(CPack)
