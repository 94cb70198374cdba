#!/usr/bin/env bash
# Installs the package built by deb_build_test.sh into this machine with apt-get, checks it the way a desktop
# user meets it (programs on PATH, the .kivora file type and its default application, manual pages), removes it
# and checks that nothing of it is left. It changes the system, so it runs only as root (CI machines are
# disposable) and leaves alone a kivorachat that someone else installed.
#   deb_install_test.sh DEB_DIR VERSION MEMORY_FILE
set -euo pipefail
deb_dir=$1 version=$2 memory=$3
skip_status=77

skip() {
  echo "SKIP: $*"
  exit "$skip_status"
}
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

[[ $(id -u) -eq 0 ]] || skip "installing the package needs root; CI runs this test as root"
for tool in apt-get dpkg-query; do
  command -v "$tool" >/dev/null || skip "$tool is missing: not a Debian system"
done
for tool in flock xdg-mime mimetype man; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
done
debs=("$deb_dir"/kivorachat_*.deb)
[[ -f ${debs[0]} ]] || fail "no package in $deb_dir (packaging.deb builds it)"
deb=$(realpath "${debs[0]}")
[[ -f $memory ]] || fail "no memory file at $memory"

# One install at a time on this machine (several build trees may run their tests at once); the marker says an
# install of ours is in place, so that a run that was killed is cleaned up by the next one.
mkdir -p /run/lock
exec 9>/run/lock/kivorachat-deb-install.lock
flock --wait 600 9 || fail "another build's package test holds /run/lock/kivorachat-deb-install.lock"
marker=/var/tmp/kivorachat-deb-install.ours
apt=(apt-get -o DPkg::Lock::Timeout=600 -y -q)
installed() { [[ $(dpkg-query -W -f='${db:Status-Status}' kivorachat 2>/dev/null) == installed ]]; }

if installed; then
  [[ -f $marker ]] || skip "kivorachat is already installed on this machine, not by this test; left alone"
  echo "removing the package left by an interrupted run"
  DEBIAN_FRONTEND=noninteractive "${apt[@]}" purge kivorachat >/dev/null
fi

work=$(mktemp -d)
cleanup() {
  if [[ -f $marker ]]; then
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" purge kivorachat >/dev/null 2>&1 || true
    installed || rm -f "$marker"
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

touch "$marker"
DEBIAN_FRONTEND=noninteractive "${apt[@]}" install --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get install $deb failed"; }
installed || fail "kivorachat is not installed after apt-get install"
package_files=$(dpkg-query -L kivorachat)

# The programs run from PATH, from the package's place.
for program in kivorachat kivora; do
  [[ $(command -v "$program") == /usr/bin/$program ]] || fail "$program on PATH is '$(command -v "$program")'"
done
[[ $(kivorachat --version) == "KivoraChat $version" ]] || fail "kivorachat --version: '$(kivorachat --version)'"
[[ $(kivora --version) == "kivora (KivoraChat) $version" ]] || fail "kivora --version: '$(kivora --version)'"

# The file type and its application, as xdg-mime sees them for a user with no settings of their own. Only the
# system's data folder is searched, so an install under /usr/local does not stand in for the package.
desktop_env=(env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
  XDG_DATA_DIRS=/usr/share)
mkdir -p "$work/home"
cp "$memory" "$work/chat.kivora"
cp "$memory" "$work/chat-without-suffix"
for file in chat.kivora chat-without-suffix; do
  type=$("${desktop_env[@]}" xdg-mime query filetype "$work/$file")
  [[ $type == application/x-kivora ]] || fail "xdg-mime query filetype $file: '$type'"
done
default=$("${desktop_env[@]}" xdg-mime query default application/x-kivora)
[[ $default == app.kivorachat.desktop.desktop ]] || fail "xdg-mime query default application/x-kivora: '$default'"

excluded_hint=""
if grep -qs '^path-exclude.*/usr/share/man' /etc/dpkg/dpkg.cfg.d/*; then
  excluded_hint=" (dpkg is set to leave out manual pages: /etc/dpkg/dpkg.cfg.d)"
fi
for page in kivora kivorachat; do
  [[ $(man -w "$page") == /usr/share/man/man1/$page.1.gz ]] || fail "man -w $page: '$(man -w "$page")'$excluded_hint"
done
page=$(MANWIDTH=80 man -P cat kivora 2>/dev/null)
grep -q KIVORA_MASTER_KEY <<<"$page" || fail "man kivora does not show the master key setting"
echo "ok: installed, programs on PATH, file type, default application and manual pages"

DEBIAN_FRONTEND=noninteractive "${apt[@]}" remove kivorachat >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get remove kivorachat failed"; }
status=$(dpkg-query -W -f='${db:Status-Status}' kivorachat 2>/dev/null || true)
[[ $status == "" || $status == not-installed ]] || fail "after apt-get remove the package's state is '$status'"
rm -f "$marker"

# Nothing of ours is left: the package's own files, nor what the system made from them (the MIME database's
# entry, the desktop database's association).
left=()
while IFS= read -r path; do
  [[ -e $path && ! -d $path ]] && left+=("$path")
done <<<"$package_files"
[[ -d /usr/share/doc/kivorachat ]] && left+=(/usr/share/doc/kivorachat)
while IFS= read -r path; do left+=("$path"); done < <(
  find /usr -path /usr/local -prune -o -iname '*kivora*' -print 2>/dev/null
  find /etc /var/lib/dpkg/info -iname '*kivora*' 2>/dev/null)
((${#left[@]} == 0)) || fail "left behind after apt-get remove: ${left[*]}"
type=$("${desktop_env[@]}" xdg-mime query filetype "$work/chat.kivora" || true)
[[ $type != application/x-kivora ]] || fail "the MIME database still knows application/x-kivora"
default=$("${desktop_env[@]}" xdg-mime query default application/x-kivora || true)
[[ -z $default ]] || fail "application/x-kivora still opens with '$default'"
echo "ok: removed, nothing left behind"
