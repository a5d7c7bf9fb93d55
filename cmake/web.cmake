# The web page: the game compiled for the browser beside its packed data and
# the page around it, all static files in one folder that any web host can
# serve. The pictures and sounds come from the asset generator of a desktop
# build (KX_WEB_ASSETS, a program folder with BMP/ and WAV/): it runs on the
# build machine, not in the browser.
set(KX_WEB_ASSETS "" CACHE PATH "A program folder whose BMP/ and WAV/ the page packs")
if(NOT IS_DIRECTORY "${KX_WEB_ASSETS}/BMP" OR NOT IS_DIRECTORY "${KX_WEB_ASSETS}/WAV")
  message(FATAL_ERROR "KX_WEB_ASSETS must name a folder with BMP/ and WAV/ (a desktop build's game/)")
endif()

set(KX_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
set(KX_WEB_DATA ${CMAKE_BINARY_DIR}/data)
set_target_properties(keldorax PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KX_PAGE_DIR} SUFFIX ".js")

# What the page packs: the generated pictures and sounds and the shipped
# TXT/ files. The player's own files live in the browser's storage.
file(GLOB kx_web_assets CONFIGURE_DEPENDS ${KX_WEB_ASSETS}/BMP/*.bmp ${KX_WEB_ASSETS}/WAV/*.wav)
set(kx_web_txt ${CMAKE_SOURCE_DIR}/data/TXT/LEVEL.txt ${CMAKE_SOURCE_DIR}/data/TXT/konfig.txt)
set(kx_web_stamp ${CMAKE_BINARY_DIR}/data.stamp)
add_custom_command(OUTPUT ${kx_web_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${KX_WEB_DATA}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KX_WEB_DATA}/TXT
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${KX_WEB_ASSETS}/BMP ${KX_WEB_DATA}/BMP
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${KX_WEB_ASSETS}/WAV ${KX_WEB_DATA}/WAV
  COMMAND ${CMAKE_COMMAND} -E copy ${kx_web_txt} ${KX_WEB_DATA}/TXT/
  COMMAND ${CMAKE_COMMAND} -E touch ${kx_web_stamp}
  DEPENDS ${kx_web_assets} ${kx_web_txt}
  COMMENT "Gathering the page's data"
  VERBATIM)
add_custom_target(web_data DEPENDS ${kx_web_stamp})
add_dependencies(keldorax web_data)

# SDL2 and SDL2_mixer built for the browser (scripts/web-libraries.sh); the
# toolchain looks for libraries only inside its own sysroot.
set(KX_WEB_LIBRARIES "" CACHE PATH "The prefix of SDL2 and SDL2_mixer built for the browser")
target_link_directories(keldorax PRIVATE ${KX_WEB_LIBRARIES}/lib)
target_link_options(keldorax PRIVATE
  # The game's loops run as on the desktop; each flip lets the browser have
  # the thread until the next animation frame.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sENVIRONMENT=web
  # The page starts the game at the first click, with its own command line.
  -sINVOKE_RUN=0
  -sEXPORTED_RUNTIME_METHODS=callMain,FS,UTF8ToString
  -sEXPORTED_FUNCTIONS=_main,_kx_flips,_kx_session_frames
  # What SDL's own browser code calls, which its port would have added.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl_library_funcs.json
  -lidbfs.js
  --preload-file ${KX_WEB_DATA}@/keldorax
  --pre-js ${CMAKE_SOURCE_DIR}/web/storage.js)
set_property(TARGET keldorax APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/storage.js
                                                         ${kx_web_stamp})

# The page around the game, and its icon: the desktop icon drawn by a
# desktop build.
set(KX_PAGE_FILES index.html page.js page.css)
set(kx_page_outputs "")
foreach(f ${KX_PAGE_FILES})
  add_custom_command(OUTPUT ${KX_PAGE_DIR}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${f} ${KX_PAGE_DIR}/${f}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${f}
    VERBATIM)
  list(APPEND kx_page_outputs ${KX_PAGE_DIR}/${f})
endforeach()
set(KX_WEB_ICON "" CACHE FILEPATH "The page's icon, a PNG (the desktop build's 64x64 icon)")
if(KX_WEB_ICON)
  add_custom_command(OUTPUT ${KX_PAGE_DIR}/icon.png
    COMMAND ${CMAKE_COMMAND} -E copy ${KX_WEB_ICON} ${KX_PAGE_DIR}/icon.png
    DEPENDS ${KX_WEB_ICON}
    VERBATIM)
  list(APPEND kx_page_outputs ${KX_PAGE_DIR}/icon.png)
endif()
add_custom_target(web_page ALL DEPENDS ${kx_page_outputs})
add_dependencies(keldorax web_page)
