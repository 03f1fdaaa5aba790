#!/usr/bin/env python3
"""Fails when a user-visible text of the sources has no finished Hungarian translation.

Runs translations/update.sh into a copy of translations/tallowbridge_hu.ts, so a new text that
nobody translated shows up even before the .ts file was updated.
Usage: checktranslations.py LUPDATE SOURCE_ROOT SCRATCH_FOLDER
"""
import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

lupdate, root, scratch = sys.argv[1:4]
os.makedirs(scratch, exist_ok=True)
copy = os.path.join(scratch, 'tallowbridge_hu.ts')
shutil.copyfile(os.path.join(root, 'translations', 'tallowbridge_hu.ts'), copy)
subprocess.run(['bash', os.path.join(root, 'translations', 'update.sh'), copy], check=True,
               env={**os.environ, 'LUPDATE': lupdate, 'LUPDATE_FLAGS': '-silent'})
missing = []
for context in ET.parse(copy).getroot().iter('context'):
    name = context.findtext('name')
    for message in context.iter('message'):
        translation = message.find('translation')
        # A message with a number has its text in one form per plural.
        forms = translation.findall('numerusform') if translation is not None else []
        text = ''.join(form.text or '' for form in forms) if forms else translation.text if translation is not None else ''
        if translation is None or translation.get('type') == 'unfinished' or not (text or '').strip() or \
                any(not (form.text or '').strip() for form in forms):
            missing.append(f'  {name}: {message.findtext("source")}')
if missing:
    print('Texts without a Hungarian translation (run translations/update.sh, then translate them in Qt Linguist):')
    print('\n'.join(missing))
    sys.exit(1)
