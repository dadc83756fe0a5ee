# Run after each link of the page (cmake -P): copies the manifest and the icons beside the
# program and writes the service worker with a cache name made from the files it caches.
file(COPY "${WEB}/manifest.webmanifest" DESTINATION "${OUT}")
file(COPY "${ICONS}/contrail-192.png" "${ICONS}/contrail-512.png" DESTINATION "${OUT}")
set(cached index.html index.js index.wasm index.data manifest.webmanifest contrail-192.png
    contrail-512.png)
set(digests "")
foreach(f ${cached})
  file(SHA256 "${OUT}/${f}" d)
  string(APPEND digests "${d}")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 version)
file(READ "${WEB}/sw.js" sw)
string(REPLACE "@VERSION@" "${version}" sw "${sw}")
file(WRITE "${OUT}/sw.js" "${sw}")
