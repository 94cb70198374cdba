#!/usr/bin/env bash
# Builds KivoraChat and starts it:  ./run.sh [FILE.kivora]
# Without a configured master key and without FILE it opens the demo memory with the public demo key.
# Without a display it runs the app on a private Xvfb display, saves a screenshot into build/ and exits.
set -euo pipefail
cd "$(dirname "$0")"

scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"

args=()
if (($# > 0)); then
  args+=("$(realpath -m -- "$1")")
fi
key_file="${XDG_CONFIG_HOME:-$HOME/.config}/kivorachat/master-key"
if ((${#args[@]} == 0)) && [[ -z ${KIVORA_MASTER_KEY:-} && ! -s $key_file ]]; then
  KIVORA_MASTER_KEY=$(grep -Em1 '^[0-9a-fA-F]{64}$' demo/DEMO-MASTER-KEY.txt)
  export KIVORA_MASTER_KEY
  args+=("$PWD/build/demo/demo.kivora")
  echo "run: no master key configured; opening the demo memory with the public demo key"
fi

if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
  exec build/bin/kivorachat "${args[@]}"
fi

shot="$PWD/build/kivorachat-screenshot.png"
echo "run: no display; running KivoraChat under Xvfb"
KIVORA_BIN_DIR="$PWD/build/bin" node e2e/screenshot.mjs "$shot" "${args[@]}"
echo "run: screenshot saved to $shot"
