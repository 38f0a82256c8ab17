#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail

packages=(
	cmake g++ make pkg-config python3
	libgtest-dev libbenchmark-dev
	libsdl1.2-dev zlib1g-dev libzzip-dev
	libopenmpt-dev openmpt123 libxmp-dev xmp sox libmikmod-dev
	# The reference of the effects library's vector, matrix and quaternion tests.
	libglm-dev
	# Makers and readers of LHA archives for the extractor's tests.
	lhasa 7zip jlha-utils libjlha-java default-jdk-headless
	# Makers and readers of ZIP, gzip and PowerPacker files for the unpacking tests.
	zip unzip gzip ancient
	# The libFuzzer targets.
	clang libclang-rt-dev
	# Optional: one real GF1 patch for the instrument-file tests.
	freepats
	# The font generator's sources and the toolkit's real-window test.
	xfonts-base xvfb xauth x11-apps xdotool
)

missing=()
for package in "${packages[@]}"; do
	if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
		missing+=("$package")
	fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
	sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
