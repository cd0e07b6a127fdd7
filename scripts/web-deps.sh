#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, FreeType, SDL2_ttf,
# SDL2_mixer without codecs, Nettle, GNU gettext's libintl) with Debian's
# emscripten, from Debian's
# source packages, into a cache outside the checkout keyed by their versions:
#
#   scripts/web-deps.sh            # prints the prefix they were installed to
#
# RF_WEB_DEPS_CACHE moves the cache (default ~/.cache/rocket-factory/web-deps).
# Only what the game uses is built: no codecs, no joystick or haptics, no
# assembly. The machine's apt configuration is left as it was: the source
# entries live in a private folder for the length of the run.
set -euo pipefail

cache="${RF_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/rocket-factory/web-deps}"
jobs="${RF_JOBS:-$(nproc)}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

log() { echo "web-deps: $*" >&2; }

# A private apt setup with a deb-src twin of every enabled source entry.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/parts"
shopt -s nullglob
for f in /etc/apt/sources.list.d/*.sources; do
  sed 's/^Types:.*\bdeb\b.*$/Types: deb-src/' "$f" >"$apt_dir/parts/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && sed -n 's/^deb \(.*\)$/deb-src \1/p' "$f" >"$apt_dir/parts/$(basename "$f")"
done
shopt -u nullglob
APT=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
  -o APT::Sandbox::User=root -qq)
apt_ready=false
apt_ready() {
  if ! $apt_ready; then
    apt-get "${APT[@]}" update >&2
    apt_ready=true
  fi
}

# version PKG: the source version apt would fetch.
version() {
  apt_ready
  apt-cache "${APT[@]}" showsrc "$1" | sed -n 's/^Version: //p' | head -n1
}

# fetch PKG: unpacks PKG's Debian source (patches applied) under $work and
# prints its folder.
fetch() {
  apt_ready
  (cd "$work" && apt-get "${APT[@]}" source --only-source "$1" >&2)
  find "$work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n1
}

mkdir -p "$cache"
sdl_v="$(version libsdl2)"
ft_v="$(version freetype)"
ttf_v="$(version libsdl2-ttf)"
mix_v="$(version libsdl2-mixer)"
nettle_v="$(version nettle)"
gettext_v="$(version gettext)"
emcc_v="$(emcc -dumpversion)"
# This script's own text is part of the key: a changed recipe builds anew.
recipe="$(sha256sum "$0" | cut -c1-12)"
key="emcc-$emcc_v-sdl2-$sdl_v-ft-$ft_v-ttf-$ttf_v-mix-$mix_v-nettle-$nettle_v-gettext-$gettext_v-$recipe"
prefix="$cache/$key"
if [ -f "$prefix/.done" ]; then
  echo "$prefix"
  exit 0
fi
rm -rf "$prefix"
mkdir -p "$prefix"
log "building into $prefix"

mkdir -p "$prefix/lib" "$prefix/include/SDL2" "$prefix/include/nettle"

# compile LIB FLAGS... -- FILES...: compiles the files in parallel into
# $prefix/lib/LIB.a. The libraries' own configure steps are skipped: each
# check is a compile and link with emcc, and there are hundreds of them.
compile() {
  local lib="$1"
  shift
  local flags=()
  while [ "$1" != "--" ]; do
    flags+=("$1")
    shift
  done
  shift
  local objs="$work/obj-$lib"
  mkdir -p "$objs"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c 'o="$1/$(echo "$2" | tr / _).o"; shift 2; emcc "$@" -c "$0" -o "$o"' \
    {} "$objs" {} -O2 "${flags[@]}"
  rm -f "$prefix/lib/$lib.a"
  emar rcs "$prefix/lib/$lib.a" "$objs"/*.o
}

# SDL2 with its own emscripten configuration header: the emscripten video,
# audio and joystick drivers, the GLES2 and software renderers, no threads.
src="$(fetch libsdl2)"
s="$src/src"
sdl_files=("$s"/*.c "$s"/atomic/*.c "$s"/audio/*.c "$s"/audio/{dummy,disk,emscripten}/*.c "$s"/cpuinfo/*.c
  "$s"/dynapi/*.c "$s"/events/*.c "$s"/file/*.c "$s"/filesystem/emscripten/*.c "$s"/haptic/*.c
  "$s"/haptic/dummy/*.c "$s"/hidapi/*.c "$s"/joystick/*.c "$s"/joystick/emscripten/*.c "$s"/loadso/dlopen/*.c
  "$s"/locale/*.c "$s"/locale/emscripten/*.c "$s"/misc/*.c "$s"/misc/emscripten/*.c "$s"/power/*.c
  "$s"/power/emscripten/*.c "$s"/render/*.c "$s"/render/opengles2/*.c "$s"/render/software/*.c "$s"/sensor/*.c
  "$s"/sensor/dummy/*.c "$s"/stdlib/*.c "$s"/thread/*.c "$s"/thread/generic/*.c "$s"/timer/*.c
  "$s"/timer/unix/*.c "$s"/video/*.c "$s"/video/emscripten/*.c "$s"/video/yuv2rgb/*.c)
compile libSDL2 -I"$src/include" -- "${sdl_files[@]}"
cp "$src"/include/*.h "$prefix/include/SDL2/"

# FreeType's TrueType and CFF drivers (DejaVu; the Noto CJK subsets) and
# smooth rasteriser only, without zlib.
src="$(fetch freetype)"
cfg="$work/ft-config"
mkdir -p "$cfg"
sed 's|^#define FT_CONFIG_OPTION_USE_ZLIB|/* no zlib */|' "$src/include/freetype/config/ftoption.h" >"$cfg/rf-ftoption.h"
cat >"$cfg/rf-ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Driver_ClassRec, cff_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Module_Class, psaux_module_class )
FT_USE_MODULE( FT_Module_Class, pshinter_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
MODULES
f="$src/src"
compile libfreetype -DFT2_BUILD_LIBRARY -I"$cfg" -I"$src/include" '-DFT_CONFIG_OPTIONS_H=<rf-ftoption.h>' \
  '-DFT_CONFIG_MODULES_H=<rf-ftmodule.h>' -- "$f"/base/{ftsystem,ftinit,ftdebug,ftbase,ftbbox,ftbitmap,ftglyph,ftstroke,ftsynth,ftmm}.c \
  "$f"/truetype/truetype.c "$f"/cff/cff.c "$f"/psaux/psaux.c "$f"/pshinter/pshinter.c "$f"/sfnt/sfnt.c \
  "$f"/smooth/smooth.c "$f"/psnames/psnames.c
mkdir -p "$prefix/include/freetype2"
cp -r "$src"/include/* "$prefix/include/freetype2/"
cp "$cfg"/*.h "$prefix/include/freetype2/"

# SDL2_ttf is one source file: compiled as it is, without HarfBuzz.
src="$(fetch libsdl2-ttf)"
compile libSDL2_ttf -DTTF_USE_HARFBUZZ=0 -I"$prefix/include/SDL2" -I"$prefix/include/freetype2" \
  '-DFT_CONFIG_OPTIONS_H=<rf-ftoption.h>' '-DFT_CONFIG_MODULES_H=<rf-ftmodule.h>' -- "$src/SDL_ttf.c"
cp "$src/SDL_ttf.h" "$prefix/include/SDL2/"

# SDL2_mixer mixes the game's own PCM clips: no decoders at all.
src="$(fetch libsdl2-mixer)"
compile libSDL2_mixer -I"$prefix/include/SDL2" -I"$src/include" -I"$src/src" -I"$src/src/codecs" -- \
  "$src"/src/{mixer,music,effect_position,effect_stereoreverse,effects_internal,utils}.c \
  "$src"/src/codecs/{load_aiff,load_voc,music_wav}.c
cp "$src"/include/SDL_mixer.h "$prefix/include/SDL2/"

# Nettle: PBKDF2-HMAC-SHA1 for the save's key, and what it stands on.
src="$(fetch nettle)"
compile libnettle -I"$src" -- "$src"/{pbkdf2,pbkdf2-hmac-sha1,hmac,hmac-sha1,sha1,sha1-compress,sha1-meta,write-be32,memxor,memxor3}.c
cp "$src"/*.h "$prefix/include/nettle/"

# GNU gettext's libintl, the reader of the .mo catalogues glibc has built
# in. Its configure is skipped as the others' are: config.h is made from
# its template with what emscripten's C library has (no iconv: catalogues
# and screen are both UTF-8; no threads), libintl.h from its own template.
src="$(fetch gettext)/gettext-runtime"
cfg="$work/intl-config"
mkdir -p "$cfg"
have=(ENABLE_NLS HAVE_ALLOCA HAVE_ALLOCA_H HAVE_ATEXIT HAVE_BUILTIN_EXPECT HAVE_FEATURES_H HAVE_GETCWD HAVE_GETEGID
  HAVE_GETEUID HAVE_GETGID HAVE_GETUID HAVE_INLINE HAVE_INTMAX_T HAVE_INTTYPES_H HAVE_INTTYPES_H_WITH_UINTMAX
  HAVE_LANGINFO_CODESET HAVE_LANGINFO_H HAVE_LC_MESSAGES HAVE_LIMITS_H HAVE_LONG_LONG_INT HAVE_MEMMOVE HAVE_MEMPCPY
  HAVE_SEARCH_H HAVE_SETLOCALE HAVE_STDDEF_H HAVE_STDINT_H HAVE_STDINT_H_WITH_UINTMAX HAVE_STDLIB_H HAVE_STPCPY
  HAVE_STRCASECMP HAVE_STRDUP HAVE_STRINGS_H HAVE_STRING_H HAVE_STRNLEN HAVE_STRTOUL HAVE_SYS_PARAM_H HAVE_SYS_STAT_H
  HAVE_SYS_TYPES_H HAVE_TSEARCH HAVE_UINTMAX_T HAVE_UNISTD_H HAVE_UNSIGNED_LONG_LONG_INT HAVE_WCHAR_H HAVE_WCHAR_T
  HAVE_WINT_T SETLOCALE_NULL_ALL_MTSAFE SETLOCALE_NULL_ONE_MTSAFE STDC_HEADERS)
defines=(-e "s/^#undef PACKAGE\$/#define PACKAGE \"gettext-runtime\"/" -e "s/^#undef VERSION\$/#define VERSION \"${gettext_v%%-*}\"/")
for d in "${have[@]}"; do defines+=(-e "s/^#undef $d\$/#define $d 1/"); done
sed "${defines[@]}" "$src/config.h.in" >"$cfg/config.h"
# The C library's printf is POSIX: none of libintl's own printf.
sed -e 's/@HAVE_POSIX_PRINTF@/1/;s/@HAVE_ASPRINTF@/1/;s/@HAVE_SNPRINTF@/1/;s/@HAVE_WPRINTF@/1/' \
  -e 's/@HAVE_NAMELESS_LOCALES@/0/;s/@HAVE_NEWLOCALE@/0/' "$src/intl/libgnuintl.in.h" >"$cfg/libgnuintl.h"
cp "$src/intl/localename-table.in.h" "$cfg/localename-table.h"
i="$src/intl"
compile libintl -DHAVE_CONFIG_H -D_GNU_SOURCE -DIN_LIBINTL -DBUILDING_LIBINTL -DNO_XMALLOC \
  '-DLOCALEDIR="/locale"' '-DLOCALE_ALIAS_PATH="/locale"' '-DLIBDIR="/lib"' -I"$cfg" -I"$i" -- \
  "$i"/{bindtextdom,dcgettext,dgettext,gettext,finddomain,hash-string,loadmsgcat,localealias,textdomain}.c \
  "$i"/{l10nflist,explodename,dcigettext,dcngettext,dngettext,ngettext,plural,plural-exp,localcharset,lock}.c \
  "$i"/{langprefs,localename,localename-table,log,osdep,intl-compat,setlocale_null,threadlib,version,xsize}.c
# As libintl.h, so that it comes before the C library's own.
cp "$cfg/libgnuintl.h" "$prefix/include/libintl.h"
# It reads a catalogue made by Debian's msgfmt, switches language and
# picks plural forms, run in node.
check="$work/intl-check"
mkdir -p "$check/locale/ja/LC_MESSAGES"
cat >"$check/ja.po" <<'PO'
msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: nplurals=1; plural=0;\n"

msgid "Rocket Factory"
msgstr "ロケット工場"

msgid "%d rocket"
msgid_plural "%d rockets"
msgstr[0] "ロケット%d機"
PO
msgfmt --check-format -o "$check/locale/ja/LC_MESSAGES/check.mo" "$check/ja.po"
cat >"$check/check.c" <<'C'
#include <libintl.h>
#include <stdio.h>
#include <stdlib.h>
int main(void) {
    bindtextdomain("check", "/locale");
    textdomain("check");
    setenv("LANGUAGE", "ja", 1);
    textdomain("check");
    printf("%s|", gettext("Rocket Factory"));
    printf(ngettext("%d rocket", "%d rockets", 3), 3);
    setenv("LANGUAGE", "de", 1);
    textdomain("check");
    printf("|%s\n", gettext("Rocket Factory"));
    return 0;
}
C
emcc -O2 -sWASM_ASYNC_COMPILATION=0 -I"$prefix/include" "$check/check.c" "$prefix/lib/libintl.a" \
  --embed-file "$check/locale@/locale" -o "$check/check.js"
got="$(node "$check/check.js")"
if [ "$got" != "ロケット工場|ロケット3機|Rocket Factory" ]; then
  log "libintl does not read its catalogue: '$got'"
  exit 1
fi

# SDL2_ttf draws a CFF face (the CJK cuts are CFF, DejaVu is TrueType).
mkdir -p "$check/fonts"
pyftsubset /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc --font-number=0 --text=工 \
  --output-file="$check/fonts/cff.otf"
cat >"$check/cff.c" <<'C'
#include <SDL.h>
#include <SDL_ttf.h>
#include <stdio.h>
int main(void) {
    TTF_Font* font = TTF_Init() == 0 ? TTF_OpenFont("/fonts/cff.otf", 32) : NULL;
    SDL_Surface* drawn = font ? TTF_RenderUTF8_Blended(font, "\xe5\xb7\xa5", (SDL_Color){255, 255, 255, 255}) : NULL;
    int ink = 0;
    for (int y = 0; drawn && y < drawn->h; ++y)
        for (int x = 0; x < drawn->w; ++x) ink += (((Uint32*)((Uint8*)drawn->pixels + y * drawn->pitch))[x] >> 24) > 128;
    printf("%d %d\n", font ? TTF_GlyphIsProvided32(font, 0x5DE5) != 0 : -1, ink > 50);
    return 0;
}
C
emcc -O2 -sWASM_ASYNC_COMPILATION=0 -I"$prefix/include/SDL2" "$check/cff.c" "$prefix/lib/libSDL2_ttf.a" \
  "$prefix/lib/libfreetype.a" "$prefix/lib/libSDL2.a" --embed-file "$check/fonts@/fonts" -o "$check/cff.js"
got="$(node "$check/cff.js")"
if [ "$got" != "1 1" ]; then
  log "SDL2_ttf does not draw a CFF face: '$got' (glyph found, ink drawn)"
  exit 1
fi

touch "$prefix/.done"
log "done"
echo "$prefix"
