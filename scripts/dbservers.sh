#!/usr/bin/env bash
# Throw-away PostgreSQL, MariaDB and Firebird servers for the tests: fresh data folders under one
# temporary folder, listening on 127.0.0.1 only, on free ports, with random passwords.
#
#   source scripts/dbservers.sh start   # starts all three, exports the TB_* variables
#   dbservers_stop                      # (after sourcing) stops them, removes their folders
#   scripts/dbservers.sh stop           # same, from a child process that inherited TB_*
#
# Exports TB_PSQL_{HOST,PORT,USER,PASSWORD,DB}, TB_MYSQL_{HOST,PORT,USER,PASSWORD},
# TB_FB_{HOST,PORT,USER,PASSWORD,DIR} and TB_DBSERVERS_DIR (the folder that stop removes).
# Run as root, each server runs as the user its package created (postgres, mysql, firebird);
# run as anyone else, they run as that user.  TB_DBSERVERS_TIMEOUT (default 60) bounds, in
# seconds, how long each server may take to accept connections.

# The work is done by a separate bash process so that the shell that sources this file keeps
# its options (set -e/-u), traps and working folder untouched; only the exports come back.

_tbdb_err() { printf 'dbservers: %s\n' "$*" >&2; }

_tbdb_label() {
  case "$1" in
    pg) echo PostgreSQL ;;
    my) echo MariaDB ;;
    fb) echo Firebird ;;
  esac
}

# True if any TCP socket (v4 or v6, any state) uses local port $1.
_tbdb_port_used() {
  local hex
  printf -v hex ':%04X' "$1"
  awk -v p="$hex" 'FNR > 1 && substr($2, length($2) - 4) == p { found = 1 } END { exit !found }' \
    /proc/net/tcp /proc/net/tcp6 2>/dev/null
}

# Prints a free port in [$1, $1 + 5000); the three servers get disjoint ranges below the
# ephemeral range so they never pick each other's port or a client socket's.
_tbdb_free_port() {
  local p
  for _ in $(seq 200); do
    p=$(( $1 + RANDOM % 5000 ))
    _tbdb_port_used "$p" || { echo "$p"; return 0; }
  done
  return 1
}

_tbdb_random_password() {
  od -An -tx1 -N16 /dev/urandom | tr -d ' \n'
}

