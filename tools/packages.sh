# Debian 12 packages the build and the tests need; sourced by the other
# scripts, which install whatever of them is missing.
FOLIVO_PACKAGES=(
  cmake ninja-build g++ pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libjpeg62-turbo-dev libpng-dev libgif-dev libwebp-dev libarchive-dev
  libdeflate-dev zlib1g-dev
  libavif-dev libjxl-dev libheif-dev liblcms2-dev
  libavif-bin libjxl-tools libheif-examples
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libgl-dev
  qt6-translations-l10n
  fonts-ipafont-gothic fonts-ipafont-mincho
  xvfb openbox xdotool libx11-dev libxext-dev
  desktop-file-utils shared-mime-info xdg-utils libfile-mimeinfo-perl
  dpkg-dev file
)

folivo_install_missing() {
  local missing=() p
  for p in "${FOLIVO_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The fuzz build (tools/run-fuzz): clang with libFuzzer and the sanitizer
# runtimes, and llvm-symbolizer for readable reports.
FOLIVO_PACKAGES+=(clang libclang-rt-14-dev llvm)
