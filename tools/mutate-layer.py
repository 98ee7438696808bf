#!/usr/bin/python3
"""Breaks each rule of the form layer in turn and runs a tree's tests against it: a rule whose
mutation no test catches is a rule the tests do not prove.

Usage: tools/mutate-layer.py [PRESET] [NAME...]
PRESET is a configured build preset (headless unless given: the one platform that keeps none of
the layer's rules); NAME picks mutations by name (all unless given). For each mutation the source
file is changed, the tree built and its tests run, and the file put back, whatever happens; the
last lines name, for each mutation, the tests that failed (the soaks left out). Exits 1 if any
mutation survived."""
import os
import re
import signal
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# name, file, the text as it is, the text broken
MUTATIONS = [
    ('innermost-not-raised', 'ui/Boxes.cpp',
     'driver::RaiseBox(Stack().back()->native);', '{}'),
    ('box-not-above-innermost', 'ui/Boxes.cpp',
     'box.spec.above = Stack().empty() ? nullptr : Stack().back()->native;', ''),
    ('focus-not-restored', 'ui/Boxes.cpp',
     'driver::SetFocus(control->Native());', 'static_cast<void>(control);'),
    ('answer-from-any-box', 'ui/Boxes.cpp',
     'OpenBox &innermost = *Stack().back();',
     'OpenBox &innermost = *Stack().front();'),
    ('last-resort-no-loop', 'ui/Boxes.cpp',
     'while (!lastresortanswered)\n        loop::Turn(-1);', ''),
    ('last-resort-input-kept', 'ui/Boxes.cpp',
     'const bool any = !Stack().empty() || lastresortopen;', 'const bool any = !Stack().empty();'),
    ('last-resort-focus-not-restored', 'ui/Boxes.cpp',
     '    lastresortopen = false;\n    try {\n        Block();\n        GiveKeyboardBack();',
     '    lastresortopen = false;\n    try {\n        Block();'),
    ('deleted-timer-tick-kept', 'ui/Loop.cpp',
     'void Unmake(TTimer &timer) noexcept\n{\n    Drop(timer);',
     'void Unmake(TTimer &timer) noexcept\n{\n    static_cast<void>(timer);'),
    ('tick-before-waiting-input', 'ui/Loop.cpp',
     '    if (driver::Process(0))\n        return;\n    if (PayOne())\n        return;',
     '    if (PayOne())\n        return;\n    if (driver::Process(0))\n        return;'),
    ('several-ticks-owed', 'ui/Loop.cpp',
     'if (std::find(Owed().begin(), Owed().end(), &timer) == Owed().end())', 'if (true)'),
    ('restarted-timer-tick-kept', 'ui/TTimer.cpp',
     '    // A tick owed from the old period is dropped with it.\n    ui::loop::Drop(*this);', ''),
    ('stale-tick-of-stopped-timer', 'ui/FormEvents.cpp',
     '        if (found->Ticking())\n            loop::Owe(*found);', '        loop::Owe(*found);'),
    ('tick-inside-own-handler', 'ui/TTimer.cpp',
     'if (inhandler || !OnTimer)', 'if (!OnTimer)'),
    ('press-target-unchecked', 'ui/FormEvents.cpp',
     'if (target != form.handle || press.target != form.handle || !form.loaded ||',
     'if (target != form.handle || !form.loaded ||'),
    ('input-under-a-box', 'ui/FormEvents.cpp',
     'static bool TakesInput(const TForm &form) { return form.loaded && !modal::Any(); }',
     'static bool TakesInput(const TForm &form) { return form.loaded; }'),
    ('release-under-a-box', 'ui/FormEvents.cpp',
     '|| !form.loaded || modal::Any())', '|| !form.loaded)'),
    ('capture-loss-ignored', 'ui/FormEvents.cpp',
     '            press.clickable = false;', '            static_cast<void>(press);'),
    ('unchecked-radio-click-counted', 'ui/FormEvents.cpp',
     '            if (!radio->Checked())\n                return;', ''),
    ('close-under-a-box', 'ui/FormEvents.cpp',
     'if (found != nullptr && FormEvents::TakesInput(*found))', 'if (found != nullptr)'),
    ('program-close-ignored', 'ui/FormEvents.cpp',
     'TForm *found = form == applicationclose ? MainForm() : FormNamed(form);',
     'TForm *found = FormNamed(form);'),
    ('form-shown-under-box-takes-input', 'ui/TForm.cpp',
     'ui::driver::EnableInput(window.get(), !ui::modal::Any());',
     'ui::driver::EnableInput(window.get(), true);'),
    ('no-first-focus', 'ui/TForm.cpp',
     '        ui::driver::SetFocus(order.front()->Native());', '        static_cast<void>(order);'),
    ('second-run-returns', 'ui/TApplication.cpp', '    ui::loop::Resume();\n', ''),
    ('moved-from-handler-left-in-its-slot', 'ui/Dispatch.h', '    slot = nullptr;\n', ''),
    ('handler-destroyed-while-running', 'ui/Dispatch.h',
     '    Handler held = std::move(slot);', '    Handler &held = slot;'),
    ('columns-press-not-the-forms', 'ui/FormEvents.cpp',
     '        return picker->Owner()->Handle();', '        return picker != nullptr ? target : target;'),
    ('column-activated-under-box', 'ui/FormEvents.cpp',
     'dynamic_cast<TColumnPicker *>(InputControl(handle));',
     'dynamic_cast<TColumnPicker *>(ControlNamed(handle));'),
    ('column-activated-past-the-last', 'ui/FormEvents.cpp',
     ' || column >= static_cast<int>(picker->Columns().size())', ''),
    ('focus-frame-not-repainted', 'ui/FormEvents.cpp',
     '        Dispatch([picker] { picker->Owner()->Repaint(); });', '        (void)picker;'),
    ('focus-frame-not-drawn', 'ui/FormEvents.cpp',
     '                driver::DrawFocusRect(surface, rect);', '                (void)rect, (void)surface;'),
    ('same-text-set-again', 'ui/TControl.cpp', '    if (text != Text())', '    if (true)'),
]


