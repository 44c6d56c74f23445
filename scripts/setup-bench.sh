#!/usr/bin/env bash
# Installs what the benchmarks compare against, beside what scripts/setup-debian.sh installs
# for building and testing: plocate (its updatedb and its search) as the reference of the
# scan and search benchmarks. CI does not need it; a benchmark without it is skipped.
set -euo pipefail

"$(dirname "$0")/setup-debian.sh"

packages=(plocate)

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
