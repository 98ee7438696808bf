#!/usr/bin/python3
"""Tries every command of the README's code blocks against the trees the test command built: each
script named exists and answers --help, each preset named exists, each `ctest -R` pattern selects a
test in its tree, each program path named exists in its tree, each gtest filter selects a test, and
every other command is on the PATH. Nothing is built or installed here.

Usage: tests/docs/readme_commands.py [README]   (the repository's README.md unless given)
The last line says how many commands passed and failed; the exit code is 1 if any failed."""
import json
import os
import re
import shlex
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def run(command, cwd=ROOT):
    return subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True, stdin=subprocess.DEVNULL, timeout=120)


def presets():
    """The presets by kind (configure, build, test, workflow), read from CMakePresets.json."""
    with open(os.path.join(ROOT, 'CMakePresets.json')) as f:
        data = json.load(f)
    return {kind: {p['name'] for p in data.get(kind + 'Presets', []) if not p.get('hidden')}
            for kind in ('configure', 'build', 'test', 'workflow')}


PRESETS = presets()


def tested_trees():
    """The trees the test command builds: the presets its scripts name."""
    trees = set()
    for name in os.listdir(os.path.join(ROOT, 'scripts')):
        if name.startswith('test') or name == 'fuzz.sh':
            with open(os.path.join(ROOT, 'scripts', name)) as f:
                trees.update(re.findall(r'\bpreset\s+"?([\w-]+)', f.read()))
    return trees & PRESETS['configure']


TESTED = tested_trees()


def commands(readme):
    """Each code block's commands: continuation lines joined, with the directory a `cd` moved to."""
    with open(readme) as f:
        text = f.read()
    # Blocks of commands have no language; output is marked (```text).
    blocks, inside, language, lines = [], False, '', []
    for line in text.splitlines():
        if line.startswith('```'):
            if inside and not language:
                blocks.append('\n'.join(lines) + '\n')
            inside, language, lines = not inside, line[3:].strip(), []
        elif inside:
            lines.append(line)
    for block in blocks:
        cwd = ROOT
        for line in block.replace('\\\n', ' ').splitlines():
            line = line.strip()
            # Comments, and what is typed at a program's own prompt (a debugger's).
            if not line or line.startswith('#') or re.match(r'^[\w-]+> ', line):
                continue
            words = shlex.split(line)
            if words[0] == 'cd':
                cwd = os.path.normpath(os.path.join(cwd, words[1]))
                yield line, cwd, None
                continue
            yield line, cwd, words


def tree_of(cwd, path):
    """The build tree a path inside build/ belongs to, or None."""
    rel = os.path.relpath(os.path.join(cwd, path), ROOT).split(os.sep)
    return rel[1] if len(rel) >= 2 and rel[0] == 'build' else None


def check_tree(cwd, path):
    """A tree the test command builds must be there; any other needs only its preset."""
    tree = tree_of(cwd, path)
    if tree is None:
        return 'not a build tree: ' + path
    if tree not in PRESETS['configure']:
        return 'no preset makes build/' + tree
    if tree in TESTED and not os.path.isfile(os.path.join(ROOT, 'build', tree, 'CMakeCache.txt')):
        return 'build/' + tree + ' is not built, though the test command builds it'
    return None


def check_script(cwd, path):
    full = os.path.normpath(os.path.join(cwd, path))
    if not os.path.isfile(full):
        return path + ' does not exist'
    # A script that does not know --help would take it for work to do: it is never run.
    with open(full) as f:
        if '--help' not in f.read():
            return path + ' answers no --help'
    command = ['/usr/bin/python3', full] if full.endswith('.py') else [full]
    done = run(command + ['--help'], cwd if os.path.isdir(cwd) else ROOT)
    if done.returncode != 0 or not done.stdout.strip():
        return path + ' --help gave ' + str(done.returncode) + ': ' + done.stdout[-200:]
    return None


def option(words, name):
    return words[words.index(name) + 1] if name in words else None


