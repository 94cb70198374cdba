#!/usr/bin/env bash
# The AppStream metadata validates, and its newest release is the version being built (a version bump that
# forgets the release notes fails here).
#   metainfo_test.sh METAINFO_XML VERSION
set -euo pipefail
metainfo=$1 version=$2

appstreamcli validate --no-net --pedantic "$metainfo"

newest=$(grep -om1 '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)
if [[ $newest != "$version" ]]; then
  echo "FAIL: the newest release in $metainfo is '$newest'; the build's version is $version" >&2
  exit 1
fi
echo "ok: newest release $newest"
