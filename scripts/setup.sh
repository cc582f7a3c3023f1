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
  # Firebird: client library, embedded engine, tools (gbak/isql for checks)
  firebird-dev firebird3.0-server-core firebird3.0-utils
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

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
