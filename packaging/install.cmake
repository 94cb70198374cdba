# Desktop integration installed with the program: `cmake --install build` puts kivorachat in bin/, its desktop
# entry, the MIME type for *.kivora, the AppStream metadata and the icons under share/. Included by
# host/app/CMakeLists.txt.
include(GNUInstallDirs)
set(KIVORA_APP_ID app.kivorachat.desktop)
set(KIVORA_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS kivorachat RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KIVORA_PACKAGING_DIR}/kivorachat.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        RENAME ${KIVORA_APP_ID}.desktop)
install(FILES ${KIVORA_PACKAGING_DIR}/kivorachat-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${KIVORA_APP_ID}.xml)
install(FILES ${KIVORA_PACKAGING_DIR}/kivorachat.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME ${KIVORA_APP_ID}.metainfo.xml)

# The page's build draws the icons; install the sizes that exist there, and the drawing itself as the
# scalable icon (from the build when present, else from the page's sources).
foreach(icon favicon-32.png:32 apple-touch-icon.png:180 icon-192.png:192 icon-512.png:512)
  string(REPLACE ":" ";" parts ${icon})
  list(GET parts 0 file)
  list(GET parts 1 size)
  install(FILES ${KIVORACHAT_PAGE_DIR}/${file}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${KIVORA_APP_ID}.png
          OPTIONAL)
endforeach()
install(CODE "
  set(svg \"${KIVORACHAT_PAGE_DIR}/icon.svg\")
  if(NOT EXISTS \"\${svg}\")
    set(svg \"${PROJECT_SOURCE_DIR}/app/public/icon.svg\")
  endif()
  if(EXISTS \"\${svg}\")
    file(INSTALL \"\${svg}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps\"
         RENAME ${KIVORA_APP_ID}.svg)
  endif()
")
