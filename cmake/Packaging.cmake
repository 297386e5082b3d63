# The Debian packages: `cmake --build build --target package` writes build/pelmora_<version>_amd64.deb,
# the clerk's program, and build/pelmora-operator_<version>_amd64.deb, the server set-up.
#
# pelmora (component clerk):
#   /usr/bin/pelmora                 the launcher (packaging/pelmora-launcher): starts the program,
#                                    which writes a new user's settings key itself (--first-key)
#   /usr/lib/pelmora/                the program and the browser module beside it, and the marker that
#                                    tells the updater that its files are the package manager's
#   /etc/pelmora/pelmora.conf        the deployment settings (a conffile), root:pelmora 0640 (postinst)
#   /usr/share/applications, icons   the menu entry "매매관리시스템" and its icon
#
# pelmora-operator (component operator):
#   /usr/sbin/pelmora-setup-server   the set-up (a link to scripts/setup-server below)
#   /usr/lib/pelmora-operator/       scripts/setup-server, its helpers (scripts/lib), the db/ it loads and
#                                    the starter catalogue (db/catalogue) it loads without --catalogue
#   /usr/bin/pelmora-cipher          the program's reading of pelmora.conf and its cipher
#   /usr/lib/pelmora-operator/pelmora-node-check and /lib/systemd/system/pelmora-node-check.socket,
#   pelmora-node-check@.service      a cluster node's check for the proxy (HTTP 200 when Synced and
#                                    ready), enabled by the operator on each node
#   /usr/share/doc/pelmora-operator/ the guides and examples/pelmora.conf.example
#
# Everything else comes from Debian packages, declared as dependencies: the libraries the program and
# the module link (dpkg-shlibdeps), and what the program and the set-up run.

# The updater's marker: the one file that knows its name reads it from here.
set(PELMORA_PACKAGE_MARKER installed-from-package)
set_property(SOURCE src/app/update/UpdateInstall.cpp APPEND PROPERTY COMPILE_DEFINITIONS
                                                     PELMORA_PACKAGE_MARKER="${PELMORA_PACKAGE_MARKER}")

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(staged ${PROJECT_BINARY_DIR}/packaging)

# The program's version text (PELMORA_PRG_VER, "YYMMDD-NN") is the version the servers announce; it goes
# into the package's version so that every new release is a newer package ("-" is Debian's revision
# separator, hence ".").
get_directory_property(definitions COMPILE_DEFINITIONS)
list(FILTER definitions INCLUDE REGEX "^PELMORA_PRG_VER=")
string(REGEX REPLACE "^PELMORA_PRG_VER=\"?([^\"]*)\"?$" "\\1" prg_ver "${definitions}")
string(REPLACE "-" "." prg_ver_dotted "${prg_ver}")
set(PELMORA_PACKAGE_VERSION ${PROJECT_VERSION}+${prg_ver_dotted})

set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME clerk)
install(TARGETS pelmora RUNTIME DESTINATION lib/pelmora)
install(TARGETS pelmora_webengine_module pelmora_charts_module LIBRARY DESTINATION lib/pelmora
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${packaging}/package-marker DESTINATION lib/pelmora RENAME ${PELMORA_PACKAGE_MARKER})
install(PROGRAMS ${packaging}/pelmora-launcher DESTINATION bin RENAME pelmora)
install(FILES ${packaging}/pelmora.desktop DESTINATION share/applications)
install(FILES ${packaging}/pelmora.svg DESTINATION share/icons/hicolor/scalable/apps)

# The settings template: the documented example under a heading about the installed file's rights.
file(READ ${PROJECT_SOURCE_DIR}/pelmora.conf.example conf_example)
file(READ ${packaging}/pelmora.conf.head conf_head)
file(WRITE ${staged}/pelmora.conf "${conf_head}${conf_example}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/pelmora.conf.example
                                                               ${packaging}/pelmora.conf.head)
install(FILES ${staged}/pelmora.conf DESTINATION /etc/pelmora PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ)

# Debian's documentation files: the copyright and the changelog, compressed as Debian keeps it.
configure_file(${packaging}/changelog ${staged}/changelog @ONLY)
execute_process(COMMAND gzip -9nc ${staged}/changelog OUTPUT_FILE ${staged}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${packaging}/copyright ${staged}/changelog.gz DESTINATION share/doc/pelmora)

