#!/usr/bin/env bash
# Builds the Debian package with CPack into OUT_DIR, lints it (any lintian error fails; warnings are listed) and
# checks what it holds: the programs, manual pages, desktop integration, Debian files, computed Depends and Recommends.
#   deb_build_test.sh CPACK CPACK_CONFIG OUT_DIR DEB_VERSION CHANGELOG
set -euo pipefail
cpack=$1 config=$2 out=$3 deb_version=$4 changelog=$5

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$out"
mkdir -p "$out"
"$cpack" --config "$config" -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log" >&2; fail "cpack failed"; }
rm -rf "$out/_CPack_Packages"
debs=("$out"/kivorachat_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one kivorachat_*.deb in $out, found: ${debs[*]}"
deb=${debs[0]}
echo "built $(basename "$deb") ($(stat -c %s "$deb") bytes)"

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == kivorachat ]] || fail "Package is '$(field Package)'"
[[ $(field Version) == "$deb_version" ]] || fail "Version is '$(field Version)', expected $deb_version"
changelog_version=$(dpkg-parsechangelog -l "$changelog" -S Version)
[[ $changelog_version == "$deb_version" ]] ||
  fail "the newest entry of $changelog is $changelog_version; the package is $deb_version"
[[ -n $(field Section) && -n $(field Maintainer) ]] || fail "Section or Maintainer missing"
depends=$(field Depends)
for needed in libc6 libwebkit2gtk-4.1-0 libsodium23 gstreamer1.0-plugins-base gstreamer1.0-plugins-good \
  gstreamer1.0-libav webp-pixbuf-loader fonts-dejavu-core; do
  [[ ",$depends," == *[\ ,]$needed[\ ,\(]* ]] || fail "Depends lacks $needed: $depends"
done
# The faces that draw the scripts chats are written in.
recommends=$(field Recommends)
for wanted in fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji; do
  [[ ",$recommends," == *[\ ,]$wanted[\ ,\(]* ]] || fail "Recommends lacks $wanted: $recommends"
done

# The files a desktop install needs, and nothing of the developer tools.
contents=$(dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|')
for path in /usr/bin/kivorachat /usr/bin/kivora \
  /usr/share/man/man1/kivorachat.1.gz /usr/share/man/man1/kivora.1.gz \
  /usr/share/applications/app.kivorachat.desktop.desktop \
  /usr/share/mime/packages/app.kivorachat.desktop.xml \
  /usr/share/metainfo/app.kivorachat.desktop.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/app.kivorachat.desktop.svg \
  /usr/share/icons/hicolor/512x512/apps/app.kivorachat.desktop.png \
  /usr/share/doc/kivorachat/copyright /usr/share/doc/kivorachat/changelog.Debian.gz; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
if grep -E '/(kivora-pack|kivora-bench|[^/]*-tests)$' <<<"$contents"; then fail "the package holds developer tools"; fi

# The installed tree as a software centre reads it: metadata, its desktop entry and icon resolve together.
tree="$out/tree"
dpkg-deb --extract "$deb" "$tree"
appstreamcli validate-tree --no-net "$tree"
desktop-file-validate "$tree/usr/share/applications/app.kivorachat.desktop.desktop"
for program in kivorachat kivora; do
  [[ $(file --brief "$tree/usr/bin/$program") == *", stripped"* ]] || fail "$program is not stripped"
done

# Lintian: errors fail the test; the remaining warnings and notes are printed for the record.
lintian --fail-on error --display-info --tag-display-limit 0 "$deb" | tee "$out/lintian.log" ||
  fail "lintian reports errors (see above)"
echo "ok: $(basename "$deb") built and linted"
