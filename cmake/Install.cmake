# `cmake --install build --prefix P`: the program in P/bin, the built content in
# P/share/vokabro (where the installed program looks for it), the launcher, the
# icon and the AppStream metainfo. The learner's files are never installed: the
# program makes them in the user's XDG folders on its first start.
set(VK_DIST ${CMAKE_SOURCE_DIR}/dist/linux)
set(VK_APP_ID org.example.vokabro)

if(TARGET vokabro)
  install(TARGETS vokabro RUNTIME DESTINATION bin)
endif()

install(FILES ${VK_DIST}/${VK_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${VK_DIST}/${VK_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${VK_DIST}/vokabro.svg DESTINATION share/icons/hicolor/scalable/apps)

# Bitmap icons rendered from the SVG at build time.
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  set(_pngs)
  foreach(_size 16 24 32 48 64 128 256)
    set(_png ${CMAKE_BINARY_DIR}/icons/${_size}x${_size}/vokabro.png)
    add_custom_command(OUTPUT ${_png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${_size}x${_size}
      COMMAND ${RSVG_CONVERT} -w ${_size} -h ${_size} -o ${_png} ${VK_DIST}/vokabro.svg
      DEPENDS ${VK_DIST}/vokabro.svg VERBATIM)
    list(APPEND _pngs ${_png})
    install(FILES ${_png} DESTINATION share/icons/hicolor/${_size}x${_size}/apps)
  endforeach()
  add_custom_target(vokabro-icons ALL DEPENDS ${_pngs})
else()
  message(WARNING "rsvg-convert not found (librsvg2-bin): only the scalable icon is installed")
endif()

# The content is whatever vokabro-content built beside the executable, without the
# learner's files and the programs.
install(CODE "set(VK_CONTENT_DIR \"${CMAKE_BINARY_DIR}/bin\")")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/InstallContent.cmake)
