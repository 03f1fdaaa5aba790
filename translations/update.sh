#!/usr/bin/env bash
# Collects the texts of the sources into tallowbridge_hu.ts and fills in the Hungarian texts
# kept in hu_texts.py and translations/hu/*.py (one file per area, so branches do not collide). Run it after adding or changing user-visible texts.
set -euo pipefail
cd "$(dirname "$0")/.."
dirs=()
for d in src/TB src/KM src/VX src/audit2013 src/smtp forms; do [ -d "$d" ] && dirs+=("$d"); done
/usr/lib/qt6/bin/lupdate -no-obsolete -locations none -I src "${dirs[@]}" src/main.cpp -ts translations/tallowbridge_hu.ts
python3 - <<'PY'
import re, sys
sys.path.insert(0, 'translations')
import xml.etree.ElementTree as ET
from hu_texts import TEXTS, FORMAT_WORDS
import glob, importlib.util
for extra in sorted(glob.glob('translations/hu/*.py')):
    spec = importlib.util.spec_from_file_location('hu_' + extra.split('/')[-1][:-3], extra)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    TEXTS.update(module.TEXTS)
path = 'translations/tallowbridge_hu.ts'
tree = ET.parse(path)
missing = []
for context in tree.getroot().findall('context'):
    name = context.find('name')
    if name.text == 'ConnSettingsDlg':
        name.text = 'TB::ConnSettingsDlg'
    for message in context.findall('message'):
        source = message.find('source').text
        text = TEXTS.get((name.text, source), TEXTS.get(source))
        if text is None and name.text == 'Document Format':
            text = source
            for english, hungarian in FORMAT_WORDS:
                text = text.replace(english, hungarian)
        translation = message.find('translation')
        if text is None:
            missing.append(f'{name.text}: {source!r}')
            continue
        translation.text = text
        translation.attrib.pop('type', None)
tree.write(path, encoding='utf-8', xml_declaration=True)
if missing:
    print('untranslated:\n  ' + '\n  '.join(missing))
PY
