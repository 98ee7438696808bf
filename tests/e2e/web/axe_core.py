#!/usr/bin/python3
# axe-core, the rules engine the page's accessibility tests run inside the page, installed from the
# npm registry into a directory of the build tree, once: a copy already there is used as it is, so
# that the tests run offline after one fetch; where there is none and npm cannot get one, the
# failure says what to do.
#
#   axe_core.py DIRECTORY    fetches it into DIRECTORY if it is not there; prints axe.min.js's path
import os
import shutil
import subprocess
import sys

# The version the page's checks were written against.
VERSION = '4.14.1'


def script(directory):
    """Where axe.min.js is once installed in directory."""
    return os.path.join(directory, 'node_modules', 'axe-core', 'axe.min.js')


def missing(directory):
    """Why the tests cannot have axe-core from directory, or None."""
    if os.path.isfile(script(directory)):
        return None
    return ('axe-core is not in %s: run tests/e2e/web/axe_core.py %s (scripts/deps.sh test does, with '
            'npm), or copy axe.min.js of axe-core %s to %s' % (directory, directory, VERSION, script(directory)))


def fetch(directory):
    """axe.min.js's path, installed with npm first if it is not there; SystemExit saying why not."""
    if not missing(directory):
        return script(directory)
    npm = shutil.which('npm')
    if not npm:
        raise SystemExit('npm is missing, which fetches axe-core for the accessibility tests '
                         '(scripts/deps.sh test installs it)')
    os.makedirs(directory, exist_ok=True)
    command = [npm, 'install', '--prefix', directory, '--no-audit', '--no-fund', '--no-save',
               '--no-package-lock', '--loglevel=error', 'axe-core@' + VERSION]
    try:
        done = subprocess.run(command, capture_output=True, text=True, timeout=300)
        said = (done.stdout + done.stderr).strip()
        failed = done.returncode != 0
    except subprocess.TimeoutExpired:
        said, failed = 'no answer in 300 s', True
    if failed or missing(directory):
        raise SystemExit('axe-core %s could not be fetched from the npm registry (%s).\nOffline? Run '
                         'this again once the registry can be reached: %s\nor copy axe.min.js of '
                         'axe-core %s to %s' % (VERSION, ' / '.join(said.splitlines()[:3]) or 'npm said nothing',
                                                ' '.join(command), VERSION, script(directory)))
    return script(directory)


if __name__ == '__main__':
    if len(sys.argv) != 2 or sys.argv[1] in ('-h', '--help'):
        print('usage: axe_core.py DIRECTORY', file=sys.stderr)
        sys.exit(2)
    print(fetch(os.path.abspath(sys.argv[1])))
