# Puts the page beside the built game and names this build's offline cache:
#   cmake -DSOURCE=web -DICONS=DIR -DOUT=build-web -DBROTLI=brotli -P finish-build.cmake
# The version is a digest of everything the service worker caches, so any change to the page,
# the game or its content makes a new cache, and a build that changed nothing keeps the old one
# (a phone downloads nothing again).
# The page shows the content's download against its size.
file(SIZE ${OUT}/brenvik.data BRENVIK_DATA_SIZE)
configure_file(${SOURCE}/brenvik.html ${OUT}/brenvik.html @ONLY)
configure_file(${SOURCE}/brenvik.webmanifest ${OUT}/brenvik.webmanifest COPYONLY)
foreach(f icon-192.png icon-512.png icon-maskable-512.png)
  configure_file(${ICONS}/${f} ${OUT}/${f} COPYONLY)
endforeach()
set(digests "")
foreach(f brenvik.html brenvik.js brenvik.wasm brenvik.data brenvik.webmanifest
          icon-192.png icon-512.png icon-maskable-512.png)
  file(SHA256 ${OUT}/${f} d)
  string(APPEND digests "${f} ${d}\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 BRENVIK_BUILD_VERSION)
configure_file(${SOURCE}/brenvik-sw.js ${OUT}/brenvik-sw.js @ONLY)

# Packed ahead, as the big files are (the server packs nothing on the fly).
foreach(f brenvik.html brenvik.webmanifest brenvik-sw.js)
  execute_process(COMMAND gzip -9 -k -f ${OUT}/${f} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${BROTLI} -q 11 -k -f ${OUT}/${f} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
