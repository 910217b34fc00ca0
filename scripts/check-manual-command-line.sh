#!/usr/bin/env sh
# The manual's SYNOPSIS shows the forms of --print and --convert, and its
# OPTIONS name every option that --help lists.
#   scripts/check-manual-command-line.sh <groff> <kelip.1> <kelip>
set -u
page=$("$1" -t -man -Tascii -P-cbou "$2") || exit 1
synopsis=$(printf '%s\n' "$page" | sed -n '/^SYNOPSIS/,/^DESCRIPTION/p' | tr -s ' ')
for form in 'kelip --print' 'kelip --convert [' 'kelip --convert --format'; do
  printf '%s' "$synopsis" | grep -qF -- "$form" || { echo "SYNOPSIS lacks $form"; exit 1; }
done
options=$("$3" --help | grep -o -- '--[a-z]*' | sort -u)
test -n "$options" || exit 1
for option in $options; do
  printf '%s' "$page" | sed -n '/^OPTIONS/,/^KEYS/p' | grep -qF -- "$option" || { echo "OPTIONS lacks $option"; exit 1; }
done
