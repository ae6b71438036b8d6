# The Debian package: "cpack -G DEB" in the build folder packs what
# "cmake --install" lays out under /usr: the installation folder
# /usr/lib/tunelark (program, audio engine and its plug-ins, languages,
# lists) with the /usr/bin link, the desktop entry, icons, AppStream
# metainfo and the man page.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tunelark)
set(CPACK_PACKAGE_VENDOR "Velquor")
set(CPACK_PACKAGE_CONTACT "Tunelark developers <tunelark@velquor.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "internet radio from the notification area")
set(CPACK_PACKAGE_DESCRIPTION "Tunelark lives in the notification area of the desktop. Its tray icon
opens menus of internet radio stations by genre, with a search, favorites
and own entries; a station plays in the default player, a player of your
choice or Tunelark's own player window, which records streams.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binaries link; the engine opens libcurl, ALSA and
# PulseAudio itself, and Qt finds its platform plug-ins at run time: those
# dpkg-shlibdeps cannot see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, libasound2, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libpulse0, qt6-wayland")
set(CPACK_STRIP_FILES ON)
include(CPack)
