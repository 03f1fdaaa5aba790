#!/usr/bin/env bash
# Local network servers for the mail and reporting tests, on 127.0.0.1 only, in one temporary
# folder: three SMTP servers (plain with AUTH, implicit TLS, STARTTLS required; tests/smtp/
# smtpservers.py) and the HTTPS stand-in of the tax authority's service (tests/navstandin).
# Their certificates come from a test CA made here with openssl; the tests trust that CA by
# code and never switch verification off.
#
#   source scripts/netservers.sh start   # starts them, exports the TB_* variables below
#   netservers_stop                      # (after sourcing) stops them, removes their folder
#   scripts/netservers.sh stop           # same, from a child process that inherited TB_*
#
# Exports TB_NETSERVERS_DIR, TB_TEST_CA (the CA certificate), TB_SMTP_HOST,
# TB_SMTP_{PLAIN,SSL,STARTTLS}_PORT, TB_SMTP_USER, TB_SMTP_PASSWORD, TB_SMTP_REJECTED (the
# recipient answered 550), TB_SMTP_MAILDIR (received messages and events.jsonl) and
# TB_NAVSTANDIN_URL (the stand-in's root, ending in "/").

_tbnet_err() { printf 'netservers: %s\n' "$*" >&2; }

_TBNET_SCRIPT=$(readlink -f "${BASH_SOURCE[0]}")
_TBNET_ROOT=$(dirname "$(dirname "$_TBNET_SCRIPT")")
# Debian's interpreter: its packages (aiosmtpd, lxml, cryptography) are the ones installed.
_TBNET_PY=${TB_NETSERVERS_PYTHON:-/usr/bin/python3}

_tbnet_certificates() {
  local d=$1
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
      -keyout "$d/ca.key" -out "$d/ca.pem" -subj "/CN=Tallowbridge Test CA" \
      -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
    && openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
      -keyout "$d/server.key" -out "$d/server.csr" -subj "/CN=localhost" \
    && printf '%s\n' "subjectAltName=DNS:localhost,IP:127.0.0.1" "basicConstraints=CA:FALSE" \
      "keyUsage=digitalSignature,keyEncipherment" "extendedKeyUsage=serverAuth" >"$d/server.ext" \
    && openssl x509 -req -in "$d/server.csr" -CA "$d/ca.pem" -CAkey "$d/ca.key" -CAcreateserial \
      -days 2 -out "$d/server.pem" -extfile "$d/server.ext"
}

# Starts "$@" detached in its own session, logging to $dir/$name.log; records its pid.
_tbnet_launch() {
  local name=$1; shift
  ( cd "$_tbnet_dir" || exit 1
    setsid "$@" >>"$_tbnet_dir/$name.log" 2>&1 </dev/null &
    echo "$!" >"$_tbnet_dir/$name.pid" ) || return 1
}

# Waits until file $2 exists, while server $1 is alive, for at most 30 s.
_tbnet_wait_for() {
  local name=$1 file=$2 pid
  pid=$(cat "$_tbnet_dir/$name.pid") || return 1
  for _ in $(seq 300); do
    [ -s "$file" ] && return 0
    kill -0 "$pid" 2>/dev/null || { _tbnet_err "$name exited during start-up:"; tail -n 20 "$_tbnet_dir/$name.log" >&2; return 1; }
    sleep 0.1
  done
  _tbnet_err "$name did not start within 30 s"
  tail -n 20 "$_tbnet_dir/$name.log" >&2
  return 1
}

_tbnet_stop_all() {
  _tbnet_dir=$1
  [ -n "$_tbnet_dir" ] && [ -d "$_tbnet_dir" ] || return 0
  [ -f "$_tbnet_dir/.tb-netservers" ] || { _tbnet_err "$_tbnet_dir is not a netservers folder, left alone"; return 1; }
  local name pid
  for name in smtp navstandin; do
    pid=$(cat "$_tbnet_dir/$name.pid" 2>/dev/null) || continue
    # Only a process that still runs our script from this folder is ours to stop.
    if tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "$_tbnet_dir"; then
      kill -TERM "$pid" 2>/dev/null
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null
    fi
  done
  rm -rf "$_tbnet_dir"
}

