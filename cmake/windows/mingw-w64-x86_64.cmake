# Cross-compiling for 64-bit Windows with Debian's mingw-w64. The posix-thread variant: the win32-thread one has
# no std::mutex or std::thread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KIVORA_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KIVORA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KIVORA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KIVORA_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${KIVORA_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${KIVORA_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers come from mingw-w64's own root and from the dependencies cross-built into the build folder.
set(CMAKE_FIND_ROOT_PATH /usr/${KIVORA_MINGW_TRIPLET})
if(DEFINED KIVORA_WINDOWS_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${KIVORA_WINDOWS_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained .exe each: the C++ runtime, winpthreads and zlib linked in, no DLLs to ship beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
