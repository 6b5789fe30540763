#!/bin/sh
# Runs a command while the download tests' HTTP server listens on 127.0.0.1; the command finds the
# server's port in QEX_TEST_HTTP_PORT. run_with_server.sh <command> [arguments...]
set -e
work=$(mktemp -d)
python3 "$(dirname "$0")/download_test_server.py" "$work/port" &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
tries=0
while [ ! -s "$work/port" ]; do
  tries=$((tries + 1))
  if [ $tries -gt 100 ] || ! kill -0 $server 2>/dev/null; then
    echo "run_with_server: the HTTP server did not start" >&2
    exit 1
  fi
  sleep 0.1
done
QEX_TEST_HTTP_PORT=$(cat "$work/port")
export QEX_TEST_HTTP_PORT
"$@"
