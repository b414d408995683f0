# Shared by scripts/play and scripts/test: installs the Debian packages the
# build, the data build and the tests need, when any is missing.
VG_PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libzip-dev libjpeg-dev libgtest-dev libx11-dev
  libvorbis-dev libogg-dev libfluidsynth-dev fluid-soundfont-gm
  libegl-mesa0 libgles2 libgl1-mesa-dri
  zip unzip
  python3 clang-format-14 cppcheck
  xvfb openbox xdotool x11-utils
  desktop-file-utils appstream
  fonts-dejavu-core fonts-liberation2 fonts-dancingscript
  fonts-urw-base35
)

vg_install_packages() {
  local missing=()
  local p
  for p in "${VG_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing Debian packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "error: these packages are missing and I am neither root nor able to use sudo:" >&2
      echo "  ${missing[*]}" >&2
      echo "Install them (apt-get install ${missing[*]}) and run me again." >&2
      return 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  if ! "${sudo[@]}" apt-get update -q || ! "${sudo[@]}" apt-get install -y -q "${missing[@]}"; then
    echo "error: could not install: ${missing[*]}" >&2
    return 1
  fi
}

vg_jobs() { echo "${VG_JOBS:-$(nproc 2>/dev/null || echo 4)}"; }
