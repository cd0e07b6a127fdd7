#!/usr/bin/env bash
# Debian's Apache with mod_dav serving a temporary WebDAV folder on
# 127.0.0.1, behind Basic authentication from a password file, with the
# headers a browser page on another origin needs: the sync tests' server
# (tests/control/sync/ApacheDav.h and scripts/web-test.mjs both start it
# here, so they test one configuration, the one docs/sync.md describes).
#
#   scripts/dav-server.sh DIR PORT USER [ORIGIN] < PASSWORD
#
# Writes DIR/httpd.conf and DIR/passwd, serves DIR/www/sync/ as
# http://127.0.0.1:PORT/sync/ and returns once Apache answers (its pid in
# DIR/httpd.pid; stop it with kill). ORIGIN is the page's origin the
# server allows ("*" when not given). As root its workers run as www-data,
# which then owns the folder.
set -euo pipefail
dir="${1:?usage: dav-server.sh DIR PORT USER [ORIGIN] < PASSWORD}"
port="${2:?usage: dav-server.sh DIR PORT USER [ORIGIN] < PASSWORD}"
user="${3:?usage: dav-server.sh DIR PORT USER [ORIGIN] < PASSWORD}"
origin="${4:-*}"
dir="$(cd "$dir" && pwd)"

chmod 755 "$dir"
mkdir -p "$dir/www/sync" "$dir/lock"
# The password comes on standard input, never on a command line.
htpasswd -ic "$dir/passwd" "$user" >/dev/null 2>&1
chmod 644 "$dir/passwd"
run_as=""
if [ "$(id -u)" = 0 ]; then
  chown www-data:www-data "$dir/www" "$dir/www/sync" "$dir/lock"
  run_as=$'User www-data\nGroup www-data'
fi
credentials=""
[ "$origin" != "*" ] && credentials='  Header always set Access-Control-Allow-Credentials "true"'

cat >"$dir/httpd.conf" <<CONF
ServerRoot /usr/lib/apache2
LoadModule mpm_event_module modules/mod_mpm_event.so
LoadModule authz_core_module modules/mod_authz_core.so
LoadModule authz_user_module modules/mod_authz_user.so
LoadModule authn_core_module modules/mod_authn_core.so
LoadModule authn_file_module modules/mod_authn_file.so
LoadModule auth_basic_module modules/mod_auth_basic.so
LoadModule dav_module modules/mod_dav.so
LoadModule dav_fs_module modules/mod_dav_fs.so
LoadModule headers_module modules/mod_headers.so
$run_as
Listen 127.0.0.1:$port
ServerName 127.0.0.1
PidFile $dir/httpd.pid
ErrorLog $dir/error.log
LogFormat "%h %u %r %>s" plain
CustomLog $dir/access.log plain
DefaultRuntimeDir $dir
Mutex file:$dir default
DavLockDB $dir/lock/davlock
DocumentRoot $dir/www
StartServers 1
ThreadsPerChild 8
MaxRequestWorkers 8
ServerLimit 1
<Directory $dir/www>
  Dav On
  AuthType Basic
  AuthName "sync"
  AuthUserFile $dir/passwd
  Require valid-user
  Header always set Access-Control-Allow-Origin "$origin"
$credentials
  Header always set Access-Control-Allow-Headers "Authorization, Depth, Destination, Overwrite, If, Content-Type"
  Header always set Access-Control-Allow-Methods "GET, HEAD, PUT, DELETE, COPY, MOVE, MKCOL, PROPFIND, OPTIONS"
  Header always set Access-Control-Expose-Headers "ETag"
  # The browser's preflight carries no password: let it through.
  <Limit OPTIONS>
    Require all granted
  </Limit>
</Directory>
CONF

/usr/sbin/apache2 -f "$dir/httpd.conf" -k start 2>>"$dir/start.log" || {
  echo "dav-server.sh: Apache did not start: $(cat "$dir/start.log")" >&2
  exit 1
}
for _ in $(seq 200); do
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then exit 0; fi
  sleep 0.01
done
echo "dav-server.sh: Apache does not answer: $(cat "$dir/error.log")" >&2
exit 1
