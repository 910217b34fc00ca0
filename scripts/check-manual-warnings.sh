#!/usr/bin/env sh
# The manual page formats without a single groff warning.
#   scripts/check-manual-warnings.sh <groff> <kelip.1>
set -u
warnings=$("$1" -t -man -ww -z "$2" 2>&1)
if [ -n "$warnings" ]; then
  printf '%s\n' "$warnings"
  exit 1
fi
