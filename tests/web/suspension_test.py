#!/usr/bin/python3
"""The page's program instruments every function that can be on the stack of a wait, by a list its
link derives: the linked program passes the check, the link's probe (main alone instrumented) fails
it, the derived list names what reaches a wait and not what cannot, and the link's patterns are
matched as the optimizer matches them.

  suspension_test.py PROGRAM.js   (the linked page program; its probe beside it in PROGRAM.js.probe)"""
import os
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True
WEB = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'ui', 'web')
sys.path.insert(0, WEB)
import link  # noqa: E402

SUSPENSION = os.path.join(WEB, 'suspension.py')
PROGRAM = None


def analysis(mode, program, *more):
    base = os.path.splitext(program)[0]
    return subprocess.run([sys.executable, SUSPENSION, mode, base + '.wasm', program + '.symbols',
                           program, *more], capture_output=True, text=True)


def probe():
    return os.path.join(PROGRAM + '.probe', os.path.basename(PROGRAM))


class LinkedProgram(unittest.TestCase):
    def test_every_function_that_can_be_on_the_stack_of_a_wait_is_instrumented(self):
        run = analysis('check', PROGRAM)
        self.assertEqual(run.returncode, 0, run.stderr)

    def test_a_module_with_main_alone_instrumented_fails_the_check_naming_the_loop(self):
        run = analysis('check', probe())
        self.assertNotEqual(run.returncode, 0, 'the probe passed the check')
        for name in ('ui::driver::Process(int)', 'ui::loop::Turn(int)', 'TForm1::Button1Click(TObject*)'):
            self.assertIn(name, run.stderr)
        self.assertIn('-> tamlo_wait', run.stderr)

    def test_the_list_names_what_reaches_a_wait_also_through_handlers_and_not_what_cannot(self):
        run = analysis('derive', probe())
        self.assertEqual(run.returncode, 0, run.stderr)
        names = set(run.stdout.split())
        # The loop; a handler, which reaches a box; the dispatch, which reaches handlers only
        # through indirect calls; the window's timer handler, which the tick reaches only through
        # the dispatch (the tick itself is inlined into the loop).
        for reaching in ('main', '_ZN2ui6driver7ProcessEi', '_ZN2ui4loop4TurnEi',
                         '_ZN6TForm112Button1ClickEP7TObject', '_ZN2ui8DispatchENS_10HandlerRefE',
                         '_ZN6TForm111Timer1TimerEP7TObject'):
            self.assertIn(reaching, names)
        for not_reaching in ('malloc', 'free', 'asyncify_start_unwind'):
            self.assertNotIn(not_reaching, names)

    def test_the_link_used_the_list_its_linked_module_derives(self):
        run = analysis('derive', PROGRAM)
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(os.path.splitext(PROGRAM)[0] + '.suspension.txt', encoding='utf-8') as used:
            self.assertEqual(used.read().split(), sorted({link.as_pattern(n) for n in run.stdout.split()}))

    def test_why_tells_how_a_function_reaches_a_wait(self):
        for name in ('_ZN2ui4loop4TurnEi', 'ui::loop::Turn(int)'):
            with self.subTest(name=name):
                run = analysis('why', PROGRAM, name)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(run.stdout.split('\n')[0], 'ui::loop::Turn(int)')
                self.assertIn('-> ui::driver::Process(int)', run.stdout)


class Patterns(unittest.TestCase):
    CASES = [  # pattern, value, whether the optimizer matches it
        ('main', 'main', True),
        ('main', 'mains', False),
        ('_ZN1AD2E*1', '_ZN1AD2Ev.1', True),
        ('_ZN1AD2E*1', '_ZN1AD2Ev', False),
        ('a*', 'abc', True),
        ('*c', 'abc', True),
        ('a*d', 'abc', False),
    ]

    def test_the_optimizer_s_match(self):
        for pattern, value, matches in self.CASES:
            with self.subTest(pattern=pattern, value=value):
                self.assertEqual(link.optimizer_matches(pattern, value), matches)

    def test_a_wildcard_after_a_whole_name_is_where_the_optimizer_aborts(self):
        with self.assertRaises(ValueError):
            link.optimizer_matches('_ZN1AD2Ev*1', '_ZN1AD2Ev')

    def test_a_suffixed_name_becomes_a_pattern_that_matches_it_and_not_its_base(self):
        pattern = link.as_pattern('_ZN1AD2Ev.1')
        self.assertNotIn('.', pattern)
        self.assertTrue(link.optimizer_matches(pattern, '_ZN1AD2Ev.1'))
        self.assertFalse(link.optimizer_matches(pattern, '_ZN1AD2Ev'))
        self.assertEqual(link.patterns(['_ZN1AD2Ev.1'], ['_ZN1AD2Ev', '_ZN1AD2Ev.1']), [pattern])


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    PROGRAM = os.path.abspath(sys.argv.pop())
    unittest.main(verbosity=2)
