# shellcheck shell=bash
# Databases, schema load and accounts of a Pelmora server, shared by scripts/db (the private servers
# of the tests and the demo) and scripts/setup-server (a server an operator administers).
# Sourced. The caller defines db_client (the mariadb client as an administrator, its arguments
# passed on) and sets schema_dir (the db/ folder to load).

schema_charset=utf8mb4
schema_collation=utf8mb4_general_ci
schema_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=cluster-check.sh
. "$schema_lib/cluster-check.sh"

sql_quote() { printf "'%s'" "$(printf '%s' "$1" | sed "s/\\\\/\\\\\\\\/g; s/'/''/g")"; }

# Association list: "GovID database [GovNo City ShortName Name...]", # for comments.
schema_list() { awk '!/^[ \t]*#/ && NF >= 2' "$1"; }

# Rights: what the program's own statements need, one line each (rights, object, reason).
# The procedures run with their definer's rights: an account needs EXECUTE on a procedure, not
# rights on what it writes. {db} is the association's database. A window that writes a table
# itself adds its line here.
schema_central_rights=$(cat <<'RIGHTS'
SELECT QUORVEN.* associations, versions, dealer and employee registry, codes, catalogue, listings: read only (but the procedures' own tables)
SELECT CarCheck.* inspection records and valuations: entry, valuation, ledger (written by the association accounts through the procedures; but the procedures' own tables)
RIGHTS
)
schema_association_rights=$(cat <<'RIGHTS'
SELECT {db}.* the windows read their association's tables and views (but the procedures' own tables)
SELECT QUORVEN.* the windows read the central catalogue through the schema name (but the procedures' own tables)
INSERT {db}.TBL_JH_DocReadCheck read mark of a notice (notices window)
UPDATE(Status,LastLogTime) {db}.TBL_JH_LogInCom log-out row when the main window closes
INSERT {db}.TBL_JH_SEvent_Log usage log rows the windows write
INSERT {db}.TBL_JH_WonbuRec log of every detailed register lookup (detailed lookup window)
INSERT {db}.TBL_JH_WonbuRecSe log of every simple register lookup answered (simple lookup window)
RIGHTS
)

# Tables only the procedures read and write, which no window reads, one line each (object, reason):
# a right to read the whole database leaves them out, so that no account can hold their rows with a
# locking read (SELECT ... FOR UPDATE) and make every dealer's calls wait.
schema_procedure_tables=$(cat <<'TABLES'
{db}.TBL_JH_PlateLock lock rows of the plates: every intake of the association takes one
{db}.TBL_JH_NumberSeq the dealers' counters: every receipt, sale, return, point booking and record number takes one
{db}.TBL_JH_ConNoIssue the dealers' contract-number ranges, checked by SP_JH_ConNoCheck
{db}.TBL_JH_AccMisu fee rows, read through the view V_AccMisu
QUORVEN.TBL_SchemaLoad the set-up's record of what it loaded
CarCheck.TBL_CarCheck_Gov the associations' databases, by which the inspection procedures know their caller
TABLES
)

# GRANT SELECT statements of account on every table and view of schema but the procedures' own.
schema_select_grants() { # schema account database
  local left
  left=$(awk -v db="$3" -v schema="$1" '{ sub(/\{db\}/, db, $1); n = split($1, p, "."); if (p[1] == schema) printf "\x27%s\x27,", p[2] }' \
    <<<"$schema_procedure_tables")
  if [ -z "$left" ]; then echo "GRANT SELECT ON $1.* TO $2;"; return; fi
  local account=${2//\'/\'\'}
  db_client -N -e "SELECT CONCAT('GRANT SELECT ON \`', TABLE_SCHEMA, '\`.\`', TABLE_NAME, '\` TO $account;')
                     FROM information_schema.TABLES WHERE TABLE_SCHEMA = '$1' AND TABLE_NAME NOT IN (${left%,})
                    ORDER BY TABLE_NAME"
}

# GRANT statements of the rights of account ('user'@'host') on an association database (or QUORVEN
# for the central account).
schema_grants() { # central|association account database
  local rights rights_lines object _
  if [ "$1" = central ]; then rights_lines=$schema_central_rights; else rights_lines=$schema_association_rights; fi
  while read -r rights object _; do
    [ -n "$rights" ] || continue
    object=${object//\{db\}/$3}
    if [ "$rights" = SELECT ] && [ "${object%.\*}" != "$object" ]; then
      schema_select_grants "${object%.\*}" "$2" "$3"
    else
      echo "GRANT $rights ON $object TO $2;"
    fi
  done <<<"$rights_lines"
  [ "$1" = central ] && return
  schema_execute_grants "$2" "$3"
}

# The routine comments of a schema whose routines are not granted to the association accounts: the
# inner steps ('inner'), which rely on the caller's transaction and checks, and, in an association
# database, the administration's own ('admin': point top-ups), which the association's
# administrator runs with an account of its own. Inspection records and valuations are written
# through the CarCheck procedures, which check the calling association and its dealer.
schema_ungranted_comments() { # schema
  if [ "$1" = CarCheck ]; then echo "'inner'"; else echo "'inner', 'admin'"; fi
}

# GRANT EXECUTE statements of an association account ('user'@'host') on the business actions of its
# database and of CarCheck, or of one of the two (schema).
schema_execute_grants() { # account database [schema]
  local account=${1//\'/\'\'} only=""
  [ -z "${3:-}" ] || only=" AND ROUTINE_SCHEMA = '$3'"
  db_client -N -e "SELECT CONCAT('GRANT EXECUTE ON ', ROUTINE_TYPE, ' ', ROUTINE_SCHEMA, '.', ROUTINE_NAME,
                     ' TO $account;') FROM information_schema.ROUTINES
                    WHERE ((ROUTINE_SCHEMA = '$2' AND ROUTINE_COMMENT NOT IN ($(schema_ungranted_comments "$2")))
                       OR (ROUTINE_SCHEMA = 'CarCheck' AND ROUTINE_COMMENT NOT IN ($(schema_ungranted_comments CarCheck))))$only
                    ORDER BY ROUTINE_SCHEMA, ROUTINE_NAME"
}

# The rights of SHOW GRANTS lines as a set, one right per line ("UPDATE(col) ON object TO ..."), sorted:
# the server lists a grant's columns in no fixed order.
schema_grant_set() {
  python3 -c '
import re, sys
for line in sys.stdin:
    m = re.match(r"GRANT (.*?) ON (.*?) TO (`.*)$", line.strip())
    if not m:
        print(line.strip())
        continue
    rights, obj, rest = m.groups()
    for right in re.findall(r"[^,(]+(?:\([^)]*\))?", rights):
        name, _, cols = right.partition("(")
        for col in cols.rstrip(")").split(",") if cols else [""]:
            print(name.strip() + ("(" + col.strip() + ")" if col else ""), "ON", obj, "TO", rest)
' | sort -u
}

# The rights an account holds beyond those of the GRANT statements given: reads SHOW GRANTS lines on
# the standard input, the statements (schema_grants) in the file given, and prints one line per
# right beyond them, "right ON object<TAB>REVOKE statement" (a role granted: "role name<TAB>...").
schema_rights_beyond() { # statements-file account
  # shellcheck disable=SC2016 # a Python program: nothing in it is the shell's
  python3 -c '
import re, sys
def rights(text):
    for right in re.findall(r"[^,(]+(?:\([^)]*\))?", text):
        name, _, cols = right.partition("(")
        name = " ".join(name.split()).upper()
        for col in cols.rstrip(")").split(",") if cols else [""]:
            yield name, col.strip().strip("`")
def key(obj):  # routine names are the same in any case; the server lists them in small letters
    obj = obj.replace("`", "").replace("\x27", "").strip()
    return obj.lower() if obj.split()[0] in ("PROCEDURE", "FUNCTION") else obj
wanted = set()
for line in open(sys.argv[1]):
    m = re.match(r"GRANT (.*?) ON (.*?) TO ", line.strip())
    if m:
        for name, col in rights(m.group(1)):
            wanted.add((name, col, key(m.group(2))))
account = sys.argv[2]
for line in sys.stdin:
    line = line.strip()
    m = re.match(r"GRANT (.*?) ON (.*?) TO (`[^`]*`@`[^`]*`)( .*)?$", line)
    if not m:
        role = re.match(r"GRANT (`[^`]*`(?:@`[^`]*`)?) TO `", line)
        if role:
            print("role %s\tREVOKE %s FROM %s;" % (role.group(1), role.group(1), account))
        continue
    text, obj, _, rest = m.groups()
    for name, col in rights(text):
        if name == "USAGE" or (name, col, key(obj)) in wanted:
            continue
        right = name + (" (`%s`)" % col if col else "")
        print("%s ON %s\tREVOKE %s ON %s FROM %s;" % (right, obj, right, obj, account))
    if rest and "WITH GRANT OPTION" in rest:
        print("GRANT OPTION ON %s\tREVOKE GRANT OPTION ON %s FROM %s;" % (obj, obj, account))
' "$@"
}

# Default collation of a database; empty when it does not exist.
schema_db_collation() {
  db_client -N -e "SELECT DEFAULT_COLLATION_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '$1'"
}

# Text columns of a database in another character set than utf8mb4, and tables of another default
# collation: what a load cannot correct without converting data.
schema_foreign_text() {
  db_client -N -e "
    SELECT CONCAT(TABLE_NAME, '.', COLUMN_NAME, ': ', CHARACTER_SET_NAME) FROM information_schema.COLUMNS
     WHERE TABLE_SCHEMA = '$1' AND CHARACTER_SET_NAME IS NOT NULL AND CHARACTER_SET_NAME <> '$schema_charset'
    UNION ALL
    SELECT CONCAT(TABLE_NAME, ': table collation ', TABLE_COLLATION) FROM information_schema.TABLES
     WHERE TABLE_SCHEMA = '$1' AND TABLE_TYPE = 'BASE TABLE' AND TABLE_COLLATION <> '$schema_collation'"
}

# Everything of a loaded database that would store or compare text in another character set: its
# default, tables, text columns, routines (their parameters and variables take the database default
# when they are created), parameters and views. Prints one line per fault.
schema_check_charset() {
  schema_foreign_text "$1"
  db_client -N -e "
    SELECT CONCAT('database default ', DEFAULT_COLLATION_NAME) FROM information_schema.SCHEMATA
     WHERE SCHEMA_NAME = '$1' AND DEFAULT_COLLATION_NAME <> '$schema_collation'
    UNION ALL
    SELECT CONCAT(ROUTINE_NAME, ': routine made under ', DATABASE_COLLATION) FROM information_schema.ROUTINES
     WHERE ROUTINE_SCHEMA = '$1' AND (DATABASE_COLLATION <> '$schema_collation' OR CHARACTER_SET_CLIENT <> '$schema_charset')
    UNION ALL
    SELECT CONCAT(SPECIFIC_NAME, '.', IFNULL(PARAMETER_NAME, 'RETURNS'), ': ', CHARACTER_SET_NAME)
      FROM information_schema.PARAMETERS
     WHERE SPECIFIC_SCHEMA = '$1' AND CHARACTER_SET_NAME IS NOT NULL AND CHARACTER_SET_NAME <> '$schema_charset'
    UNION ALL
    SELECT CONCAT(TABLE_NAME, ': view made under ', CHARACTER_SET_CLIENT) FROM information_schema.VIEWS
     WHERE TABLE_SCHEMA = '$1' AND CHARACTER_SET_CLIENT <> '$schema_charset'
    UNION ALL
    SELECT CONCAT(TRIGGER_NAME, ': trigger made under ', DATABASE_COLLATION) FROM information_schema.TRIGGERS
     WHERE TRIGGER_SCHEMA = '$1' AND (DATABASE_COLLATION <> '$schema_collation' OR CHARACTER_SET_CLIENT <> '$schema_charset')"
}

# Base tables of a database without a primary key: a cluster replicates a row by its key (and one
# with wsrep_mode REQUIRED_PRIMARY_KEY refuses such a table). Prints the fault and exits when there
# is one.
schema_require_keys() { # database
  local missing
  missing=$(db_client -N -e "
    SELECT t.TABLE_NAME FROM information_schema.TABLES t
     WHERE t.TABLE_SCHEMA = '$1' AND t.TABLE_TYPE = 'BASE TABLE'
       AND NOT EXISTS (SELECT 1 FROM information_schema.TABLE_CONSTRAINTS c
                        WHERE c.TABLE_SCHEMA = t.TABLE_SCHEMA AND c.TABLE_NAME = t.TABLE_NAME
                          AND c.CONSTRAINT_TYPE = 'PRIMARY KEY')
     ORDER BY t.TABLE_NAME")
  [ -z "$missing" ] && return 0
  sed 's/^/  /; s/$/: no primary key/' <<<"$missing" >&2
  echo "database $1: every table needs a primary key" >&2
  exit 1
}

# Digest of the files of a db/ folder (names and contents), which says whether a database holds them.
# shellcheck disable=SC2154 # the caller sets schema_dir
schema_digest() { # folder
  (cd "$schema_dir/$1" && printf '%s\n' ./*.sql | sort | xargs cat -- && printf '%s\n' ./*.sql | sort) | sha256sum | cut -c1-64
}

# The digest recorded by the last load of a database ("" when none).
schema_loaded_digest() {
  db_client -N -e "SELECT Digest FROM QUORVEN.TBL_SchemaLoad WHERE Name = 'schema:$1'" 2>/dev/null || true
}

schema_record_digest() { # database digest
  db_client -e "INSERT INTO QUORVEN.TBL_SchemaLoad (Name, Digest, LoadedAt) VALUES ('schema:$1', '$2', NOW())
                ON DUPLICATE KEY UPDATE Digest = VALUES(Digest), LoadedAt = VALUES(LoadedAt)"
}

schema_create_database() {
  db_client -e "CREATE DATABASE \`$1\` CHARACTER SET $schema_charset COLLATE $schema_collation"
}

# Loads the files of a db/ folder into a database, in name order, in one session (each file ends in
# the ";" delimiter), passed through a filter command when one is given (one that keeps the line
# count). A failure names the file and its line.
# shellcheck disable=SC2154 # the caller sets schema_dir
schema_load_files() { # folder database [filter...]
  local files f err line n
  # shellcheck disable=SC2012 # db/ file names hold no blanks; ls fails on a folder without any, as before
  files=$(ls "$schema_dir/$1"/*.sql 2>/dev/null | sort)
  [ -n "$files" ] || return 0
  local filter=(cat)
  [ $# -le 2 ] || filter=("${@:3}")
  # shellcheck disable=SC2086
  err=$(set -o pipefail; for f in $files; do cat "$f"; echo; done | "${filter[@]}" | db_client --database="$2" 2>&1 >/dev/null) &&
    return 0
  line=$(sed -n 's/^ERROR [0-9]* ([0-9A-Z]*) at line \([0-9]*\).*/\1/p' <<<"$err" | head -1)
  for f in $files; do
    [ -n "$line" ] || break
    n=$(( $(wc -l <"$f") + 1 ))
    if [ "$line" -le "$n" ]; then echo "failed: $f, line $line, into $2" >&2; break; fi
    line=$(( line - n ))
  done
  echo "$err" >&2
  return 1
}

# Loads a db/ folder into a database that may hold its code already, replacing each routine, view
# and trigger in place: CREATE OR REPLACE keeps a routine's grants (DROP would drop them), so no
# routine is ever missing; a routine is granted to the accounts (each 'user'@'host') on the line it
# is made, so a new one has its grants before the next statement. Then the routines, views and
# triggers db/ no longer makes are dropped.
schema_replace_code() { # folder database [account...]
  local made accounts="" ungranted
  made=$(mktemp)
  ungranted=$(schema_ungranted_comments "$2")
  [ $# -le 2 ] || accounts=$(IFS=,; echo "${*:3}")
  schema_load_files "$1" "$2" python3 "$schema_lib/replace-code.py" "$2" "$made" "$ungranted" "$accounts" ||
    { rm -f "$made"; return 1; }
  db_client -N -e "
    SELECT CONCAT(ROUTINE_TYPE, ' ', ROUTINE_NAME) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = '$2'
    UNION ALL SELECT CONCAT('VIEW ', TABLE_NAME) FROM information_schema.VIEWS WHERE TABLE_SCHEMA = '$2'
    UNION ALL SELECT CONCAT('TRIGGER ', TRIGGER_NAME) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = '$2'" |
    sort | comm -23 - <(sort "$made") |
    while read -r kind name; do echo "DROP $kind IF EXISTS \`$2\`.\`$name\`;"; done | db_client
  rm -f "$made"
}

# One line per base table: "name<TAB>SHOW CREATE TABLE text".
schema_dump_tables() {
  local tables
  tables=$(db_client -N -e "SELECT CONCAT('SHOW CREATE TABLE \`$1\`.\`', TABLE_NAME, '\`;') FROM information_schema.TABLES
                             WHERE TABLE_SCHEMA = '$1' AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME")
  [ -z "$tables" ] || db_client -N -B -e "$tables"
}

# The views of a database as statements that make them again in another (CREATE OR REPLACE, the
# names of the one database's objects turned into the other's), one a line.
schema_dump_views() { # from-database to-database
  db_client -N -B -r -e "
    SELECT CONCAT('CREATE OR REPLACE ALGORITHM = ', ALGORITHM, ' SQL SECURITY ', SECURITY_TYPE, ' VIEW \`$2\`.\`',
                  TABLE_NAME, '\` AS ', REPLACE(VIEW_DEFINITION, '\`$1\`.', '\`$2\`.'),
                  IF(CHECK_OPTION = 'NONE', '', CONCAT(' WITH ', CHECK_OPTION, ' CHECK OPTION')), ';')
      FROM information_schema.VIEWS WHERE TABLE_SCHEMA = '$1' ORDER BY TABLE_NAME"
}

# Brings a database that holds data to the files of a db/ folder: the folder is loaded into a scratch
# database, the live tables are altered to its tables (added tables, columns and indexes, changed
# column definitions; nothing dropped), then the routines, views and triggers are replaced in place
# (schema_replace_code; the accounts are those to grant a new routine to). The views are then made
# as the scratch database has them: a view of "A.*" lists the columns the table had when the view was
# made, which in a fresh load are not those of a live table altered before the view is replaced.
schema_upgrade() { # folder database [account...]
  local scratch="pelmora_upgrade_$2" work status=0
  work=$(mktemp -d)
  db_client -e "DROP DATABASE IF EXISTS \`$scratch\`"
  schema_create_database "$scratch"
  schema_load_files "$1" "$scratch" || status=1
  if [ "$status" = 0 ]; then
    schema_dump_tables "$scratch" >"$work/new"
    schema_dump_tables "$2" >"$work/live"
    python3 "$schema_lib/table-upgrade.py" "$work/new" "$work/live" >"$work/alter.sql" 2>"$work/kept" || status=1
    schema_dump_views "$scratch" "$2" >"$work/views.sql" || status=1
  fi
  db_client -e "DROP DATABASE IF EXISTS \`$scratch\`"
  if [ "$status" = 0 ]; then
    sed "s|\$| (db/$1 does not make it)|; s|^|  |" "$work/kept"
    if [ -s "$work/alter.sql" ]; then
      # shellcheck disable=SC2016 # the backticks are the statement's own quotes
      grep -o '^\(ALTER\|CREATE\) TABLE `[^`]*`' "$work/alter.sql" | sed 's/^/  /; s/ALTER/altered:/; s/CREATE/created:/; s/ TABLE//'
      db_client --database="$2" <"$work/alter.sql" || status=1
    fi
  fi
  if [ "$status" = 0 ]; then
    schema_replace_code "$@" || status=1
  fi
  if [ "$status" = 0 ] && [ -s "$work/views.sql" ]; then
    db_client --database="$2" <"$work/views.sql" || status=1
  fi
  rm -rf "$work"
  return "$status"
}

# The rows of the association list in CarCheck.TBL_CarCheck_Gov: the inspection procedures know the
# calling association by its account.
schema_carcheck_gov_rows() { # list-file
  schema_list "$1" | awk '{printf "INSERT INTO CarCheck.TBL_CarCheck_Gov (GovID, GovDB) VALUES (\x27%s\x27, \x27%s\x27) ON DUPLICATE KEY UPDATE GovDB = VALUES(GovDB);\n", $1, $2}'
}
