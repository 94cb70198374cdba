# The Windows build: its libraries cross-built from Debian's sources into the build folder (once), and every
# Windows program of the build run under wine, by ctest and by test discovery alike.
if(NOT DEFINED KIVORA_WINDOWS_DEPS)
  message(FATAL_ERROR "the Windows build needs KIVORA_WINDOWS_DEPS (use the `windows` preset)")
endif()
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/windows-deps.sh ${KIVORA_WINDOWS_DEPS} ${CMAKE_TOOLCHAIN_FILE}
                RESULT_VARIABLE KIVORA_DEPS_RESULT)
if(NOT KIVORA_DEPS_RESULT EQUAL 0)
  message(FATAL_ERROR "cross-building the Windows dependencies failed")
endif()
# Libraries are linked from their static archives, never through a DLL's import library (libz.dll.a).
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
set(ENV{PKG_CONFIG_LIBDIR} "${KIVORA_WINDOWS_DEPS}/lib/pkgconfig:/usr/x86_64-w64-mingw32/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
list(APPEND CMAKE_PREFIX_PATH ${KIVORA_WINDOWS_DEPS})

set(KIVORA_WINEPREFIX ${CMAKE_BINARY_DIR}/wine)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
               @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)

# Wide (W) Windows calls everywhere; nothing from the ANSI code page.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)

# How a Windows program under wine names a file of this machine: wine's drive Z: is the Unix root.
set(KIVORA_WINDOWS_PATH_PREFIX "Z:")
# The Linux build whose output the Windows programs must match byte for byte.
set(KIVORA_LINUX_BUILD ${PROJECT_SOURCE_DIR}/build CACHE PATH "the Linux build folder (default preset)")
