#!/usr/bin/python3
"""Links the page's program so that exactly the functions that can be on the stack of a wait are
instrumented for suspending, and fails the link on any warning.

Usage: link.py COMMAND [ARGUMENT...]   (the program's link command, ending in nothing of its own)

The list of functions to instrument is derived, never written by hand, so it cannot drift from the
code:
1. a probe link: the same command instrumenting main alone, with a symbol map, into a directory
   beside the program (tamlo.js.probe);
2. suspension.py reads the probe's module and names every function from which a wait can be reached
   (tamlo.suspension.txt beside the program, one name a line, as Emscripten's list takes them);
3. the link itself, with that list and a symbol map; any warning it prints fails it (a name of the
   list that matches nothing is only a warning of Emscripten's);
4. suspension.py checks the linked module: every function that can be on the stack of a wait was
   instrumented.
The optimizer runs before the suspension transform in both links, so the probe's functions are the
ones the transform sees."""
import os
import re
import subprocess
import sys

# suspension.py beside is imported from the source tree, which the build never writes into.
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
SUSPENSION = os.path.join(HERE, 'suspension.py')
sys.path.insert(0, HERE)
import suspension  # noqa: E402


def run(command):
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    sys.stdout.write(done.stdout)
    if done.returncode != 0:
        sys.exit(done.returncode)
    return done.stdout


def strict(command):
    warnings = [line for line in run(command).splitlines() if 'warning:' in line.lower()]
    if warnings:
        sys.exit('link.py: the link warned (%d); a warning fails it:\n%s'
                 % (len(warnings), '\n'.join(warnings)))


def with_output(command, output):
    at = command.index('-o')
    return command[:at + 1] + [output] + command[at + 2:]


def as_pattern(name):
    """A name as Emscripten's list takes it. The link keeps names mangled (--no-demangle), so they
    hold no space, comma or bracket; Emscripten reads a '.' as a space, so a '.' (of a suffix that
    tells two functions of one name apart) and the character before it are matched by a wildcard,
    which the optimizer could not match where the part before it is a whole name."""
    return re.sub(r'[^.]?\.', '*', name)


def optimizer_matches(pattern, value):
    """The optimizer's wildcard match, step by step; raises where the optimizer aborts (a '*' met
    with all of the value consumed)."""
    for i, c in enumerate(pattern):
        if c == '*':
            if optimizer_matches(pattern[i + 1:], value[i:]):
                return True
            if not value:
                return False
            if i == len(value):
                raise ValueError('the optimizer aborts matching %r against %r' % (pattern, value))
            return optimizer_matches(pattern[i:], value[i + 1:])
        if i >= len(value) or c != value[i]:
            return False
    return len(pattern) == len(value)


def patterns(names, every_name):
    """The list for names, checked against every function name of the module as the optimizer will
    match it."""
    listed = sorted({as_pattern(name) for name in names})
    for pattern in (p for p in listed if '*' in p):
        try:
            matched = [value for value in every_name if optimizer_matches(pattern, value)]
        except ValueError as abort:
            sys.exit('link.py: %s' % abort)
        if not matched:
            sys.exit('link.py: the pattern %r matches no function' % pattern)
    return listed


def analysis(mode, program):
    base = os.path.splitext(program)[0]
    return [sys.executable, SUSPENSION, mode, base + '.wasm', program + '.symbols', program]


def main(command):
    if '-o' not in command or any('ASYNCIFY_ONLY' in argument for argument in command):
        sys.exit('link.py: a link command with -o and without a list of its own is expected')
    program = command[command.index('-o') + 1]
    probe_dir = program + '.probe'
    os.makedirs(probe_dir, exist_ok=True)
    probe = os.path.join(probe_dir, os.path.basename(program))
    only_main = os.path.join(probe_dir, 'main.txt')
    with open(only_main, 'w', encoding='utf-8') as out:
        out.write('main\n')
    strict(with_output(command, probe) + ['-s', 'ASYNCIFY_ONLY=@' + only_main, '--emit-symbol-map'])

    names = subprocess.run(analysis('derive', probe), check=True, stdout=subprocess.PIPE,
                           text=True).stdout.splitlines()
    every_name = list(suspension.read_names(probe + '.symbols').values())
    listed = os.path.splitext(program)[0] + '.suspension.txt'
    with open(listed, 'w', encoding='utf-8') as out:
        out.write(''.join(pattern + '\n' for pattern in patterns(names, every_name)))

    strict(command + ['-s', 'ASYNCIFY_ONLY=@' + listed, '--emit-symbol-map'])
    if subprocess.run(analysis('check', program)).returncode != 0:
        # No program that unwinds through a function as if it had returned is left behind.
        for output in (program, os.path.splitext(program)[0] + '.wasm'):
            os.remove(output)
        sys.exit(1)


if __name__ == '__main__':
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    try:
        main(sys.argv[1:])
    except subprocess.CalledProcessError as failed:
        sys.exit(failed.returncode)
