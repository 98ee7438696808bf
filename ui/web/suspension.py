#!/usr/bin/python3
"""Which functions of a linked program can be on the stack when it suspends, and whether the
suspension transform instrumented them.

The page's program suspends in its waits (the imports written with EM_ASYNC_JS); every function that
can be on the stack then must be instrumented for it (ASYNCIFY), or the stack is unwound through it
as if the call had returned. Instrumenting everything would make the module larger and the search
slower, so the link instruments what this finds: the functions from which a wait can be reached in
the module's call graph, read from the linked module (wasm-dis, with the names of the link's symbol
map). The graph is sound for what this program does:
- a direct call is an edge;
- an exception trampoline (invoke_*) with a constant table index is a call of that table entry; with
  another index, of every entry of its type;
- an indirect call is a call of every table entry of its type (the engine traps on any other);
- no other import calls back into the module (the page's layer queues its events and returns).

  suspension.py derive MODULE.wasm SYMBOLS PROGRAM.js   prints the names, one a line
  suspension.py check MODULE.wasm SYMBOLS PROGRAM.js    fails naming any not instrumented
  suspension.py why MODULE.wasm SYMBOLS PROGRAM.js NAME  how NAME (mangled or not) reaches a wait"""
import collections
import re
import shutil
import subprocess
import sys

# Emscripten's own imports that suspend, beside those written with EM_ASYNC_JS.
EMSCRIPTEN_SUSPENDING = {'emscripten_sleep', 'emscripten_wget', 'emscripten_wget_data',
                         'emscripten_scan_registers', 'emscripten_lazy_load_code',
                         'emscripten_fiber_swap', '_emval_await'}
TRAMPOLINE = re.compile(r'(legalimport\$)?invoke_')


def read_names(symbols):
    """A symbol map's function names by index, its escapes (a character as \\xx) undone."""
    names = {}
    with open(symbols, encoding='utf-8') as lines:
        for line in lines:
            index, name = line.rstrip('\n').split(':', 1)
            names[int(index)] = re.sub(r'\\([0-9a-f]{2})', lambda m: chr(int(m.group(1), 16)), name)
    return names


class Module:
    """A linked module's functions, their types, calls and table, with the symbol map's names."""

    def __init__(self, wasm, symbols):
        text = subprocess.run(['wasm-dis', wasm], check=True, capture_output=True, text=True).stdout
        self.names = read_names(symbols)
        types = {m.group(1): self._signature(m.group(2))
                 for m in re.finditer(r'^ \(type \$(\S+) \(func(.*)\)\)$', text, re.M)}
        self.signature = {}  # function -> (params, results)
        self.body = {}  # function -> its text; imports have none
        self.order = []  # functions by index, imports first
        self.position = {}  # function -> its index
        for m in re.finditer(r'^ \(import "[^"]*" "[^"]*" \(func \$(\S+)(.*)\)\)$', text, re.M):
            self._add(m.group(1), self._signature(m.group(2)), None)
        self.imports = len(self.order)
        for chunk in re.split(r'^(?= \(func )', text, flags=re.M)[1:]:
            m = re.match(r' \(func \$(\S+)([^\n]*)', chunk)
            self._add(m.group(1), self._signature(m.group(2)), chunk)
        if len(self.names) != len(self.order):
            sys.exit('suspension.py: %s names %d functions, %s has %d'
                     % (symbols, len(self.names), wasm, len(self.order)))
        self.table = {}  # table index -> function
        for m in re.finditer(r'^ \(elem \(i32.const (\d+)\) (.*)\)$', text, re.M):
            for i, function in enumerate(re.findall(r'\$(\S+)', m.group(2))):
                self.table[int(m.group(1)) + i] = function
        if '(table ' in text and not self.table:
            sys.exit('suspension.py: the table of %s has entries this does not read' % wasm)
        by_type = collections.defaultdict(set)
        for function in self.table.values():
            by_type[self.signature[function]].add(function)
        self.calls = {f: self._callees(f, types, by_type) for f in self.order}

    @staticmethod
    def _signature(text):
        params = ' '.join(re.findall(r'\(param (?:\$\S+ )?([^)]*)\)', text)).split()
        results = ' '.join(re.findall(r'\(result ([^)]*)\)', text)).split()
        return tuple(params), tuple(results)

    def _add(self, function, signature, body):
        self.position[function] = len(self.order)
        self.order.append(function)
        self.signature[function] = signature
        self.body[function] = body

    def name(self, function):
        return self.names[self.position[function]]

    def _callees(self, function, types, by_type):
        body = self.body[function]
        if body is None:
            if not TRAMPOLINE.match(self.name(function)):
                return set()
            params, results = self.signature[function]
            # A trampoline whose target is not known calls any entry of its type, or any entry.
            return by_type.get((params[1:], results), set(self.table.values()))
        callees = set()
        for callee, first in re.findall(r'\(call \$([^\s)]+)\)?\n *([^\n]*)', body):
            if TRAMPOLINE.match(self.name(callee)):
                index = re.fullmatch(r'\(i32.const (\d+)\)', first)
                if index and int(index.group(1)) in self.table:
                    callees.add(self.table[int(index.group(1))])
                    continue
            callees.add(callee)
        for type_name in re.findall(r'\(call_indirect (?:\$\S+ )?\(type \$([^)\s]+)\)', body):
            callees |= by_type.get(types[type_name], set())
        return callees

    def named(self, name):
        return [f for f in self.order if self.name(f) == name]


