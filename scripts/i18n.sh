#!/usr/bin/env bash
# The catalogues of the game's texts (po/).
#   scripts/i18n.sh             extract the texts of src/ and of the settings
#                               asset into po/rocket-factory.pot and bring
#                               every po/<lang>.po of po/LINGUAS up to it
#                               (msginit for a new language, else msgmerge)
#   scripts/i18n.sh --check     fail unless every catalogue is complete: no
#                               untranslated or fuzzy message, format
#                               arguments matching (msgfmt --check)
#   scripts/i18n.sh --page-texts FILE
#                               write the page's own texts (web/index.html's
#                               T("...")) in each language as a script for
#                               the page: window.rfPageTexts
#   scripts/i18n.sh --compile OUT
#                               compile each catalogue to
#                               OUT/<lang>/LC_MESSAGES/rocket-factory.mo
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PO="$ROOT/po"
DOMAIN=rocket-factory
POT="$PO/$DOMAIN.pot"
mapfile -t LANGS < <(grep -v '^#' "$PO/LINGUAS")

# The calls of engine/i18n/Translate.h, and the functions that fill a form.
KEYWORDS=(
  --keyword=Tr:1 --keyword=TrC:1c,2 --keyword=TrN:1,2 --keyword=TrNC:1c,2,3
  --keyword=Msg:1,1t --keyword=Msg:1c,2,2t --keyword=MsgC:1c,2
  --flag=Format:1:c-format --flag=AppendFormat:2:c-format
  --flag=TrN:1:c-format --flag=TrN:2:c-format --flag=TrNC:2:c-format --flag=TrNC:3:c-format
)

extract() {
  local tmp
  tmp="$(mktemp -d)"
  trap 'rm -rf "$tmp"; trap - RETURN' RETURN
  (cd "$ROOT" && find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort) > "$tmp/files"
  (cd "$ROOT" && xgettext --language=C++ --from-code=UTF-8 --add-comments=TRANSLATORS: \
    "${KEYWORDS[@]}" --package-name="Rocket Factory" --msgid-bugs-address="the issues of the project" --copyright-holder="the Rocket Factory developers" \
    --add-location=file --sort-by-file --files-from="$tmp/files" --output="$tmp/src.pot")
  # The settings asset's texts: the achievements' titles.
  python3 - "$ROOT/assets/settings.json" > "$tmp/json.pot" <<'PY'
import json, sys
def q(s):
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n') + '"'
data = json.load(open(sys.argv[1], encoding="utf-8"))
print('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n')
seen = set()
for game in data.get("games", []):
    for a in game.get("achievements", []):
        title = a.get("title")
        if title and title not in seen:
            seen.add(title)
            print("#. TRANSLATORS: an achievement's title")
            print("#: assets/settings.json")
            print("msgctxt " + q("achievement"))
            print("msgid " + q(title) + '\nmsgstr ""\n')
PY
  # The page's script (web/index.html), which xgettext reads as JavaScript.
  python3 - "$ROOT/web/index.html" "$tmp/index.js" <<'PY'
import re, sys
html = open(sys.argv[1], encoding="utf-8").read()
# Blank lines for the markup keep the script's line numbers.
out = []
for part in re.split(r"(<script>.*?</script>)", html, flags=re.S):
    if part.startswith("<script>"):
        out.append(" " * len("<script>") + part[len("<script>"):-len("</script>")])
    else:
        out.append("\n" * part.count("\n"))
open(sys.argv[2], "w", encoding="utf-8").write("".join(out))
PY
  (cd "$tmp" && xgettext --language=JavaScript --from-code=UTF-8 --add-comments=TRANSLATORS: --keyword=T \
    --output="$tmp/page.pot" index.js)
  sed -i 's|^#: index.js|#: web/index.html|' "$tmp/page.pot"
  local parts=("$tmp/src.pot" "$tmp/json.pot")
  [ -s "$tmp/page.pot" ] && parts+=("$tmp/page.pot")
  msgcat --use-first --add-location=file "${parts[@]}" | \
    sed -e '/^"POT-Creation-Date:/d' -e '1s/.*/# The texts of Rocket Factory./' > "${1:-$POT}"
  # Given a file, only the template is written there (for the check).
  [ -n "${1:-}" ] && return 0
  for lang in "${LANGS[@]}"; do
    if [ -f "$PO/$lang.po" ]; then
      msgmerge --quiet --update --backup=none --add-location=file "$PO/$lang.po" "$POT"
    else
      msginit --no-translator --locale="$lang.UTF-8" --input="$POT" --output-file="$PO/$lang.po" 2>/dev/null
      # The language's name in itself, as the settings list it
      # (engine/i18n/Languages.cpp): the font cut keeps its characters.
      echo "po/$lang.po: new; add its \"X-Language-Name\" header (its name in itself)"
    fi
  done
  echo "po/$DOMAIN.pot: $(grep -c '^msgid ' "$POT") texts (with the header)"
}