# The operator's package: the set-up as it runs from the source tree, beside the db/ it loads.
set(operator_lib lib/pelmora-operator)
install(TARGETS pelmora-cipher RUNTIME DESTINATION bin COMPONENT operator)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/setup-server DESTINATION ${operator_lib}/scripts COMPONENT operator)
install(FILES ${PROJECT_SOURCE_DIR}/scripts/lib/dbschema.sh ${PROJECT_SOURCE_DIR}/scripts/lib/cluster-check.sh DESTINATION ${operator_lib}/scripts/lib COMPONENT operator)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/lib/table-upgrade.py ${PROJECT_SOURCE_DIR}/scripts/lib/replace-code.py
        DESTINATION ${operator_lib}/scripts/lib COMPONENT operator)
foreach(folder central association carcheck catalogue)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/db/${folder} DESTINATION ${operator_lib}/db COMPONENT operator
          FILES_MATCHING PATTERN "*.sql")
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/db/associations.txt ${PROJECT_SOURCE_DIR}/db/associations.example
        DESTINATION ${operator_lib}/db COMPONENT operator)
# A cluster node's check for the proxy: the script and its socket-activated units (not enabled).
install(PROGRAMS ${packaging}/pelmora-node-check DESTINATION ${operator_lib} COMPONENT operator)
install(FILES ${packaging}/pelmora-node-check.socket ${packaging}/pelmora-node-check@.service
        DESTINATION /lib/systemd/system COMPONENT operator)
file(CREATE_LINK ../lib/pelmora-operator/scripts/setup-server ${staged}/pelmora-setup-server SYMBOLIC)
install(FILES ${staged}/pelmora-setup-server DESTINATION sbin COMPONENT operator)
install(FILES ${packaging}/copyright ${staged}/changelog.gz DESTINATION share/doc/pelmora-operator COMPONENT operator)
# The guides and the documented settings, from which the operator makes the set-up's pelmora.conf.
install(FILES ${PROJECT_SOURCE_DIR}/docs/operator.md ${PROJECT_SOURCE_DIR}/docs/install.md
        DESTINATION share/doc/pelmora-operator COMPONENT operator)
install(FILES ${PROJECT_SOURCE_DIR}/pelmora.conf.example DESTINATION share/doc/pelmora-operator/examples
        COMPONENT operator)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)

# cpack installs into its staging folder without building: the package target builds first, and the
# package test packages the build that ./test made.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL clerk operator)
set(CPACK_PACKAGE_NAME pelmora)
set(CPACK_PACKAGE_VERSION ${PELMORA_PACKAGE_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Pelmora developers <pelmora@example.org>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_CLERK_PACKAGE_NAME pelmora)
set(CPACK_COMPONENT_CLERK_DESCRIPTION
    "sales management of used-car dealerships (매매관리시스템)\n\
The desktop program with which the staff of a dealership of the dealers'\n\
association take in, buy, sell, transfer and return cars, keep the dealer\n\
ledger, print the documents of a deal and manage staff and customers, on\n\
the association's MariaDB server.")
# What the program opens at run time: libcurl for the web calls (dlopen), the Korean fonts, Qt's Korean
# translations, xdg-open for files and pages; adduser for the group of the settings file.
set(CPACK_DEBIAN_CLERK_PACKAGE_DEPENDS "libcurl4, fonts-nanum, qt6-translations-l10n, xdg-utils, adduser")
set(CPACK_DEBIAN_CLERK_PACKAGE_CONTROL_EXTRA "${packaging}/conffiles;${packaging}/postinst")

set(CPACK_DEBIAN_OPERATOR_PACKAGE_NAME pelmora-operator)
set(CPACK_DEBIAN_OPERATOR_PACKAGE_SECTION admin)
set(CPACK_COMPONENT_OPERATOR_DESCRIPTION
    "server set-up of Pelmora (매매관리시스템)\n\
Sets up and upgrades, on a MariaDB server the operator administers, the\n\
databases, routines and accounts of the Pelmora program, and adds its dealers;\n\
with the check of a cluster node for the proxy.")
# What the set-up and the operator's guide run: the mariadb client (mariadb-client-core), the guide's
# mariadb-dump, mariadb-slap and mariadb-secure-installation (mariadb-client), python3 (the table
# upgrade), openssl (random passwords).
set(CPACK_DEBIAN_OPERATOR_PACKAGE_DEPENDS "mariadb-client-core, mariadb-client, python3, openssl")
include(CPack)
