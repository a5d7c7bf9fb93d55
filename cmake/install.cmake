# Installed like a Linux game: the program in games/, its read-only data in
# share/games/keldorax/ (the game finds it from its own prefix), and the
# desktop entry, icons, manual page and documents where desktops and man
# look for them. `cpack -G DEB` packs the same tree for /usr.
set(KX_INSTALL_DATA share/games/keldorax)

# keldorax-verify goes beside the game, where --verify looks for it.
install(TARGETS keldorax keldorax-verify RUNTIME DESTINATION games)

# Only what the generator draws and the shipped text files: the build's
# program folder also holds the player's own configuration, scores and
# screenshots, which are nobody else's.
set(kx_bmp_files ${KX_ASSET_FILES})
list(FILTER kx_bmp_files INCLUDE REGEX "/BMP/[^/]+$")
set(kx_wav_files ${KX_ASSET_FILES})
list(FILTER kx_wav_files INCLUDE REGEX "/WAV/[^/]+$")
install(FILES ${kx_bmp_files} DESTINATION ${KX_INSTALL_DATA}/BMP)
install(FILES ${kx_wav_files} DESTINATION ${KX_INSTALL_DATA}/WAV)
install(FILES data/TXT/LEVEL.txt data/TXT/konfig.txt DESTINATION ${KX_INSTALL_DATA}/TXT)

install(FILES data/keldorax.desktop DESTINATION share/applications)
foreach(size 48 64 128 256)
  install(FILES ${KX_ICON_DIR}/${size}x${size}/apps/keldorax.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES data/keldorax.6 DESTINATION share/man/man6)
install(FILES LICENSE NEWS DESTINATION share/doc/keldorax)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME keldorax)
set(CPACK_PACKAGE_VENDOR "The KELDORAX developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mouse-flown 2D space shooter")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The KELDORAX developers")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Fly your ship through a journey of five levels among stars, asteroids\n"
       "and alien ships. Letters in circles make the ship stronger; its weapon\n"
       "value is also its armour. Esc saves the game to continue later. Plays\n"
       "with the mouse or a game controller.")
# The SDL2 and SDL2_mixer runtime packages, found from the libraries the
# program really links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

if(KX_TESTS)
  add_test(NAME install_layout
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/check_install.sh ${CMAKE_BINARY_DIR}
                   ${CMAKE_SOURCE_DIR}/tests/install/expected_files.txt)
endif()
