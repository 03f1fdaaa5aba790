#!/usr/bin/env bash
# Collects the texts of the sources into tallowbridge_hu.ts and fills in the Hungarian texts
# kept in hu_texts.py. Run it after adding or changing user-visible texts.
set -euo pipefail
cd "$(dirname "$0")/.."
/usr/lib/qt6/bin/lupdate -no-obsolete -locations none src/TB src/KM forms src/main.cpp -ts translations/tallowbridge_hu.ts
python3 - <<'PY'
import re, sys
sys.path.insert(0, 'translations')
import xml.etree.ElementTree as ET
from hu_texts import TEXTS, FORMAT_WORDS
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
