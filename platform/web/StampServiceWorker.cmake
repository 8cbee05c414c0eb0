# Names the service worker's cache after the build it serves: the version and
# a hash of the module and the page's own files, stamped into the site's
# sw.js. A new release thus fills a cache of its own, and its worker's
# activate deletes the old one.
#   cmake -DSITE=<site dir> -DVERSION=<x.y.z> -P StampServiceWorker.cmake
set(digests "")
foreach(name velmora.wasm velmora.js index.html manifest.webmanifest)
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND digests "${digest}\n")
endforeach()
string(SHA256 hash "${digests}")
string(SUBSTRING ${hash} 0 16 hash)
set(pattern "const CACHE = \"[^\"]*\";")
file(READ ${SITE}/sw.js text)
if(NOT text MATCHES "${pattern}")
  message(FATAL_ERROR "sw.js names no cache (const CACHE = \"...\";) to stamp")
endif()
string(REGEX REPLACE "${pattern}" "const CACHE = \"velmora-${VERSION}-${hash}\";" text "${text}")
file(WRITE ${SITE}/sw.js "${text}")
