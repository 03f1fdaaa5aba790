#!/usr/bin/env python3
"""Installs the program into a scratch prefix and starts it there on a fresh home folder.

The installed program must find its translations, its SQLite template, its upgrade scripts and
its mail templates in <prefix>/share/QtTallowbridge and its network module in
<prefix>/lib/tallowbridge, and reach its main window offscreen without anyone answering a message
box. The fresh home gets only the INI file that the connection
dialog of a first start would write (the SQLite database in the settings folder); everything
else (the settings folder's key file, the user's database copied from the template) the program
makes itself. The program is stopped once it has said that its main window is shown and has
described its TLS library, which it asks the network module for after the window is painted.
Usage: startinstalled.py CMAKE BUILD_FOLDER SCRATCH_FOLDER
"""
import os
import queue
import shutil
import subprocess
import sys
import threading
import time

# Only a program that never gets there waits this long: a message box on the way stops it.
WAIT_LIMIT_SECONDS = 120
SHOWN = 'The main window is shown'
TLS = 'built with'
NO_MODULE = 'network module'


def fail(text, output=''):
    print(text)
    if output:
        print('Its output:\n' + output)
    sys.exit(1)


cmake, build, scratch = sys.argv[1:4]
shutil.rmtree(scratch, ignore_errors=True)
prefix = os.path.join(scratch, 'prefix')
home = os.path.join(scratch, 'home')
os.makedirs(home)

install = subprocess.run([cmake, '--install', build, '--prefix', prefix], capture_output=True, text=True)
if install.returncode != 0:
    fail(f'cmake --install to {prefix} failed.', install.stdout + install.stderr)

shared = os.path.join(prefix, 'share', 'QtTallowbridge')
template = next((name for name in os.listdir(os.path.join(shared, 'data')) if name.endswith('.sqlite')), None) \
    if os.path.isdir(os.path.join(shared, 'data')) else None
expected = [os.path.join(prefix, 'bin', 'tallowbridge'), os.path.join(prefix, 'lib', 'tallowbridge', 'tallowbridge-network.so'),
            os.path.join(shared, 'tallowbridge_hu.qm'),
            os.path.join(shared, 'sql'), os.path.join(shared, 'templates', 'mail', 'new_invoice.subject.txt'),
            os.path.join(shared, 'templates', 'mail', 'payment_reminder.body.html')]
missing = [path for path in expected if not os.path.exists(path)]
if template is None:
    missing.append(os.path.join(shared, 'data', '*.sqlite'))
if missing:
    fail('The installation lacks: ' + ', '.join(missing))

settings = os.path.join(home, '.tallowbridge')
os.makedirs(settings, mode=0o700)
database = os.path.join(settings, template)
ini = os.path.join(settings, 'qttallow.ini')
with open(ini, 'w', encoding='utf-8') as file:
    file.write(f'[Database]\nType=QSQLITE\nName={database}\n')
os.chmod(ini, 0o600)

environment = {key: value for key, value in os.environ.items() if not key.startswith('TB_')}
environment.update({'HOME': home, 'QT_QPA_PLATFORM': 'offscreen', 'QT_LOGGING_RULES': 'default.debug=true'})
# Started from the scratch folder, so that nothing of the build tree is near it.
program = subprocess.Popen([os.path.join(prefix, 'bin', 'tallowbridge')], cwd=scratch, env=environment,
                           stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                           errors='replace')
lines = queue.Queue()


def read():
    for line in program.stdout:
        lines.put(line)
    lines.put(None)


threading.Thread(target=read, daemon=True).start()
output = []
shown = described = ended = False
deadline = time.monotonic() + WAIT_LIMIT_SECONDS
try:
    while not (shown and described) and not ended:
        try:
            line = lines.get(timeout=max(0.1, deadline - time.monotonic()))
        except queue.Empty:
            break
        ended = line is None
        if not ended:
            output.append(line)
            shown = shown or SHOWN in line
            described = described or TLS in line
            if NO_MODULE in line:
                break
finally:
    if program.poll() is None:
        program.terminate()
        try:
            program.wait(timeout=30)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()

last = ''.join(output[-40:])
if ended:
    fail(f'The installed program ended (exit code {program.returncode}) before its main window was shown.', last)
if not shown:
    fail(f'The installed program did not show its main window within {WAIT_LIMIT_SECONDS} s (a message box on the '
         'way stops it there; its last lines say where).', last)
if not described:
    fail('The installed program did not describe its TLS library: its network module was not loaded.', last)
if not os.path.isfile(database):
    fail(f'The installed program did not copy its SQLite template to {database}.', last)
print(f'The program installed to {prefix} started on a fresh home and showed its main window.')
