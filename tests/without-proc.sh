#!/bin/sh
# Runs a command where /proc is hidden (an empty tmpfs over it, in a mount namespace of its own), as
# on systems without /proc. It needs root: elsewhere it exits with 77, counted as skipped. A /proc
# still there fails the run rather than passing it untried.
[ "$(id -u)" -eq 0 ] || { echo "skipped: hiding /proc needs root" >&2; exit 77; }
exec unshare --mount --propagation private sh -c '
    mount -t tmpfs -o size=4k tmpfs /proc
    [ ! -e /proc/self ] || { echo "/proc is still there" >&2; exit 1; }
    exec "$0" "$@"' "$@"