def run(command, cwd=ROOT):
    return subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True)


def failed_tests(preset):
    tree = os.path.join(ROOT, 'build', preset)
    # The soaks measure memory over minutes and prove no rule of the layer's: left out.
    done = run(['ctest', '--test-dir', tree, '-j', str(os.cpu_count() or 2), '--timeout', '120',
                '-LE', 'soak'])
    return re.findall(r'^\s*\d+ - (\S+) \(', done.stdout, re.M)


def main():
    # Ended from outside (a time limit, Ctrl+C), it still puts the broken file back.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    args = sys.argv[1:]
    if args and args[0] in ('-h', '--help'):
        print(__doc__)
        return
    preset = args.pop(0) if args and not any(m[0] == args[0] for m in MUTATIONS) else 'headless'
    chosen = [m for m in MUTATIONS if not args or m[0] in args]
    results = []
    for name, path, before, after in chosen:
        source = os.path.join(ROOT, path)
        with open(source) as f:
            text = f.read()
        if text.count(before) != 1:
            results.append((name, 'NOT APPLIED: the text is not in ' + path + ' once'))
            continue
        try:
            with open(source, 'w') as f:
                f.write(text.replace(before, after))
            built = run(['cmake', '--build', '--preset', preset])
            if built.returncode != 0:
                results.append((name, 'does not build: ' + built.stdout[-300:]))
                continue
            failed = failed_tests(preset)
            results.append((name, ', '.join(failed) if failed else 'SURVIVED'))
        finally:
            with open(source, 'w') as f:
                f.write(text)
        print(name + ': ' + results[-1][1], flush=True)
    run(['cmake', '--build', '--preset', preset])
    print('\n' + preset)
    for name, outcome in results:
        print(f'{name}: {outcome}')
    sys.exit(1 if any(o == 'SURVIVED' or o.startswith('NOT') for _, o in results) else 0)


if __name__ == '__main__':
    main()
