#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian 12 machine. Safe to run again: it only
# installs what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

APT_PACKAGES=(
  build-essential cmake pkg-config git
  libsodium-dev libminizip-dev zlib1g-dev rapidjson-dev libbrotli-dev brotli
  libjpeg-dev libpng-dev libwebp-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libfuzzer-14-dev
  libwebkit2gtk-4.1-dev libsoup-3.0-dev libx11-dev webkit2gtk-driver xvfb xauth
  librsvg2-bin icoutils fonts-noto-color-emoji fonts-noto-core fonts-noto-cjk
  libpango1.0-dev libcairo2-dev libgdk-pixbuf-2.0-dev webp-pixbuf-loader fonts-dejavu-core poppler-utils
  locales-all
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav gstreamer1.0-alsa
  ffmpeg opus-tools sox libsox-fmt-base zip
  chromium nodejs npm
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 autoconf automake libtool
  dpkg-dev lintian appstream desktop-file-utils help2man xdg-utils libfile-mimeinfo-perl man-db file
)

missing=()
for p in "${APT_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# nodejs may come from elsewhere than Debian; a working node and npm is all we need.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtered=()
  for p in "${missing[@]}"; do [[ $p == nodejs || $p == npm ]] || filtered+=("$p"); done
  missing=("${filtered[@]}")
fi
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""; [[ $(id -u) -eq 0 ]] || SUDO="sudo"
  # Another install running beside this one (a second build) holds the package lock: wait for it.
  lock=(-o DPkg::Lock::Timeout=600)
  $SUDO apt-get "${lock[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# npm packages, from the lock files; reinstalled only when a lock file changed.
for dir in app e2e; do
  [[ -f $dir/package-lock.json ]] || continue
  stamp=$dir/node_modules/.kivora-lock
  if [[ ! -f $stamp ]] || ! cmp -s "$dir/package-lock.json" "$stamp"; then
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$dir/package-lock.json" "$stamp"
  fi
done