def check_ctest(cwd, words):
    preset = option(words, '--preset')
    if preset is not None:
        if preset not in PRESETS['test']:
            return 'no test preset ' + preset
        return None
    tree = option(words, '--test-dir')
    pattern = option(words, '-R')
    problem = check_tree(cwd, tree)
    if problem:
        return problem
    full = os.path.join(cwd, tree)
    if not os.path.isfile(os.path.join(full, 'CTestTestfile.cmake')):
        return tree + ' is not built: the test command builds it'
    listed = run(['ctest', '--test-dir', full, '-N'] + (['-R', pattern] if pattern else []))
    found = re.search(r'Total Tests: (\d+)', listed.stdout)
    if not found or int(found.group(1)) == 0:
        return 'ctest in ' + tree + ' selects no test with ' + str(pattern)
    return None


def check_cmake(cwd, words):
    for kind, flag in (('workflow', '--workflow'), ('build', '--build'), ('configure', None)):
        if flag is None or flag in words:
            preset = option(words, '--preset')
            if preset is not None:
                return None if preset in PRESETS[kind] else 'no ' + kind + ' preset ' + preset
    if '--install' in words:
        return check_tree(cwd, option(words, '--install'))
    return 'a cmake command this check does not know: ' + ' '.join(words)


def gtest_selects(pattern):
    """Whether the Linux tree's window tests have a test the filter selects."""
    program = os.path.join(ROOT, 'build', 'test', 'tests', 'window', 'tamlo_window_tests')
    if not os.path.isfile(program):
        return False
    listed = run([program, '--gtest_list_tests', '--gtest_filter=' + pattern],
                 os.path.dirname(program))
    return any(line.startswith('  ') for line in listed.stdout.splitlines())


def check(cwd, words):
    # Variables set for the command (a value may be a $(...) of several words), export, and sudo.
    if words[0] == 'export':
        words = words[1:]
        if all(re.match(r'^[A-Z_]+=', word) or not re.match(r'^[A-Z_]', word) for word in words):
            return None
    while words and (re.match(r'^[A-Z_]+=', words[0]) or words[0] == 'sudo'):
        if '$(' in words[0] and ')' not in words[0]:
            while len(words) > 1 and ')' not in words[1]:
                words = words[1:]
            words = words[1:]
        words = words[1:]
    name = words[0]
    if name.endswith('.sh') or name.endswith('.py') or name == '/usr/bin/python3':
        script = words[1] if name == '/usr/bin/python3' else name
        rest = words[2:] if name == '/usr/bin/python3' else words[1:]
        problem = check_script(cwd, script)
        if problem:
            return problem
        if script.endswith('wine-run.sh') and rest and not rest[0].startswith('--'):
            program = os.path.join(cwd, rest[0])
            if (tree_of(cwd, '.') in TESTED or tree_of(cwd, '.') is None) and \
                    not os.path.isfile(program):
                return rest[0] + ' is not in ' + os.path.relpath(cwd, ROOT)
            for argument in rest[1:]:
                if argument.startswith('--gtest_filter=') and not gtest_selects(
                        argument.split('=', 1)[1]):
                    return argument + ' selects no test'
        if script.endswith('mutate-layer.py') and rest and rest[0] not in PRESETS['build']:
            return 'no build preset ' + rest[0]
        return None
    if name == 'ctest':
        return check_ctest(cwd, words)
    if name == 'cmake':
        return check_cmake(cwd, words)
    if shutil.which(name) is None:
        return name + ' is not on the PATH'
    return None


def main():
    readme = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'README.md')
    if readme in ('-h', '--help'):
        print(__doc__)
        return 0
    passed = failed = 0
    for line, cwd, words in commands(readme):
        if words is None:
            problem = check_tree(cwd, '.') if tree_of(cwd, '.') else (
                None if os.path.isdir(cwd) else 'no such directory')
        else:
            problem = check(cwd, words)
        if problem:
            failed += 1
            print('FAILED: ' + line + '\n    ' + problem)
        else:
            passed += 1
            print('ok: ' + line)
    print(f'{passed} passed, {failed} failed')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
