#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running, testing and packaging Tarnwick
# need: the desktop's own tools check the installed menu entry, file type and help, and
# dpkg-dev builds the Debian package. The window tests that need a real desktop run on Xvfb
# with openbox (a window manager that frames windows), trayer (a system tray), xdotool
# (the pointer's real clicks) and the X client library that asks whether the window manager
# and the tray run.
# Packages already installed are skipped; apt-get update runs at most once.
set -euo pipefail

packages=(
    cmake ninja-build pkg-config ccache g++ clang-format
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libsqlite3-dev libsodium-dev libicu-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    python3 xvfb openbox trayer xdotool x11-utils libxcb1-dev
    desktop-file-utils libxml2-utils shared-mime-info dpkg-dev
    libqt6svg6 qt6-qpa-plugins breeze-icon-theme adwaita-icon-theme
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
