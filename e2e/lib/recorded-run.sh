#!/bin/sh
# WebKitWebDriver starts this in place of the app: it runs the app and writes the app's exit status
# (128 + the signal's number when a signal ended it) where the harness reads it.
"$KIVORA_E2E_APP" "$@"
status=$?
printf '%s\n' "$status" > "$KIVORA_E2E_STATUS_FILE"
exit "$status"