def suspending_imports(module, program_js):
    with open(program_js, encoding='utf-8') as js:
        written = set(re.findall(r'function __asyncjs__(\w+)\(', js.read()))
    return {f for f in module.order[:module.imports]
            if module.name(f) in written | EMSCRIPTEN_SUSPENDING}


def reaching(module, waits):
    """Every function from which one of waits can be reached, each with its next step there."""
    callers = collections.defaultdict(set)
    for function, callees in module.calls.items():
        for callee in callees:
            callers[callee].add(function)
    step = {w: None for w in waits}
    todo = collections.deque(waits)
    while todo:
        callee = todo.popleft()
        for caller in callers[callee]:
            if caller not in step:
                step[caller] = callee
                todo.append(caller)
    return step


def instrumented(module):
    """The functions that read the transform's state: those it instrumented."""
    start = module.named('asyncify_start_unwind')
    if not start:
        sys.exit('suspension.py: the module has no asyncify_start_unwind; was it linked with ASYNCIFY?')
    state = re.search(r'\(global.set \$(\S+)\n', module.body[start[0]]).group(1)
    get = '(global.get $%s)' % state
    return {f for f in module.order if module.body[f] and get in module.body[f]}


def analyse(wasm, symbols, program_js):
    module = Module(wasm, symbols)
    waits = suspending_imports(module, program_js)
    if not waits:
        sys.exit('suspension.py: %s has no suspending import (no __asyncjs__ function in %s)'
                 % (wasm, program_js))
    step = reaching(module, waits)
    if not any(module.name(f) in ('main', '__main_argc_argv') for f in step):
        sys.exit('suspension.py: main cannot reach a wait in %s; the call graph is not read right'
                 % wasm)
    on_stack = [f for f in module.order[module.imports:] if f in step]
    return module, on_stack, step


def readable(text):
    """Names demangled where binutils' c++filt is at hand (the link keeps them mangled)."""
    if not shutil.which('c++filt'):
        return text
    return subprocess.run(['c++filt'], input=text, capture_output=True, text=True).stdout or text


def path(module, step, function):
    names = []
    while function is not None:
        names.append(module.name(function))
        function = step[function]
    return '\n    -> '.join(names)


def main(argv):
    if len(argv) < 5 or argv[1] not in ('derive', 'check', 'why'):
        sys.exit(__doc__)
    module, on_stack, step = analyse(*argv[2:5])
    if argv[1] == 'derive':
        sys.stdout.write(''.join(module.name(f) + '\n' for f in on_stack))
    elif argv[1] == 'check':
        done = instrumented(module)
        missing = [f for f in on_stack if f not in done]
        if missing:
            sys.exit(readable('suspension.py: %d functions can be on the stack of a wait but are '
                              'not instrumented:\n  %s'
                              % (len(missing), '\n  '.join(path(module, step, f) for f in missing))))
    else:
        found = module.named(argv[5]) if len(argv) > 5 else []
        if not found and len(argv) > 5:  # a demangled name
            demangled = readable(''.join(module.name(f) + '\n' for f in module.order)).splitlines()
            found = [f for f, name in zip(module.order, demangled) if name == argv[5]]
        if not found:
            sys.exit('suspension.py: no function named %r' % (argv[5] if len(argv) > 5 else ''))
        for f in found:
            print(readable(path(module, step, f) if f in step else module.name(f) + ': reaches no wait'))


if __name__ == '__main__':
    main(sys.argv)