_tbnet_child_start() {
  set -uo pipefail
  local schema="$_TBNET_ROOT/../shared/nav/schemas/all.xsd"
  # A checkout without that folder uses the copy kept with the tests (the same published files).
  [ -f "$schema" ] || schema="$_TBNET_ROOT/tests/data/nav/schemas/all.xsd"
  [ -f "$schema" ] || { _tbnet_err "the official schemas are missing ($schema)"; return 1; }
  "$_TBNET_PY" -c 'import aiosmtpd, lxml, cryptography' 2>/dev/null \
    || { _tbnet_err "$_TBNET_PY lacks aiosmtpd, lxml or cryptography (scripts/install-deps.sh test)"; return 1; }
  _tbnet_dir=$(mktemp -d -t tb-netservers.XXXXXX) || return 1
  touch "$_tbnet_dir/.tb-netservers" || return 1
  trap '_tbnet_stop_all "$_tbnet_dir"; exit 1' INT TERM HUP
  _tbnet_certificates "$_tbnet_dir" >"$_tbnet_dir/openssl.log" 2>&1 \
    || { _tbnet_err "openssl could not make the test certificates"; cat "$_tbnet_dir/openssl.log" >&2; _tbnet_stop_all "$_tbnet_dir"; return 1; }

  local user=tallowmail rejected=nobody@tallowbridge.test password
  password=$(od -An -tx1 -N12 /dev/urandom | tr -d ' \n')
  mkdir -m 700 "$_tbnet_dir/mail" || return 1
  TB_SMTP_SERVER_PASSWORD=$password _tbnet_launch smtp "$_TBNET_PY" "$_TBNET_ROOT/tests/smtp/smtpservers.py" \
    --cert "$_tbnet_dir/server.pem" --key "$_tbnet_dir/server.key" --maildir "$_tbnet_dir/mail" \
    --user "$user" --password-env TB_SMTP_SERVER_PASSWORD --rejected "$rejected" \
    --ports-file "$_tbnet_dir/smtp.ports" || return 1
  _tbnet_launch navstandin "$_TBNET_PY" "$_TBNET_ROOT/tests/navstandin/navstandin.py" \
    --cert "$_tbnet_dir/server.pem" --key "$_tbnet_dir/server.key" --schema "$schema" \
    --accounts "$_TBNET_ROOT/tests/data/navstandin/accounts.json" \
    --taxpayers "$_TBNET_ROOT/tests/data/navstandin/taxpayers" --port-file "$_tbnet_dir/navstandin.port" || return 1
  if ! _tbnet_wait_for smtp "$_tbnet_dir/smtp.ports" || ! _tbnet_wait_for navstandin "$_tbnet_dir/navstandin.port"; then
    _tbnet_stop_all "$_tbnet_dir"
    return 1
  fi
  local ports plain ssl starttls nav
  ports=$(cat "$_tbnet_dir/smtp.ports")
  read -r plain ssl starttls < <("$_TBNET_PY" -c 'import json,sys; p=json.loads(sys.argv[1]); print(p["plain"], p["smtps"], p["starttls"])' "$ports")
  nav=$(cat "$_tbnet_dir/navstandin.port")
  local v
  for v in TB_NETSERVERS_DIR="$_tbnet_dir" TB_TEST_CA="$_tbnet_dir/ca.pem" TB_SMTP_HOST=127.0.0.1 \
           TB_SMTP_PLAIN_PORT="$plain" TB_SMTP_SSL_PORT="$ssl" TB_SMTP_STARTTLS_PORT="$starttls" \
           TB_SMTP_USER="$user" TB_SMTP_PASSWORD="$password" TB_SMTP_REJECTED="$rejected" \
           TB_SMTP_MAILDIR="$_tbnet_dir/mail" TB_NAVSTANDIN_URL="https://127.0.0.1:$nav/"; do
    printf 'export %s=%q\n' "${v%%=*}" "${v#*=}"
  done
  _tbnet_err "SMTP on 127.0.0.1:$plain (plain), :$ssl (TLS), :$starttls (STARTTLS); tax authority stand-in on https://127.0.0.1:$nav/"
}

netservers_stop() {
  if [ -n "${TB_NETSERVERS_DIR:-}" ]; then
    bash "$_TBNET_SCRIPT" stop || true
  fi
  unset TB_NETSERVERS_DIR TB_TEST_CA TB_SMTP_HOST TB_SMTP_PLAIN_PORT TB_SMTP_SSL_PORT TB_SMTP_STARTTLS_PORT \
        TB_SMTP_USER TB_SMTP_PASSWORD TB_SMTP_REJECTED TB_SMTP_MAILDIR TB_NAVSTANDIN_URL
  return 0
}

netservers_start() {
  if [ -n "${TB_NETSERVERS_DIR:-}" ]; then
    netservers_stop
  fi
  local out
  out=$(bash "$_TBNET_SCRIPT" _child-start) || return 1
  eval "$out"
}

if [ "${BASH_SOURCE[0]}" != "$0" ]; then
  case "${1:-}" in
    start) netservers_start ;;
    stop) netservers_stop ;;
    *) true ;;
  esac
else
  case "${1:-}" in
    _child-start) _tbnet_child_start ;;
    stop) _tbnet_stop_all "${TB_NETSERVERS_DIR:-}" ;;
    start) _tbnet_err "start must be sourced so that it can export: source $0 start"; exit 2 ;;
    *) echo "usage: source $0 start | $0 stop" >&2; exit 2 ;;
  esac
fi
