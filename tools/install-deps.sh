#!/bin/sh
# Installs every Debian package that building, testing and running the program needs.
# Safe to run again: apt-get skips what is already there.
set -e
packages="
  build-essential cmake ninja-build pkg-config git
  qtbase5-dev qtbase5-dev-tools qtdeclarative5-dev libqt5svg5-dev qttools5-dev qttools5-dev-tools
  qtbase5-private-dev
  qttranslations5-l10n
  libqt5sql5 qt5-qmltooling-plugins
  libcrypto++-dev zlib1g-dev libminizip-dev rapidjson-dev libsecret-1-dev libglib2.0-dev libxcb1-dev
  libacl1-dev acl locales
  gnome-keyring dbus dbus-x11 libsecret-tools
  ghostscript poppler-utils fonts-open-sans fontconfig
  python3 python3-cryptography python3-fonttools python3-pil
  xvfb xauth unzip curl libcurl4-openssl-dev
  tinyproxy microsocks
  clang-14 libclang-rt-14-dev lld libbenchmark-dev
"
missing=""
for p in $packages; do
  LC_ALL=C dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends $missing
fi