# Process start time, to tell our process from a later one that got the same pid.
_tbdb_starttime() {
  local s
  read -r s 2>/dev/null <"/proc/$1/stat" || return 1
  s=${s##*) }
  # shellcheck disable=SC2086
  set -- $s
  echo "${20}"
}

# True while process $1 exists and is not a zombie.
_tbdb_alive() {
  local s
  read -r s 2>/dev/null <"/proc/$1/stat" || return 1
  s=${s##*) }
  [ "${s%% *}" != Z ]
}

# Runs "$@" as user $1 (unless we are not root), as leader of a new session so that stop can kill
# its whole process group, detached from our stdio, logging to $_tbdb_dir/<name>.log.
# Records "pid starttime" in <name>.pid.
_tbdb_launch() {
  local name=$1 user=$2; shift 2
  local log="$_tbdb_dir/$name.log" pidfile="$_tbdb_dir/$name.pid"
  local -a asuser=()
  [ "$(id -u)" -eq 0 ] && asuser=(setpriv "--reuid=$user" "--regid=$user" --init-groups --)
  (
    cd "$_tbdb_dir" || exit 1
    setsid "${asuser[@]}" "$@" >>"$log" 2>&1 </dev/null &
    echo "$!" >"$pidfile.tmp"
  ) || return 1
  local pid
  pid=$(cat "$pidfile.tmp") || return 1
  echo "$pid $(_tbdb_starttime "$pid")" >"$pidfile"
  rm -f "$pidfile.tmp"
}

_tbdb_pid() { local p; read -r p _ 2>/dev/null <"$_tbdb_dir/$1.pid" && echo "$p"; }

# Waits until "$2..." succeeds (ready: 0) or server $1 exits (1) or the time runs out (2).
_tbdb_wait_ready() {
  local name=$1; shift
  local pid deadline=$(( SECONDS + _tbdb_timeout ))
  pid=$(_tbdb_pid "$name") || return 1
  while [ $SECONDS -lt $deadline ]; do
    "$@" >/dev/null 2>&1 && return 0
    _tbdb_alive "$pid" || return 1
    sleep 0.1
  done
  return 2
}

_tbdb_show_log() {
  _tbdb_err "last lines of $1.log:"
  tail -n 25 "$_tbdb_dir/$1.log" >&2 2>/dev/null
  # Firebird writes its own log to a fixed place, shared with a system-wide server.
  if [[ $1 == fb* ]] && [ -r /var/log/firebird/firebird3.0.log ]; then
    _tbdb_err "last lines of /var/log/firebird/firebird3.0.log:"
    tail -n 10 /var/log/firebird/firebird3.0.log >&2
  fi
}

# SIGKILLs processes "$@" with all their descendants (PostgreSQL's backends have sessions of
# their own, and an interrupted start leaves helpers such as mariadb-install-db running).
_tbdb_kill_tree() {
  local -a todo=("$@") all=()
  local -A kids=()
  local f s p
  for f in /proc/[0-9]*/stat; do
    read -r s 2>/dev/null <"$f" || continue
    s=${s##*) }
    p=${f#/proc/}
    s=${s#* }
    kids[${s%% *}]+=" ${p%/stat}"
  done
  while [ ${#todo[@]} -gt 0 ]; do
    p=${todo[0]}
    todo=("${todo[@]:1}")
    all+=("$p")
    # shellcheck disable=SC2206
    todo+=(${kids[$p]:-})
  done
  [ ${#all[@]} -gt 0 ] && kill -KILL "${all[@]}" 2>/dev/null
  return 0
}

# Stops server $1: signal $2 to its main process, up to 15 s for it to finish, then SIGKILL.
_tbdb_stop_one() {
  local name=$1 sig=$2 pid start
  read -r pid start 2>/dev/null <"$_tbdb_dir/$name.pid" || return 0
  rm -f "$_tbdb_dir/$name.pid"
  [ -n "$pid" ] && [ "$(_tbdb_starttime "$pid")" = "$start" ] || return 0
  kill "-$sig" "$pid" 2>/dev/null
  for _ in $(seq 150); do
    _tbdb_alive "$pid" || return 0
    sleep 0.1
  done
  _tbdb_err "$(_tbdb_label "$name") (pid $pid) did not stop in time, killed"
  _tbdb_kill_tree "$pid"
  kill -KILL -- "-$pid" 2>/dev/null
  for _ in $(seq 50); do
    _tbdb_alive "$pid" || return 0
    sleep 0.1
  done
  return 0
}

# Launches a server with up to three ports in turn: a port found free can still be taken by
# someone else before the server binds it.  $1 name, $2 first port of its range, $3 a function
# that launches it on port $port, $4... the readiness probe (may use $port).
_tbdb_run_server() {
  local name=$1 base=$2 launcher=$3; shift 3
  local rc label
  label=$(_tbdb_label "$name")
  for _ in 1 2 3; do
    port=$(_tbdb_free_port "$base") || { _tbdb_err "$label: no free port found"; return 1; }
    "$launcher" || { _tbdb_err "$label: could not launch"; return 1; }
    _tbdb_wait_ready "$name" "$@"
    rc=$?
    if [ $rc -eq 0 ]; then
      echo "$port" >"$_tbdb_dir/$name.port"
      return 0
    fi
    if [ $rc -eq 2 ]; then
      _tbdb_err "$label: not accepting connections on 127.0.0.1:$port after ${_tbdb_timeout}s"
      _tbdb_show_log "$name"
      return 1
    fi
    _tbdb_stop_one "$name" KILL
  done
  _tbdb_err "$label: server exited during start-up (3 tries)"
  _tbdb_show_log "$name"
  return 1
}

# ---- PostgreSQL ---------------------------------------------------------------------------

_tbdb_pg_bin() {
  local d found=
  for d in /usr/lib/postgresql/*/bin; do
    [ -x "$d/postgres" ] && found=$d
  done
  [ -n "$found" ] && echo "$found"
}

_tbdb_pg_launch() {
  _tbdb_launch pg postgres "$pgbin/postgres" -D "$_tbdb_dir/pg/data" \
    -c listen_addresses=127.0.0.1 -p "$port" -c "unix_socket_directories=$_tbdb_dir/pg" \
    -c fsync=off -c synchronous_commit=off -c full_page_writes=off
}

_tbdb_pg_ready() {
  "$pgbin/pg_isready" -q -h 127.0.0.1 -p "$port" -d "$TB_PSQL_DB" -t 1
}

_tbdb_start_pg() {
  local pgbin port pwfile
  pgbin=$(_tbdb_pg_bin) || { _tbdb_err "PostgreSQL server not installed (package postgresql)"; return 1; }
  mkdir -m 700 "$_tbdb_dir/pg" || return 1
  pwfile="$_tbdb_dir/pg/pw"
  (umask 077; printf '%s\n' "$TB_PSQL_PASSWORD" >"$pwfile") || return 1
  [ "$(id -u)" -eq 0 ] && chown -R postgres: "$_tbdb_dir/pg"
  local -a asuser=()
  [ "$(id -u)" -eq 0 ] && asuser=(setpriv --reuid=postgres --regid=postgres --init-groups --)
  if ! "${asuser[@]}" "$pgbin/initdb" -D "$_tbdb_dir/pg/data" -U "$TB_PSQL_USER" \
        --pwfile="$pwfile" --auth=scram-sha-256 -E UTF8 --locale=C.UTF-8 --no-sync \
        >"$_tbdb_dir/pg-init.log" 2>&1 </dev/null; then
    rm -f "$pwfile"
    _tbdb_err "PostgreSQL: initdb failed"
    _tbdb_show_log pg-init
    return 1
  fi
  rm -f "$pwfile"
  _tbdb_run_server pg 15000 _tbdb_pg_launch _tbdb_pg_ready
}

# ---- MariaDB ------------------------------------------------------------------------------

_tbdb_my_launch() {
  local d="$_tbdb_dir/my"
  _tbdb_launch my mysql "$mysqld" --no-defaults --datadir="$d/data" --tmpdir="$d/tmp" \
    --port="$port" --bind-address=127.0.0.1 --socket="$d/mysqld.sock" --pid-file="$d/mysqld.pid" \
    --skip-name-resolve --skip-log-bin --init-file="$d/init.sql" \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
    --innodb-buffer-pool-size=64M --innodb-flush-log-at-trx-commit=2
}

_tbdb_my_ready() {
  mariadb --defaults-file="$_tbdb_dir/my-client.cnf" --protocol=tcp -h 127.0.0.1 -P "$port" \
    --connect-timeout=2 -e 'SELECT 1'
}

_tbdb_start_my() {
  local d="$_tbdb_dir/my" mysqld port u
  u=$(id -un) || return 1
  mysqld=$(command -v mariadbd || command -v mysqld || ls /usr/sbin/mariadbd 2>/dev/null) \
    || { _tbdb_err "MariaDB server not installed (package mariadb-server)"; return 1; }
  mkdir -m 700 "$d" "$d/data" "$d/tmp" || return 1
  # The init file runs at every server start (also on a retry with another port).
  (umask 077
   printf "CREATE OR REPLACE USER '%s'@'127.0.0.1' IDENTIFIED BY '%s';\n" "$TB_MYSQL_USER" "$TB_MYSQL_PASSWORD"
   printf "GRANT ALL PRIVILEGES ON *.* TO '%s'@'127.0.0.1' WITH GRANT OPTION;\n" "$TB_MYSQL_USER"
  ) >"$d/init.sql" || return 1
  (umask 077; printf '[client]\nuser=%s\npassword=%s\n' "$TB_MYSQL_USER" "$TB_MYSQL_PASSWORD") \
    >"$_tbdb_dir/my-client.cnf" || return 1
  [ "$(id -u)" -eq 0 ] && { u=mysql; chown -R mysql: "$d"; }
  local -a asuser=()
  [ "$(id -u)" -eq 0 ] && asuser=(setpriv --reuid=mysql --regid=mysql --init-groups --)
  if ! "${asuser[@]}" mariadb-install-db --no-defaults --datadir="$d/data" --tmpdir="$d/tmp" \
        --auth-root-authentication-method=socket --skip-test-db --user="$u" \
        >"$_tbdb_dir/my-init.log" 2>&1 </dev/null; then
    _tbdb_err "MariaDB: mariadb-install-db failed"
    _tbdb_show_log my-init
    return 1
  fi
  _tbdb_run_server my 20000 _tbdb_my_launch _tbdb_my_ready
  local rc=$?
  rm -f "$d/init.sql" "$_tbdb_dir/my-client.cnf"
  return $rc
}

# ---- Firebird -----------------------------------------------------------------------------
# The server reads firebird.conf from $FIREBIRD, so it gets a private copy of the configuration
# (port, bind address, its own security database) with the package's other files linked in.
# FIREBIRD_LOCK keeps its lock files away from a system-wide Firebird.

_tbdb_fb_lib() {
  local d
  for d in /usr/lib/*/firebird/3.0 /usr/lib/firebird/3.0; do
    [ -e "$d/firebird.msg" ] && { echo "$d"; return 0; }
  done
  return 1
}

_tbdb_fb_env() {
  env FIREBIRD="$_tbdb_dir/fb/root" FIREBIRD_LOCK="$_tbdb_dir/fb/lock" "$@"
}

_tbdb_fb_launch() {
  sed -i "s/^RemoteServicePort = .*/RemoteServicePort = $port/" "$_tbdb_dir/fb/root/firebird.conf" \
    || return 1
  _tbdb_launch fb firebird env FIREBIRD="$_tbdb_dir/fb/root" FIREBIRD_LOCK="$_tbdb_dir/fb/lock" \
    "$fbserver"
}

_tbdb_fb_ready() {
  ISC_USER="$TB_FB_USER" ISC_PASSWORD="$TB_FB_PASSWORD" \
    fbsvcmgr "127.0.0.1/$port:service_mgr" info_server_version
}

_tbdb_start_fb() {
  local d="$_tbdb_dir/fb" lib fbserver port f
  fbserver=/usr/sbin/firebird
  if ! [ -x "$fbserver" ] || ! lib=$(_tbdb_fb_lib); then
    _tbdb_err "Firebird server not installed (package firebird3.0-server)"
    return 1
  fi
  if ! command -v isql-fb >/dev/null || ! command -v fbsvcmgr >/dev/null; then
    _tbdb_err "Firebird tools not installed (package firebird3.0-utils)"
    return 1
  fi
  mkdir -m 700 "$d" "$d/root" "$d/lock" "$d/tmp" "$TB_FB_DIR" || return 1
  for f in "$lib"/*; do
    case "$f" in
      *.conf) cp -L "$f" "$d/root/" ;;
      *) ln -s "$f" "$d/root/" ;;
    esac
  done || return 1
  printf 'security.db = %s\n{\n\tRemoteAccess = false\n}\n' "$d/security3.fdb" \
    >"$d/root/databases.conf" || return 1
  cat >>"$d/root/firebird.conf" <<EOF || return 1

# Test server
RemoteServicePort = 0
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $d/security3.fdb
DatabaseAccess = Restrict $TB_FB_DIR
TempDirectories = $d/tmp
ServerMode = Super
WireCrypt = Enabled
AuthServer = Srp256, Srp
UserManager = Srp
EOF
  local -a asuser=()
  [ "$(id -u)" -eq 0 ] && { chown -R firebird: "$d"; asuser=(setpriv --reuid=firebird --regid=firebird --init-groups --); }
  # A fresh security database, opened directly (embedded) to set the SYSDBA password; the
  # statement goes in through stdin so the password never shows in a command line.
  if ! { printf "CREATE DATABASE '%s';\n" "$d/security3.fdb" | _tbdb_fb_env "${asuser[@]}" isql-fb -q -b \
         && printf "CREATE OR ALTER USER %s PASSWORD '%s' USING PLUGIN Srp;\nCOMMIT;\n" \
              "$TB_FB_USER" "$TB_FB_PASSWORD" \
            | _tbdb_fb_env "${asuser[@]}" isql-fb -q -b -user "$TB_FB_USER" "$d/security3.fdb"; } \
       >"$_tbdb_dir/fb-init.log" 2>&1 </dev/null; then
    _tbdb_err "Firebird: could not create the security database"
    _tbdb_show_log fb-init
    return 1
  fi
  _tbdb_run_server fb 25000 _tbdb_fb_launch _tbdb_fb_ready
}

# ---- start / stop (in the child process) --------------------------------------------------

_tbdb_stop_all() {
  _tbdb_dir=$1
  [ -n "$_tbdb_dir" ] && [ -d "$_tbdb_dir" ] || return 0
  # Only ever remove a folder this script made.
  [ -f "$_tbdb_dir/.tb-dbservers" ] || { _tbdb_err "$_tbdb_dir is not a dbservers folder, left alone"; return 1; }
  _tbdb_stop_one pg INT &
  _tbdb_stop_one my TERM &
  _tbdb_stop_one fb TERM &
  wait 2>/dev/null
  rm -rf "$_tbdb_dir"
}

_tbdb_child_start() {
  set -uo pipefail
  # Seconds each server may take to accept connections.
  _tbdb_timeout=${TB_DBSERVERS_TIMEOUT:-60}
  _tbdb_dir=$(mktemp -d -t tb-dbservers.XXXXXX) || { _tbdb_err "mktemp failed"; return 1; }
  # The servers run as other users and must reach their folders inside.
  chmod 711 "$_tbdb_dir" && touch "$_tbdb_dir/.tb-dbservers" || return 1
  # shellcheck disable=SC2046
  trap '{ _tbdb_kill_tree $(jobs -p); wait; } 2>/dev/null; _tbdb_stop_all "$_tbdb_dir"; exit 1' INT TERM HUP

  export TB_PSQL_USER=postgres TB_PSQL_DB=postgres TB_MYSQL_USER=root TB_FB_USER=SYSDBA
  export TB_FB_DIR="$_tbdb_dir/fb/db"
  TB_PSQL_PASSWORD=$(_tbdb_random_password) && TB_MYSQL_PASSWORD=$(_tbdb_random_password) \
    && TB_FB_PASSWORD=$(_tbdb_random_password) || return 1
  export TB_PSQL_PASSWORD TB_MYSQL_PASSWORD TB_FB_PASSWORD

  local t0=$SECONDS p_pg p_my p_fb ok=1
  _tbdb_start_pg & p_pg=$!
  _tbdb_start_my & p_my=$!
  _tbdb_start_fb & p_fb=$!
  wait "$p_pg" 2>/dev/null || ok=0
  wait "$p_my" 2>/dev/null || ok=0
  wait "$p_fb" 2>/dev/null || ok=0
  if [ $ok -eq 0 ]; then
    _tbdb_stop_all "$_tbdb_dir"
    return 1
  fi
  local v
  for v in TB_DBSERVERS_DIR="$_tbdb_dir" \
           TB_PSQL_HOST=127.0.0.1 TB_PSQL_PORT="$(cat "$_tbdb_dir/pg.port")" \
           TB_PSQL_USER="$TB_PSQL_USER" TB_PSQL_PASSWORD="$TB_PSQL_PASSWORD" TB_PSQL_DB="$TB_PSQL_DB" \
           TB_MYSQL_HOST=127.0.0.1 TB_MYSQL_PORT="$(cat "$_tbdb_dir/my.port")" \
           TB_MYSQL_USER="$TB_MYSQL_USER" TB_MYSQL_PASSWORD="$TB_MYSQL_PASSWORD" \
           TB_FB_HOST=127.0.0.1 TB_FB_PORT="$(cat "$_tbdb_dir/fb.port")" \
           TB_FB_USER="$TB_FB_USER" TB_FB_PASSWORD="$TB_FB_PASSWORD" TB_FB_DIR="$TB_FB_DIR"; do
    printf 'export %s=%q\n' "${v%%=*}" "${v#*=}"
  done
  _tbdb_err "PostgreSQL on 127.0.0.1:$(cat "$_tbdb_dir/pg.port"), MariaDB on 127.0.0.1:$(cat "$_tbdb_dir/my.port"), Firebird on 127.0.0.1:$(cat "$_tbdb_dir/fb.port"); started in $(( SECONDS - t0 ))s, data in $_tbdb_dir"
}

# ---- functions for the shell that sources this file ---------------------------------------

_TBDB_SCRIPT=$(readlink -f "${BASH_SOURCE[0]}")

dbservers_stop() {
  if [ -n "${TB_DBSERVERS_DIR:-}" ]; then
    bash "$_TBDB_SCRIPT" stop || true
  fi
  unset TB_DBSERVERS_DIR TB_PSQL_HOST TB_PSQL_PORT TB_PSQL_USER TB_PSQL_PASSWORD TB_PSQL_DB \
        TB_MYSQL_HOST TB_MYSQL_PORT TB_MYSQL_USER TB_MYSQL_PASSWORD \
        TB_FB_HOST TB_FB_PORT TB_FB_USER TB_FB_PASSWORD TB_FB_DIR
  return 0
}

dbservers_start() {
  # A second start replaces the servers of the first one.
  if [ -n "${TB_DBSERVERS_DIR:-}" ]; then
    dbservers_stop
  fi
  local out
  out=$(bash "$_TBDB_SCRIPT" _child-start) || return 1
  eval "$out"
}

if [ "${BASH_SOURCE[0]}" != "$0" ]; then
  # Sourced: without "start"/"stop" only the functions are defined.
  case "${1:-}" in
    start) dbservers_start ;;
    stop) dbservers_stop ;;
    *) true ;;
  esac
else
  case "${1:-}" in
    _child-start) _tbdb_child_start ;;
    stop) _tbdb_stop_all "${TB_DBSERVERS_DIR:-}" ;;
    start) _tbdb_err "start must be sourced so that it can export: source $0 start"; exit 2 ;;
    *) echo "usage: source $0 start | $0 stop" >&2; exit 2 ;;
  esac
fi
