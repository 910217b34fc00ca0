#!/usr/bin/env sh
# Runs unit tests as an ordinary user, for the cases where permissions decide
# (a read-only file, a directory that may not be written): the superuser
# passes every permission check, so run as root these tests see nothing or
# skip. As root the tests run as the user nobody (65534), from a copy of the
# test binary in a fresh directory that user owns, which is its home and
# working directory. Exit 77 (a skip) where no ordinary user can be had.
#   scripts/test-as-ordinary-user.sh <unit test binary> [gtest filter]
set -eu
binary=$1
filter=${2:-*}
skip() {
  echo "skipped: $*"
  exit 77
}
if [ "$(id -u)" -ne 0 ]; then
  echo "already an ordinary user ($(id -un)): running the tests as they are"
  exec "$binary" --gtest_filter="$filter"
fi
command -v setpriv >/dev/null || skip "setpriv is not installed: no ordinary user to run the tests as"
user=65534
as_user() { setpriv --reuid=$user --regid=$user --clear-groups --inh-caps=-all "$@"; }
[ "$(as_user id -u 2>/dev/null)" = "$user" ] || skip "cannot become uid $user here (setpriv failed)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 0755 "$work"
mkdir "$work/home"
cp "$binary" "$work/unit-tests"
chown -R "$user:$user" "$work/home"
cd "$work/home"
echo "running as uid $user in $work/home"
status=0
as_user env HOME="$work/home" TMPDIR="$work/home" "$work/unit-tests" --gtest_filter="$filter" || status=$?
exit $status
