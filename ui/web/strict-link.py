#!/usr/bin/python3
"""Runs a link and fails it on any warning the link prints, which it passes on.

Usage: strict-link.py COMMAND [ARGUMENT...]

The program's link has one warning that matters: a pattern of the suspension list
(asyncify-only.txt) that matches no function, which means the list has drifted from the code
(a function renamed, or inlined into its caller); Emscripten only warns of it."""
import subprocess
import sys

if len(sys.argv) < 2:
    sys.exit(__doc__)
run = subprocess.run(sys.argv[1:], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
sys.stdout.write(run.stdout)
warnings = [line for line in run.stdout.splitlines() if 'warning:' in line.lower()]
if run.returncode != 0:
    sys.exit(run.returncode)
if warnings:
    sys.exit('strict-link.py: the link warned (%d); a warning fails it:\n%s' % (len(warnings), '\n'.join(warnings)))
