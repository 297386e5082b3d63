# shellcheck shell=bash
# What scripts/setup-server says of a MariaDB Galera cluster. Sourced; the caller defines db_client
# (the mariadb client as an administrator, its arguments passed on: a later --host and --port reach
# another node with the same account).

# Each node of the cluster is asked for the settings the program relies on. The program's two
# connections, and a connection made again, may sit on different nodes: with wsrep_sync_wait = 0 a
# read there can miss what the other just committed. Either every connection goes to one node (a
# proxy with the others as fail-over only) or every node waits for the cluster before a read
# (wsrep_sync_wait = 1). The set-up cannot see the proxy: with wsrep_sync_wait = 0 on every node
# (one writer) it says so in a note; a node at 0 beside others that wait is a warning. The nodes are
# those of wsrep_incoming_addresses, which a node may list short of the cluster (wsrep_cluster_size),
# and those of mysql.wsrep_cluster_members; a node of neither is named as not asked. Prints what it
# finds; never fails.
cluster_check() {
  local wsrep size addresses members address name host port settings sync binlog autoinc checked=0 no_wait=()
  wsrep=$(db_client -N -e "SELECT @@wsrep_on" 2>/dev/null) || return 0
  [ "$wsrep" = 1 ] || return 0
  size=$(db_client -N -e "SHOW GLOBAL STATUS LIKE 'wsrep_cluster_size'" | cut -f2)
  addresses=$(db_client -N -e "SHOW GLOBAL STATUS LIKE 'wsrep_incoming_addresses'" | cut -f2)
  echo "cluster: ${size:-?} nodes ($addresses)"
  # Name and address of every member, as this node knows them.
  members=$(db_client -N -e "SELECT node_name, node_incoming_address FROM mysql.wsrep_cluster_members
                              ORDER BY node_name" 2>/dev/null) || members=""
  local listed=() asked=() unnamed
  [ -z "$addresses" ] || IFS=, read -r -a listed <<<"$addresses"
  asked=("${listed[@]}")
  if [[ "$size" =~ ^[0-9]+$ ]] && [ "${#listed[@]}" -lt "$size" ]; then
    echo "warning: wsrep_incoming_addresses names ${#listed[@]} of the $size nodes of the cluster"
    while IFS=$'\t' read -r name address; do
      [ -n "$name" ] || continue
      [[ ",$addresses," == *",$address,"* ]] && continue
      if [[ "$address" =~ :[0-9]+$ ]]; then
        echo "  node $name ($address): not in the list; asked at the address mysql.wsrep_cluster_members gives"
        asked+=("$address")
      else
        echo "  node $name: not in the list, and no address to ask it at"
      fi
    done <<<"$members"
    unnamed=$(( size - ${#asked[@]} ))
    [ "$unnamed" -le 0 ] ||
      echo "warning: $unnamed node(s) of the cluster could not be asked: check wsrep_sync_wait," \
        "binlog_format and innodb_autoinc_lock_mode there by hand"
  fi
  local query="SELECT @@wsrep_sync_wait, @@binlog_format, @@innodb_autoinc_lock_mode"
  for address in "${asked[@]}"; do
    host=${address%:*}; port=${address##*:}
    if ! [[ "$port" =~ ^[0-9]+$ ]]; then
      # A node that does not know its own address (wsrep_node_incoming_address AUTO): only the node
      # of this connection can be asked.
      address="of this connection"
      settings=$(db_client -N -e "$query")
      echo "note: the cluster does not name its nodes' addresses (wsrep_node_incoming_address): checked one node"
    else
      settings=$(db_client --protocol=TCP --host="$host" --port="$port" -N -e "$query" 2>/dev/null) || settings=""
    fi
    [ -n "$settings" ] || {
      echo "warning: cluster node $address: cannot log in to check its settings (check wsrep_sync_wait there)"
      continue
    }
    read -r sync binlog autoinc <<<"$settings"
    checked=$(( checked + 1 ))
    [ $(( sync & 1 )) != 0 ] || no_wait+=("$address:$sync")
    [ "$binlog" = ROW ] || echo "warning: cluster node $address: binlog_format = $binlog (the cluster needs ROW)"
    [ "$autoinc" = 2 ] || echo "warning: cluster node $address: innodb_autoinc_lock_mode = $autoinc (the cluster needs 2)"
    if [ "$address" = "of this connection" ]; then break; fi
  done
  if [ "${#no_wait[@]}" -gt 0 ] && [ "${#no_wait[@]}" = "$checked" ]; then
    echo "note: wsrep_sync_wait = 0 on every node: right with one writer (every connection through the proxy" \
      "to one node, the others as backup); with connections on more than one node at once set" \
      "wsrep_sync_wait = 1 on every node (docs/operator.md: A replicated server)"
  else
    for address in "${no_wait[@]}"; do
      echo "warning: cluster node ${address%:*}: wsrep_sync_wait = ${address##*:} while other nodes wait: a read" \
        "there can miss a commit made through another node a moment before. Set the same on every node:" \
        "wsrep_sync_wait = 1, or 0 with one writer (docs/operator.md: A replicated server)"
    done
  fi
  return 0
}
