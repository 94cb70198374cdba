#!/bin/sh
# WebKitWebDriver starts this in place of the app: it runs the app and writes the app's exit status
# (128 + the signal's number when a signal ended it) where the harness reads it. A subshell of its own
# waits for the app, so that the status is still written if the driver kills this script when it ends
# a session.
(
  "$KIVORA_E2E_APP" "$@"
  printf '%s\n' "$?" > "$KIVORA_E2E_STATUS_FILE"
) &
wait $!
