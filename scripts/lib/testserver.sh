# shellcheck shell=bash
# A private test server, written once for the single server (scripts/db, which scripts/test-env
# starts) and the nodes of the cluster (scripts/test-cluster): its options, its administrator and the
# pelmora.conf the tests read. Sourced; defines functions only.

# The server's options, one --name=value a line: its files in DIR (data, tmp, socket, pid, error log),
# its port, TLS with the certificates of CERTDIR (scripts/make-test-ca; none when empty), the default
# character set and the InnoDB buffer pool.
test_server_options() { # dir port certdir charset buffer-pool
  local d=$1
  printf '%s\n' --datadir="$d/data" --tmpdir="$d/tmp" --socket="$d/mysqld.sock" --port="$2" \
    --bind-address=127.0.0.1 --pid-file="$d/mysqld.pid" --log-error="$d/error.log" --skip-name-resolve \
    --character-set-server="$4" --innodb-log-file-size=16M --innodb-buffer-pool-size="$5" \
    --max-connections=300 --sql-mode=STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION
  if [ -n "$3" ]; then
    printf '%s\n' --ssl-ca="$3/ca.crt" --ssl-cert="$3/server.crt" --ssl-key="$3/server.key"
  fi
}

# The statements that make the tests' administrator (at 127.0.0.1, every right) with its password.
test_admin_sql() { # password
  printf "%s\n" "CREATE OR REPLACE USER 'pelmora_admin'@'127.0.0.1' IDENTIFIED BY '$1';" \
    "GRANT ALL PRIVILEGES ON *.* TO 'pelmora_admin'@'127.0.0.1' WITH GRANT OPTION;"
}

# The tests' pelmora.conf at FILE (only its owner reads it): the server at 127.0.0.1:PORT, TLS
# verified with CA, the test dealers' cipher, the administrator's password, the association
# password's part when given, and the server's socket.
write_test_conf() { # file port ca admin-password socket [gov-pass]
  umask 077
  {
    cat <<CONF
[server]
host = 127.0.0.1
port = $2
central_password = central-test-pw
association_suffix = s9Q
connect_timeout = 5
tls = verify
ca_file = $3

[cipher]
key = Zemvo&!
prefix = Tq
suffix = z

[test]
admin_user = pelmora_admin
admin_password = $4
CONF
    if [ -n "${6:-}" ]; then
      echo "gov_pass = $6"
    fi
    echo "socket = $5"
  } >"$1"
}
