#!/usr/bin/env bash
# Installs the Debian packages that the build and the whole test suite need,
# when some are missing. Needs root (or nothing to install).
set -euo pipefail

packages=(
  cmake g++ make libgtest-dev libgmock-dev  # the native build and its tests
  googletest mingw-w64 wine64               # the Windows builds, tested under Wine
  xvfb xfonts-base                          # a display for Wine, for a level dropped onto the program
  clang libclang-rt-dev                     # the sanitizer and fuzzer builds
  acl                                       # setfacl and getfacl for the tests of kept ACLs
  chromium libxml2-utils python3 jq         # startset-rooms: pictures drawn and well-formed, JSON
  chromium-driver python3-selenium          # startset-rooms: the page driven in a browser
  clang-format clang-tidy                   # the style checks
)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
((${#missing[@]})) || exit 0

if [[ $(id -u) != 0 ]]; then
  echo "install-deps: missing packages: ${missing[*]}; install them as root" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
