# `cmake --install build --prefix P`: the program in P/bin, the built content in
# P/share/vokabro (where the installed program looks for it), the launcher, the
# icons, the AppStream metainfo and the manual page. The learner's files are never
# installed: the program makes them in the user's XDG folders on its first start.
set(VK_DIST ${CMAKE_SOURCE_DIR}/dist/linux)
set(VK_APP_ID org.example.vokabro)

if(TARGET vokabro)
  install(TARGETS vokabro RUNTIME DESTINATION bin)
endif()
# The statistics page's charts, opened at run time (review/ReviewChartsLibrary.h).
if(TARGET vokabro-charts)
  install(TARGETS vokabro-charts LIBRARY DESTINATION ${VK_PRIVATE_LIB_DIR})
endif()
# The translation's HTTP transport and the .xlsx reader's zip, opened at run time
# (translate/logic/NetLibrary.h, userlib/import/ZipLibrary.h).
foreach(_module vokabro-net vokabro-zip)
  if(TARGET ${_module})
    install(TARGETS ${_module} LIBRARY DESTINATION ${VK_PRIVATE_LIB_DIR})
  endif()
endforeach()
# The .xls reader's helper, which the program starts (userlib/import/XlsReader.h).
if(TARGET vokabro-xls)
  install(TARGETS vokabro-xls RUNTIME DESTINATION libexec/vokabro)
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

# The manual page vokabro(1), compressed.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(_man ${CMAKE_BINARY_DIR}/man/vokabro.1)
add_custom_command(OUTPUT ${_man}.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/dist/vokabro.1 -DOUT=${_man} -DVERSION=${PROJECT_VERSION}
          -DGZIP=${GZIP_PROGRAM} -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/dist/vokabro.1 ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake VERBATIM)
add_custom_target(vokabro-man ALL DEPENDS ${_man}.gz)
install(FILES ${_man}.gz DESTINATION share/man/man1)

# The licence and the package's history where Debian looks for them.
set(_changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${_changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/dist/debian/changelog ${CMAKE_BINARY_DIR}/doc/changelog
  COMMAND ${GZIP_PROGRAM} -9nf ${CMAKE_BINARY_DIR}/doc/changelog
  DEPENDS ${CMAKE_SOURCE_DIR}/dist/debian/changelog VERBATIM)
add_custom_target(vokabro-changelog ALL DEPENDS ${_changelog})
install(FILES ${CMAKE_SOURCE_DIR}/dist/debian/copyright ${_changelog} DESTINATION share/doc/vokabro)

include(cmake/Package.cmake)
