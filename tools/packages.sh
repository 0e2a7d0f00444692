# Debian 12 packages the build, the program and the tests need.
# Sourced by the other scripts in this folder.
TARVIK_PACKAGES="build-essential cmake g++ clang libclang-rt-14-dev
  qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev
  gdal-bin proj-data libproj-dev libxml2-utils gpsbabel fonts-liberation
  qt6-translations-l10n xvfb xauth xdg-utils"

install_packages() {
  local sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  # shellcheck disable=SC2086
  if ! dpkg -s $TARVIK_PACKAGES >/dev/null 2>&1; then
    $sudo apt-get update
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y $TARVIK_PACKAGES
  fi
}
