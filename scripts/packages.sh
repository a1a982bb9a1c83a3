# Debian packages the build and the tests need; sourced by the other scripts.
OUTRIGGER_PACKAGES=(
  cmake ninja-build g++ pkg-config python3
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libsqlite3-dev libbullet-dev
  libsdl2-dev
  libopenal-dev
  libstb-dev zlib1g-dev
  libgles-dev libegl-dev libgl1-mesa-dri
  clang libclang-rt-14-dev
)

# Installs whatever of the list is missing (needs root or sudo).
outrigger_install_packages() {
  local missing=()
  for package in "${OUTRIGGER_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}
