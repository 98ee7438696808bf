#!/usr/bin/python3
"""The browser server of the page's tests (browser_pool.py) in a state directory of its own: a
browser that dies under a test fails that test, with a message, and the next test gets another;
tests at once get browsers of their own; the server ends with what started it; --stop leaves no
process and no scratch directory behind.

  browser_pool_test.py STATE-DIRECTORY PROGRAM.js [unittest options]

PROGRAM.js is a test program of the page (tests/window's), run through run_page_tests.py.
"""
import json
import os
import subprocess
import sys
import unittest

import psutil

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import browser_pool  # noqa: E402
from chromium import poll  # noqa: E402

POOL = os.path.join(HERE, 'browser_pool.py')
RUN = os.path.join(HERE, 'run_page_tests.py')
state = program = None


def server():
    with open(os.path.join(state, 'server.json')) as f:
        return json.load(f)


def counts():
    return json.loads(subprocess.run([sys.executable, POOL, '--status', state], check=True,
                                     capture_output=True, text=True).stdout)


def session_processes(session):
    found = []
    for process in psutil.process_iter():
        try:
            if os.getsid(process.pid) == session:
                found.append(process)
        except (OSError, psutil.Error):
            pass
    return found


def scratch_directories():
    with open(os.path.join(state, 'scratch')) as f:
        return f.read().split()


def running(run):
    """Reads the run's output up to its first test's start: the page is running the program."""
    for line in run.stdout:
        if line.startswith('[ RUN      ]'):
            return
    raise AssertionError('the program ran no test: ' + run.stderr.read())


def run_page(*arguments):
    return subprocess.Popen([sys.executable, RUN, program] + list(arguments), text=True,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            env=dict(os.environ, TAMLO_BROWSER_POOL=state))


class BrowserPool(unittest.TestCase):
    def setUp(self):
        subprocess.run([sys.executable, POOL, '--start', state], check=True, capture_output=True)
        self.server = server()

    def tearDown(self):
        scratch = scratch_directories() if os.path.exists(os.path.join(state, 'scratch')) else []
        stopped = subprocess.run([sys.executable, POOL, '--stop', state], capture_output=True, text=True)
        self.assertEqual(stopped.returncode, 0, 'the server left processes running:\n' + stopped.stderr)
        self.assertEqual(session_processes(self.server['session']), [])
        self.assertEqual([d for d in scratch if os.path.exists(d)], [])
        self.assertFalse(os.path.exists(os.path.join(state, 'server.json')))

    def test_a_browser_that_dies_fails_its_test_and_the_next_test_gets_another(self):
        run = run_page()
        running(run)
        drivers = [p for p in session_processes(self.server['session']) if p.name() == 'chromedriver']
        self.assertEqual(len(drivers), 1)
        browsers = [p for p in drivers[0].children() if p.name() == 'chromium']
        self.assertEqual(len(browsers), 1)
        browsers[0].kill()
        _, said = run.communicate(timeout=120)
        self.assertNotEqual(run.returncode, 0)
        self.assertIn('browser 1 of the pool in %s stopped answering' % state, said)
        again = run_page('--gtest_filter=Focus.TabVisitsTheControls*')
        out, said = again.communicate(timeout=120)
        self.assertEqual(again.returncode, 0, said)
        self.assertIn('[  PASSED  ] 1 test.', out)
        self.assertEqual(counts()['started'], 2)

    def test_tests_at_once_hold_browsers_of_their_own_and_the_next_reuses_one(self):
        first = browser_pool.lease(state, 'first')
        second = browser_pool.lease(state, 'second')
        self.assertNotEqual(first.number, second.number)
        pages = []
        for browser, mark in ((first, 'one'), (second, 'two')):
            pages.append(browser.page())
            pages[-1].navigate('data:text/html,' + mark)
        self.assertEqual([page.evaluate('document.body.textContent') for page in pages], ['one', 'two'])
        # Each browser holds its first tab and the tab its test opened, nothing of the other test's.
        self.assertEqual(len(first.driver.window_handles), 2)
        self.assertEqual(len(second.driver.window_handles), 2)
        pages[1].navigate('data:text/html,left open')
        second.close()
        third = browser_pool.lease(state, 'third')
        self.assertEqual(third.number, second.number)
        self.assertEqual(third.driver.window_handles, [third.first])
        third.close()
        first.close()
        self.assertEqual(counts()['started'], 2)

    def test_a_test_killed_mid_run_leaves_its_browser_to_the_next(self):
        run = run_page()
        running(run)
        run.kill()
        run.communicate()
        # The server takes the browser back when the killed test's connection goes, and closes the
        # tab the test left.
        poll(lambda: counts()['held'] == 0, 60, 'the browser to be back')
        browser = browser_pool.lease(state, 'after')
        self.assertEqual(browser.number, 1)
        self.assertEqual(browser.driver.window_handles, [browser.first])
        browser.close()
        again = run_page('--gtest_filter=Focus.TabVisitsTheControls*')
        out, said = again.communicate(timeout=120)
        self.assertEqual(again.returncode, 0, said)
        self.assertIn('[  PASSED  ] 1 test.', out)
        self.assertEqual(counts()['started'], 1)


class Watchdog(unittest.TestCase):
    def test_the_server_ends_with_the_process_that_started_it(self):
        # Whatever this test finds, nothing of the server outlives it.
        self.addCleanup(subprocess.run, [sys.executable, POOL, '--stop', state], capture_output=True)
        # Started by a process that ends at once, as a killed ctest does.
        subprocess.run([sys.executable, '-c', 'import subprocess, sys; subprocess.run([sys.executable, %r, '
                        '"--start", %r], check=True)' % (POOL, state)], check=True, capture_output=True)
        started = server()
        scratch = scratch_directories()
        poll(lambda: not psutil.pid_exists(started['pid']), 60, 'the server to end')
        poll(lambda: not session_processes(started['session']), 30, 'the browsers to end')
        self.assertEqual([d for d in scratch if os.path.exists(d)], [])
        self.assertFalse(os.path.exists(os.path.join(state, 'server.json')))
        with self.assertRaisesRegex(browser_pool.PoolError, 'no browser server in'):
            browser_pool.lease(state, 'late')


if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    state, program = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(state, exist_ok=True)
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
