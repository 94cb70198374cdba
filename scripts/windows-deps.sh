#!/usr/bin/env bash
# Cross-builds the Windows build's libraries from Debian's source packages into PREFIX: libsodium, minizip
# (Debian's, with its security fixes), brotli and RapidJSON, and GoogleTest from /usr/src/googletest. zlib is
# Debian's libz-mingw-w64-dev. Only the libraries are built (no tests, tools or docs), once per PREFIX: a stamp
# that names this script's contents makes a second run return at once.
#   usage: scripts/windows-deps.sh PREFIX TOOLCHAIN_FILE
set -euo pipefail
prefix=$(realpath -m "$1")
toolchain=$(realpath "$2")
host=x86_64-w64-mingw32
jobs=${KIVORA_DEPS_JOBS:-$(nproc)}

stamp="$prefix/.built-$(sha256sum "$0" | cut -c1-16)"
[[ -f $stamp ]] && exit 0
rm -rf "$prefix"
work="$prefix.work"
rm -rf "$work"
mkdir -p "$prefix"/{include,lib/pkgconfig} "$work/apt/lists/partial" "$work/apt/parts" "$work/src"
log="$work/build.log"
echo "windows-deps: building libsodium, minizip, brotli, RapidJSON and GoogleTest for $host (log: $log)"
trap 'echo "windows-deps: failed; the end of $log:" >&2; tail -n 30 "$log" >&2' ERR

# Source lines for this build only, in a private apt state: the machine's own Debian mirrors, as deb-src.
sources="$work/apt/sources.list"
: >"$sources"
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [[ -f $file ]] && sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' "$file" >>"$sources"
done
for file in /etc/apt/sources.list.d/*.sources; do
  [[ -f $file ]] || continue
  # A deb822 stanza per paragraph; keep the Debian ones, as source stanzas.
  awk -v RS= -v ORS='\n\n' '/URIs:[^\n]*debian/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file" \
    >"$work/apt/parts/$(basename "$file")"
done
apt_options=(-o "Dir::Etc::SourceList=$sources" -o "Dir::Etc::SourceParts=$work/apt/parts"
             -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache" -o Debug::NoLocking=1)
mkdir -p "$work/apt/cache/archives/partial"
apt-get "${apt_options[@]}" update -qq >>"$log" 2>&1
(cd "$work/src" && apt-get "${apt_options[@]}" source --download-only -qq libsodium minizip brotli rapidjson >>"$log" 2>&1)
# dpkg-source applies Debian's patches (minizip's CVE-2023-45853 fix among them).
for dsc in "$work"/src/*.dsc; do
  (cd "$work/src" && dpkg-source --no-check -x "$dsc" >>"$log" 2>&1)
done
source_dir() { find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n 1; }

export PATH="$PATH" CC=$host-gcc-posix AR=$host-gcc-ar-posix RANLIB=$host-gcc-ranlib-posix
cmake_cross=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
             -DBUILD_SHARED_LIBS=OFF)

# libsodium: its release tarball in Debian carries no configure script; Debian regenerates it too. Its
# single-threaded autoreconf and configure run beside the other libraries' builds.
build_sodium() {
  local sodium
  sodium=$(source_dir libsodium)
  cd "$sodium"
  autoreconf -fi
  ./configure --host=$host --prefix="$prefix" --disable-shared --enable-static --disable-dependency-tracking
  make -C src -j "$jobs"
  make -C src install
  make install-pkgconfigDATA
  # The static library's users must not ask for it from a DLL.
  sed -i 's/^Cflags: \(.*\)$/Cflags: \1 -DSODIUM_STATIC=1/' "$prefix/lib/pkgconfig/libsodium.pc"
}
( set -e; build_sodium ) >"$work/sodium.log" 2>&1 &
sodium_pid=$!

# minizip: the files the readers and the writer need, built as Debian's libminizip is; static, so its users link
# zlib too.
minizip=$(source_dir minizip)
mkdir -p "$work/minizip" "$prefix/include/minizip"
# iowin32 opens archives by their wide (UTF-8) names, which fopen cannot do on Windows.
for c in ioapi iowin32 unzip zip; do
  $CC -O2 -c "$minizip/$c.c" -o "$work/minizip/$c.o" -I/usr/$host/include >>"$log" 2>&1
done
$AR rcs "$prefix/lib/libminizip.a" "$work"/minizip/*.o
cp "$minizip"/{ioapi,iowin32,unzip,zip,crypt}.h "$prefix/include/minizip/"
cat >"$prefix/lib/pkgconfig/minizip.pc" <<PC
prefix=$prefix
Name: minizip
Description: Debian's minizip, cross-built
Version: $(basename "$minizip" | cut -d- -f2)
Requires: zlib
Libs: -L\${prefix}/lib -lminizip
Cflags: -I\${prefix}/include/minizip
PC

# brotli: the three static libraries only.
brotli=$(source_dir brotli)
cmake -S "$brotli" -B "$work/brotli" "${cmake_cross[@]}" -DBROTLI_DISABLE_TESTS=ON >>"$log" 2>&1
cmake --build "$work/brotli" -j "$jobs" --target brotlicommon-static brotlidec-static brotlienc-static >>"$log" 2>&1
cp -r "$brotli/c/include/brotli" "$prefix/include/"
for lib in common dec enc; do cp "$work/brotli/libbrotli$lib-static.a" "$prefix/lib/libbrotli$lib.a"; done
for lib in dec enc; do
  cat >"$prefix/lib/pkgconfig/libbrotli$lib.pc" <<PC
prefix=$prefix
Name: libbrotli$lib
Description: brotli's $lib library, cross-built
Version: $(basename "$brotli" | cut -d- -f2)
Libs: -L\${prefix}/lib -lbrotli$lib -lbrotlicommon
Cflags: -I\${prefix}/include
PC
done

# RapidJSON: headers and its CMake package file.
rapidjson=$(source_dir rapidjson)
cmake -S "$rapidjson" -B "$work/rapidjson" "${cmake_cross[@]}" -DRAPIDJSON_BUILD_DOC=OFF \
  -DRAPIDJSON_BUILD_EXAMPLES=OFF -DRAPIDJSON_BUILD_TESTS=OFF -DRAPIDJSON_BUILD_THIRDPARTY_GTEST=OFF >>"$log" 2>&1
cmake --install "$work/rapidjson" >>"$log" 2>&1

# GoogleTest, from Debian's googletest package: gtest and gtest_main, no gmock.
cmake -S /usr/src/googletest -B "$work/googletest" "${cmake_cross[@]}" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON \
  >>"$log" 2>&1
cmake --build "$work/googletest" -j "$jobs" >>"$log" 2>&1
cmake --install "$work/googletest" >>"$log" 2>&1

if ! wait "$sodium_pid"; then
  echo "windows-deps: libsodium failed; the end of $work/sodium.log:" >&2
  tail -n 30 "$work/sodium.log" >&2
  exit 1
fi

rm -rf "$work"
touch "$stamp"
echo "windows-deps: done"
