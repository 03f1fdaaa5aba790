#!/usr/bin/env bash
# Creates an empty database file (UTF8) on the test Firebird server that dbservers.sh started:
#   scripts/fbcreatedb.sh /absolute/path/file.fdb
# Uses TB_FB_HOST, TB_FB_PORT, TB_FB_USER and TB_FB_PASSWORD from the environment.  The Qt
# driver can only open existing databases, hence this helper.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 /absolute/path/file.fdb" >&2
  exit 2
fi
path=$1
case "$path" in
  /*) ;;
  *) echo "fbcreatedb: not an absolute path: $path" >&2; exit 2 ;;
esac
if [[ $path == *[[:cntrl:]]* ]]; then
  echo "fbcreatedb: control character in path" >&2
  exit 2
fi
for v in TB_FB_HOST TB_FB_PORT TB_FB_USER TB_FB_PASSWORD; do
  if [ -z "${!v:-}" ]; then
    echo "fbcreatedb: $v is not set (start the servers with: source scripts/dbservers.sh start)" >&2
    exit 2
  fi
done
if ! [[ $TB_FB_PORT =~ ^[0-9]+$ ]]; then
  echo "fbcreatedb: TB_FB_PORT is not a number: $TB_FB_PORT" >&2
  exit 2
fi

# Single quotes doubled inside the SQL string; user and password go through the environment,
# not the command line.
target="$TB_FB_HOST/$TB_FB_PORT:$path"
printf "CREATE DATABASE '%s' DEFAULT CHARACTER SET UTF8;\n" "${target//\'/\'\'}" \
  | ISC_USER="$TB_FB_USER" ISC_PASSWORD="$TB_FB_PASSWORD" isql-fb -q -b
# Like the other test servers, the test databases do not wait for the disk at each commit.
ISC_USER="$TB_FB_USER" ISC_PASSWORD="$TB_FB_PASSWORD" gfix -write async "$target"
