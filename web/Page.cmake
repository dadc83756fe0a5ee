# The browser page: the program as index.html/.js/.wasm, the assets packed into index.data,
# and beside them the web app manifest, its icons and the service worker that keeps the
# game playable offline.
set(WEB_DIR "${CMAKE_SOURCE_DIR}/web")
set_target_properties(contrail PROPERTIES OUTPUT_NAME index SUFFIX ".html")
target_link_options(contrail PRIVATE
  -fexceptions
  -sDISABLE_EXCEPTION_CATCHING=0
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  -sMINIFY_HTML=0
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB_DIR}/funcs.json"
  "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"UTF8ToString\"]"
  -lidbfs.js
  "--shell-file=${WEB_DIR}/shell.html"
  "--pre-js=${WEB_DIR}/page.js"
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
  "--exclude-file=*.md"
  "--exclude-file=*.desktop")
# The page is linked again when the shell or any asset changes.
file(GLOB_RECURSE WEB_ASSETS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set_property(TARGET contrail APPEND PROPERTY LINK_DEPENDS
  "${WEB_DIR}/shell.html" "${WEB_DIR}/page.js" "${WEB_DIR}/funcs.json" "${WEB_DIR}/sw.js"
  "${WEB_DIR}/manifest.webmanifest" ${WEB_ASSETS})

# The files the page needs beside the program; the service worker's cache name carries a
# digest of what it caches, so a new build replaces the old cache.
add_custom_command(TARGET contrail POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DOUT=$<TARGET_FILE_DIR:contrail> -DWEB=${WEB_DIR}
          -DICONS=${CMAKE_SOURCE_DIR}/assets/icon -P ${WEB_DIR}/Finish.cmake
  VERBATIM)
