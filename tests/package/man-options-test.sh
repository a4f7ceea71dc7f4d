#!/usr/bin/env bash
# The man page and --help name the same options.
#   man-options-test.sh DROPFORT_BINARY MAN_PAGE
set -euo pipefail
help=$("$1" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
page=$(sed 's/\\-/-/g' "$2" | grep -o -- '--[a-z][a-z-]*' | sort -u)
if [[ $help != "$page" ]]; then
  echo "options of --help and of $2 differ (< only in --help, > only in the man page):"
  diff <(echo "$help") <(echo "$page") || true
  exit 1
fi
echo "man page and --help: $(echo "$help" | wc -l) options alike"
