#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running, testing and packaging Tarnwick
# need: the desktop's own tools check the installed menu entry, file type and help, and
# dpkg-dev builds the Debian package. The window tests that need a real desktop run on Xvfb
# with openbox (a window manager that frames windows), trayer (a system tray), xdotool
# (the pointer's real clicks) and the X client library that asks whether the window manager
# and the tray run. The tests of free space make a small ext4 disk and mount it (as root). The
# date and settings tests run the program in the locales that `locales` below generates.
# Packages already installed and locales already generated are skipped; apt-get update runs at
# most once.
set -euo pipefail

packages=(
    cmake ninja-build pkg-config ccache g++ clang-format
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libsqlite3-dev libsodium-dev libicu-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    python3 xvfb openbox trayer xdotool x11-utils libxcb1-dev
    desktop-file-utils libxml2-utils shared-mime-info dpkg-dev
    libqt6svg6 qt6-qpa-plugins breeze-icon-theme adwaita-icon-theme
    locales e2fsprogs mount
)
# The locales the tests run the program in, besides C.UTF-8, which every system has.
locales=(en_US.UTF-8 en_GB.UTF-8 de_DE.UTF-8)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# A locale is generated when `locale -a` does not list it ("de_DE.utf8"). It is enabled in
# /etc/locale.gen, so that a later locale-gen, which builds every locale listed there anew,
# keeps it.
ungenerated=()
for l in "${locales[@]}"; do
    listed="${l%.UTF-8}.utf8"
    if ! locale -a 2>/dev/null | grep -qx "$listed"; then
        ungenerated+=("$l")
    fi
done
if [ ${#ungenerated[@]} -gt 0 ]; then
    echo "Generating locales: ${ungenerated[*]}"
    for l in "${ungenerated[@]}"; do
        line="$l UTF-8"
        if grep -qx "# *$line" /etc/locale.gen 2>/dev/null; then
            "${sudo_cmd[@]}" sed -i "s/^# *$line\$/$line/" /etc/locale.gen
        elif ! grep -qx "$line" /etc/locale.gen 2>/dev/null; then
            echo "$line" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
        fi
    done
    "${sudo_cmd[@]}" locale-gen
fi
