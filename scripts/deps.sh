# Sourced by scripts/play and scripts/test: installs the Debian packages the
# build needs when any is missing, and stays quiet when all are there.
tb_packages=(
  cmake g++ pkg-config            # the build
  libsqlite3-dev                  # the game database
  sqlite3                         # saved-game fixtures of the end-to-end scripts
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev   # window, text, sound
  libpng-dev                      # the game's images
  libsdl2-image-dev               # the render checks read screenshots back
  libfreetype-dev                 # measuring text headless with the real font
  zlib1g-dev                      # writing PNG screenshots and generated art
  libmp3lame-dev                  # encoding the generated sounds as MP3
  nlohmann-json3-dev              # skeleton files, remote config, dumps
  libgtest-dev libgmock-dev       # tests
  libbenchmark-dev libgmp-dev     # benchmarks (GMP is the big-number yardstick)
  fonts-liberation                # Liberation Sans: metrically compatible with Arial
  python3-pil                     # the screenshots' contact sheet (scripts/contact-sheet.py)
  clang-format                    # the house style, checked by scripts/test
  ccache                          # a compiler cache shared by the builds of scripts/test
  lld                             # a faster linker for the many programs of the build
)
tb_missing=()
for p in "${tb_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || tb_missing+=("$p")
done
if [ ${#tb_missing[@]} -gt 0 ]; then
  echo "Installing: ${tb_missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${tb_missing[@]}" >/dev/null
fi
# Paths below the checkout's parent are hashed relative, so other checkouts hit the same cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
