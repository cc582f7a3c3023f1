#!/usr/bin/env bash
# Installs every Debian package that the build and the tests need.
# Idempotent: packages already present are left alone and nothing is fetched.
set -euo pipefail

PACKAGES=(
  # toolchain
  cmake ninja-build ccache g++ pkg-config clang-format git
  # the generator of the typed procedure calls, and the source checks
  python3
  # Qt 6
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-svg-dev libqt6opengl6-dev libgl-dev
  # the French texts of Qt's own dialogs and buttons
  qt6-translations-l10n
  # Firebird: client library, embedded engine, tools (gbak/isql for checks), and the server
  # program that the several-workstation tests start on a port of their own (never as the
  # system's service: see below)
  firebird-dev firebird3.0-server-core firebird3.0-utils firebird3.0-server
  # libraries
  libsodium-dev libcurl4-openssl-dev libssl-dev zlib1g-dev
  # JSON with the members kept in their order (the URSSAF and INSEE messages), header-only
  nlohmann-json3-dev
  # workbooks: writer, and the zip layer under our reader
  libxlsxwriter-dev libminizip-dev
  # mail messages (MIME)
  libgmime-3.0-dev
  # scanners (SANE; libsane1 brings the "test" backend the scanner tests use)
  libsane-dev libsane1
  # the planner's recurrence rules (RFC 5545 expansion); dateutil's rrule checks them in the tests
  libical-dev python3-dateutil
  # tests
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  poppler-utils qpdf fonts-dejavu-core fonts-liberation xdg-utils openssl nginx-light
  # the mail servers the mail tests talk to (SMTP, POP3)
  python3-aiosmtpd dovecot-pop3d
  # old .xls workbooks read by the client import; the readers of the contact exports (vCard,
  # LDIF) and LibreOffice headless, which turns a test sheet into .xls
  libfreexl-dev python3-vobject python3-ldap libreoffice-calc-nogui
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi

# The Firebird server package would run the system's server as a service and give the lock
# folder /tmp/firebird to its own user (a tmpfiles rule), where the embedded engine of every
# other user keeps its locks: its rule is masked before it is installed, and its service is
# kept from starting and disabled.
server_installed=1
dpkg-query -W -f='${Status}' firebird3.0-server 2>/dev/null | grep -q "install ok installed" || server_installed=0
if [ "$server_installed" = 0 ] || [ ! -e /etc/tmpfiles.d/firebird3.0.conf ]; then
  $SUDO mkdir -p /etc/tmpfiles.d
  $SUDO ln -sf /dev/null /etc/tmpfiles.d/firebird3.0.conf
fi

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -q
  no_start=""
  if [ "$server_installed" = 0 ] && [ ! -e /usr/sbin/policy-rc.d ]; then
    # no service started by the installation
    printf '#!/bin/sh\nexit 101\n' | $SUDO tee /usr/sbin/policy-rc.d >/dev/null
    $SUDO chmod 755 /usr/sbin/policy-rc.d
    no_start=1
  fi
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
  if [ -n "$no_start" ]; then $SUDO rm -f /usr/sbin/policy-rc.d; fi
fi

if [ -e /lib/systemd/system/firebird3.0.service ]; then
  $SUDO systemctl disable --now firebird3.0.service >/dev/null 2>&1 || true
fi
if [ -e /etc/init.d/firebird3.0 ]; then
  $SUDO update-rc.d firebird3.0 disable >/dev/null 2>&1 || true
  $SUDO invoke-rc.d firebird3.0 stop >/dev/null 2>&1 || true
fi
# A lock folder the package's rule gave to its own user goes back to every user.
if [ -d /tmp/firebird ] && [ "$(stat -c %U /tmp/firebird)" = firebird ]; then
  $SUDO chown root:root /tmp/firebird
  $SUDO chmod 1777 /tmp/firebird
fi
