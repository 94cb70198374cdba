# kivora-pack.exe packs a folder whose names are not ASCII; both builds' `kivora open` read it to the same bytes,
# with the names intact.
# Run as: cmake -DSOURCE=... -DLINUX_KIVORA=... -DWINDOWS_KIVORA=... -DWINDOWS_PACK=... -DRUNNER=... -DKEY=... -DOUT=...
#         -P pack_roundtrip.cmake
if(NOT EXISTS ${LINUX_KIVORA})
  message(FATAL_ERROR "${LINUX_KIVORA} is missing: build the default preset first (./test.sh does)")
endif()
set(stage "${OUT}/memoria ñ 😀")
file(REMOVE_RECURSE ${stage})
file(COPY ${SOURCE}/ DESTINATION ${stage})
file(WRITE "${stage}/media/foto ñ 😀.jpg" "jpeg bytes\r\n\x1a")
set(ENV{KIVORA_MASTER_KEY} ${KEY})
execute_process(COMMAND ${RUNNER} ${WINDOWS_PACK} "Z:${stage}" "Z:${stage}.kivora" RESULT_VARIABLE packed)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "kivora-pack.exe failed (${packed})")
endif()
execute_process(COMMAND ${LINUX_KIVORA} open "${stage}.kivora" OUTPUT_FILE ${OUT}/pack-linux.json RESULT_VARIABLE linux)
execute_process(COMMAND ${RUNNER} ${WINDOWS_KIVORA} open "Z:${stage}.kivora" OUTPUT_FILE ${OUT}/pack-windows.json
                RESULT_VARIABLE windows)
if(NOT linux EQUAL 0 OR NOT windows EQUAL 0)
  message(FATAL_ERROR "open failed: Linux ${linux}, Windows ${windows}")
endif()
file(READ ${OUT}/pack-linux.json opened)
string(FIND "${opened}" "\"media\":[\"foto ñ 😀.jpg\"]" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the packed memory lost its media name: ${opened}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/pack-linux.json ${OUT}/pack-windows.json
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the two builds opened the packed memory to other bytes")
endif()
