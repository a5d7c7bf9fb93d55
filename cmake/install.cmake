# Installed like a Linux game: the program in games/, its read-only data in
# share/games/keldorax/ (the game finds it from its own prefix), and the
# desktop entry, AppStream data, icons, manual page and documents where
# desktops, software centres and man look for them. `cpack -G DEB` packs the
# same tree for /usr.
set(KX_INSTALL_DATA share/games/keldorax)
# The reverse-DNS name software centres know the game by; the desktop entry
# carries it too, so the two are matched.
set(KX_APP_ID io.github.keldorax.keldorax)
set(KX_MAINTAINER "KELDORAX developers <keldorax@users.noreply.github.com>")

install(TARGETS keldorax RUNTIME DESTINATION games)
# Only `keldorax --verify` runs the verifier, so it stays off the PATH,
# where the game looks for it from its own folder.
install(TARGETS keldorax-verify RUNTIME DESTINATION lib/games/keldorax)
# A stripped install (the package) also drops the compiler's notes, which
# only say what built the program.
install(CODE "set(kx_objcopy [[${CMAKE_OBJCOPY}]])")
install(CODE [[
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program games/keldorax lib/games/keldorax/keldorax-verify)
      execute_process(
        COMMAND "${kx_objcopy}" --remove-section=.comment --remove-section=.note
                "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${program}"
        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()
]])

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

# The changelog, the AppStream releases and the compressed manual page are
# made at build time; gzip -n leaves out name and time, so a rebuild gives
# the same bytes.
set(kx_made ${CMAKE_BINARY_DIR}/package)
set(kx_news_tool ${CMAKE_SOURCE_DIR}/scripts/changelog-from-news.sh)
add_custom_command(
  OUTPUT ${kx_made}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kx_made}
  COMMAND bash ${kx_news_tool} debian ${CMAKE_SOURCE_DIR}/NEWS ${kx_made}/changelog.gz
          ${KX_MAINTAINER}
  DEPENDS ${CMAKE_SOURCE_DIR}/NEWS ${kx_news_tool}
  VERBATIM)
add_custom_command(
  OUTPUT ${kx_made}/${KX_APP_ID}.metainfo.xml
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kx_made}
  COMMAND bash ${kx_news_tool} appstream ${CMAKE_SOURCE_DIR}/NEWS
          ${CMAKE_SOURCE_DIR}/data/${KX_APP_ID}.metainfo.xml.in ${kx_made}/${KX_APP_ID}.metainfo.xml
  DEPENDS ${CMAKE_SOURCE_DIR}/NEWS ${kx_news_tool} ${CMAKE_SOURCE_DIR}/data/${KX_APP_ID}.metainfo.xml.in
  VERBATIM)
add_custom_command(
  OUTPUT ${kx_made}/keldorax.6.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kx_made}
  COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${CMAKE_SOURCE_DIR}/data/keldorax.6
          ${kx_made}/keldorax.6.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/data/keldorax.6
  VERBATIM)
add_custom_target(package_files ALL
  DEPENDS ${kx_made}/changelog.gz ${kx_made}/${KX_APP_ID}.metainfo.xml ${kx_made}/keldorax.6.gz)

install(FILES data/${KX_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${kx_made}/${KX_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size 48 64 128 256)
  install(FILES ${KX_ICON_DIR}/${size}x${size}/apps/keldorax.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${kx_made}/keldorax.6.gz DESTINATION share/man/man6)
install(FILES data/copyright ${kx_made}/changelog.gz DESTINATION share/doc/keldorax)
install(FILES data/keldorax.lintian-overrides DESTINATION share/lintian/overrides
        RENAME keldorax)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME keldorax)
set(CPACK_PACKAGE_VENDOR "The KELDORAX developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mouse-flown 2D space shooter")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/keldorax/keldorax")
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
  # Only a hardened release build makes the package; lintian would rightly
  # complain about a sanitizer or debug build's programs.
  if(KX_HARDENED)
    add_test(NAME package_lintian
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/check_package.sh ${CMAKE_BINARY_DIR}
                     ${CMAKE_SOURCE_DIR}/tests/install/expected_files.txt)
    set_tests_properties(package_lintian PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endif()