check() {
  local failed=0 stats fresh
  # A text the sources show but the template lacks would reach no catalogue.
  fresh="$(mktemp)"
  extract "$fresh"
  if ! cmp -s "$fresh" "$POT"; then
    echo "po/$DOMAIN.pot is behind the sources: run scripts/i18n.sh"
    diff "$POT" "$fresh" | grep '^[<>] msgid' | head -5
    failed=1
  fi
  rm -f "$fresh"
  for lang in "${LANGS[@]}"; do
    if ! stats="$(msgfmt --check --statistics -o /dev/null "$PO/$lang.po" 2>&1)"; then
      echo "$lang: $stats"
      failed=1
      continue
    fi
    echo "$lang: $stats"
    if grep -qE 'untranslated|fuzzy' <<<"$stats"; then failed=1; fi
  done
  # A catalogue behind the template misses texts the game shows.
  local missing
  for lang in "${LANGS[@]}"; do
    missing="$(msgcmp --use-untranslated "$PO/$lang.po" "$POT" 2>&1 || true)"
    if [ -n "$missing" ]; then
      echo "$lang: behind po/$DOMAIN.pot:"
      echo "$missing" | head -5
      failed=1
    fi
  done
  return $failed
}

page_texts() {
  local out="$1"
  python3 - "$PO" "$out" "${LANGS[@]}" <<'PY'
import json, re, sys
po_dir, out, langs = sys.argv[1], sys.argv[2], sys.argv[3:]
def entries(text):
    # (msgctxt, msgid, msgstr, fuzzy) of each entry of a catalogue.
    for block in re.split(r"\n\s*\n", text):
        fields, key, fuzzy = {}, None, False
        for line in block.splitlines():
            if line.startswith("#,") and "fuzzy" in line: fuzzy = True
            m = re.match(r'^(msgctxt|msgid|msgstr)\s+(".*")$', line)
            if m:
                key = m.group(1); fields[key] = json.loads(m.group(2))
            elif line.startswith('"') and key:
                fields[key] += json.loads(line)
        if "msgid" in fields: yield fields.get("msgctxt"), fields["msgid"], fields.get("msgstr", ""), fuzzy
def page_ids(pot):
    ids = set()
    for block in re.split(r"\n\s*\n", open(pot, encoding="utf-8").read()):
        if "#: web/index.html" in block:
            for c, i, s, f in entries(block): ids.add(i)
    return ids
ids = page_ids(f"{po_dir}/rocket-factory.pot")
texts = {}
for lang in langs:
    table = {i: s for c, i, s, f in entries(open(f"{po_dir}/{lang}.po", encoding="utf-8").read())
             if c is None and i in ids and s and not f}
    texts[lang] = table
with open(out, "w", encoding="utf-8") as f:
    f.write("// Made by scripts/i18n.sh --page-texts from po/: the page's own texts.\n")
    f.write("window.rfPageTexts = " + json.dumps(texts, ensure_ascii=False, sort_keys=True) + ";\n")
PY
}

compile() {
  local out="$1"
  for lang in "${LANGS[@]}"; do
    mkdir -p "$out/$lang/LC_MESSAGES"
    msgfmt --check -o "$out/$lang/LC_MESSAGES/$DOMAIN.mo" "$PO/$lang.po"
  done
}

case "${1:-}" in
  "") extract ;;
  --check) check ;;
  --compile) compile "${2:?an output folder}" ;;
  --page-texts) page_texts "${2:?an output file}" ;;
  *) echo "usage: $0 [--check | --compile OUT | --page-texts FILE]" >&2; exit 2 ;;
esac
