#!/usr/bin/python3
"""Headless Chromium browsers kept for the page's tests of a build tree, so that each test opens a
fresh tab in a browser that is already running instead of starting one of its own.

Usage: browser_pool.py --start STATE   starts the server (ctest's fixture tamlo_browsers, before
                                       the first page test) and waits until its first browser runs
       browser_pool.py --stop STATE    ends the server, its browsers and their scratch directories
                                       (the fixture's cleanup, whatever the tests gave)
       browser_pool.py --status STATE  prints the server's counts: browsers started, tests served

STATE is a directory of the build tree (tests/web/browsers) that holds server.json (the server's
port, process, session and a token that every request carries) and server.log. Nothing goes into
TMPDIR but the browsers' own scratch directories (chromium.Browser), which go with them.

A test leases a browser (lease() below, from run_page_tests.py when TAMLO_BROWSER_POOL names the
directory): the server hands it a browser no other test holds, starting one when every browser is
held, so that there are never more browsers than ctest runs tests at once. The lease is a TCP
connection to 127.0.0.1: the test attaches to the browser's WebDriver session, works in a tab of
its own, closes it and says so; the server then checks the browser (only its first tab left, its
log drained, its cache cleared) and takes it back. A test that dies lets its connection go, and the
server closes what it left open. A browser that fails its check is ended and replaced by the next
lease that needs one; the test that was using it has failed on its own commands.

The server ends by itself when the process that started it (ctest) is gone, or when no browser has
been leased for TAMLO_BROWSER_IDLE seconds (900 unless set): a killed ctest leaves nothing behind.
It and everything it starts are in a session of their own, which --stop ends whole if the server
does not end in time.
"""
import json
import os
import secrets
import shutil
import signal
import socket
import subprocess
import sys
import threading
import time
import traceback

import psutil
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.remote.remote_connection import RemoteConnection
from selenium.webdriver.remote.webdriver import WebDriver as RemoteWebDriver
from selenium.webdriver.chromium.remote_connection import ChromiumRemoteConnection

# The modules beside are imported from the source tree, which the tests never write into.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'e2e', 'web'))
import chromium  # noqa: E402

WIDTH, HEIGHT = 1280, 1024
# The longest a browser takes to start on a loaded machine of two cores, with room to spare.
START_SECONDS = 240
# No WebDriver command of a page test takes long: one that does not answer in this time means the
# browser or ChromeDriver hangs, and the test fails instead of waiting for ctest's time limit.
COMMAND_SECONDS = 120


class PoolError(AssertionError):
    pass


def _read_state(state):
    try:
        with open(os.path.join(state, 'server.json')) as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def _request(server, message, seconds):
    """A connection to the server, message sent on it as one line of JSON, and its answer."""
    connection = socket.create_connection(('127.0.0.1', server['port']), timeout=seconds)
    connection.sendall((json.dumps(dict(message, token=server['token'])) + '\n').encode())
    reader = connection.makefile('r')
    line = reader.readline()
    if not line:
        connection.close()
        raise PoolError('the browser server closed the connection without an answer')
    return connection, reader, json.loads(line)


def _log_tail(state):
    try:
        with open(os.path.join(state, 'server.log'), errors='replace') as f:
            return f.read()[-3000:]
    except OSError:
        return '(no log)'


# ---- The test's end: a leased browser ----------------------------------------------------------

class _Attached(RemoteWebDriver):
    """A WebDriver client of a session that the server's ChromeDriver already holds."""

    def __init__(self, url, session, capabilities):
        self._attach = (session, capabilities)
        RemoteConnection.set_timeout(COMMAND_SECONDS)
        super().__init__(command_executor=ChromiumRemoteConnection(url, 'goog', 'chrome'))

    def start_session(self, capabilities, browser_profile=None):
        self.session_id, self.caps = self._attach

    def execute_cdp_cmd(self, cmd, cmd_args):
        return self.execute('executeCdpCommand', {'cmd': cmd, 'params': cmd_args})['value']


class LeasedBrowser:
    """A browser of the pool, held until close(); what chromium.Page needs of a chromium.Browser."""

    def __init__(self, state, test):
        server = _read_state(state)
        if server is None:
            raise PoolError('no browser server in %s: ctest starts it (the fixture tamlo_browsers, '
                            'test web.browsers.start), or run browser_pool.py --start %s' % (state, state))
        try:
            self.connection, self.reader, answer = _request(server, {'lease': test}, START_SECONDS)
        except (OSError, ValueError, PoolError) as error:
            raise PoolError('the browser server of %s does not answer (%s); its log ends:\n%s'
                            % (state, error, _log_tail(state))) from error
        if 'error' in answer:
            self.connection.close()
            raise PoolError('the browser server gave no browser: ' + answer['error'])
        self.number = answer['browser']
        self.driver = _Attached(answer['url'], answer['session'], answer['capabilities'])
        self.first = answer['first']
        # Whatever the browser logged before this test is not this test's.
        self.log()

    def log(self):
        return self.driver.get_log('browser')

    def page(self):
        return chromium.Page(self)

    def close(self):
        """Closes this test's tabs and hands the browser back; a browser that died meanwhile is
        the server's to replace."""
        try:
            for handle in self.driver.window_handles:
                if handle != self.first:
                    self.driver.switch_to.window(handle)
                    self.driver.close()
            self.driver.switch_to.window(self.first)
        except Exception:  # noqa: BLE001 - the test has failed already; the server checks the browser
            pass
        try:
            self.connection.sendall(b'{"done": true}\n')
            # The answer comes once the browser is back in the pool, so that the next test finds it.
            self.reader.readline()
        except OSError:
            pass
        finally:
            self.connection.close()
            self.driver.command_executor.close()


def lease(state, test):
    return LeasedBrowser(state, test)


# ---- The server --------------------------------------------------------------------------------

class Server:
    def __init__(self, state, parent, parent_started, idle):
        self.state = state
        self.parent = parent
        self.parent_started = parent_started
        self.idle = idle
        self.token = secrets.token_hex(16)
        RemoteConnection.set_timeout(COMMAND_SECONDS)
        self.lock = threading.Lock()
        self.free = []          # browsers no test holds, checked
        self.everyone = []      # every browser running
        self.started = 0        # browsers started
        self.leases = 0         # leases given
        self.held = 0           # leases not yet given back
        self.last_use = time.monotonic()
        self.done = threading.Event()
        self.listener = socket.create_server(('127.0.0.1', 0))
        self.port = self.listener.getsockname()[1]

    def say(self, text):
        print('%s %s' % (time.strftime('%H:%M:%S'), text), file=sys.stderr, flush=True)

    def start_browser(self):
        browser = chromium.Browser(WIDTH, HEIGHT)
        with self.lock:
            self.started += 1
            browser.number = self.started
            self.everyone.append(browser)
        # Known to --stop, which removes it if the browser cannot be ended cleanly.
        with open(os.path.join(self.state, 'scratch'), 'a') as f:
            f.write(browser.scratch + '\n')
        self.say('browser %d started (ChromeDriver %d)' % (browser.number, browser.driver.service.process.pid))
        return browser

    def end_browser(self, browser, why):
        with self.lock:
            if browser in self.everyone:
                self.everyone.remove(browser)
        self.say('browser %d ended: %s' % (browser.number, why))
        try:
            browser.close()
        except Exception as error:  # noqa: BLE001 - it is gone either way; its scratch is removed
            self.say('browser %d did not quit cleanly: %s' % (browser.number, error))
        # A Chromium whose ChromeDriver died is nobody's child to end: found by its profile.
        left = []
        for process in psutil.process_iter():
            try:
                if process.pid != os.getpid() and browser.scratch in ' '.join(process.cmdline()):
                    process.kill()
                    left.append(process)
            except psutil.Error:
                pass
        if left:
            psutil.wait_procs(left, timeout=10)
            self.say('browser %d: ended %d processes that outlived its ChromeDriver' % (browser.number, len(left)))
            shutil.rmtree(browser.scratch, ignore_errors=True)

    def check(self, browser):
        """Only the browser's first tab left, current, with nothing in its log or cache."""
        driver = browser.driver
        for handle in driver.window_handles:
            if handle != browser.first:
                driver.switch_to.window(handle)
                driver.close()
        driver.switch_to.window(browser.first)
        driver.execute_cdp_cmd('Network.clearBrowserCache', {})
        browser.log()

    def serve_lease(self, connection, reader, test):
        with self.lock:
            self.held += 1
            self.leases += 1
            browser = self.free.pop() if self.free else None
        try:
            if browser is None:
                browser = self.start_browser()
        except BaseException as error:
            with self.lock:
                self.held -= 1
            self.say('no browser for %s: %s' % (test, error))
            connection.sendall((json.dumps({'error': str(error)}) + '\n').encode())
            return
        try:
            driver = browser.driver
            connection.sendall((json.dumps({
                'browser': browser.number, 'url': driver.service.service_url, 'session': driver.session_id,
                'capabilities': driver.caps, 'first': browser.first}) + '\n').encode())
            # Until the test says it is done, or its connection goes with it.
            connection.settimeout(None)
            reader.readline()
        except OSError:
            pass
        try:
            self.check(browser)
        except Exception as error:  # noqa: BLE001 - any failure of the check ends the browser
            self.end_browser(browser, 'failed its check after %s: %s' % (test, (str(error).strip().splitlines() or [''])[0]))
            browser = None
        with self.lock:
            self.held -= 1
            self.last_use = time.monotonic()
            if browser is not None:
                self.free.append(browser)
        try:
            connection.sendall(b'{"back": true}\n')
        except OSError:
            pass

    def serve(self, connection):
        try:
            connection.settimeout(30)
            reader = connection.makefile('r')
            message = json.loads(reader.readline() or '{}')
            if message.get('token') != self.token:
                return
            if 'lease' in message:
                if self.done.is_set():
                    connection.sendall(b'{"error": "the browser server is ending"}\n')
                else:
                    self.serve_lease(connection, reader, message['lease'])
            elif 'status' in message:
                with self.lock:
                    status = {'started': self.started, 'leases': self.leases, 'running': len(self.everyone),
                              'held': self.held}
                connection.sendall((json.dumps(status) + '\n').encode())
            elif 'stop' in message:
                self.done.set()
                connection.sendall(b'{"stopping": true}\n')
        except Exception:  # noqa: BLE001 - one connection's fault ends that connection only
            self.say(traceback.format_exc())
        finally:
            connection.close()

    def accept(self):
        while not self.done.is_set():
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            threading.Thread(target=self.serve, args=(connection,), daemon=True).start()

    def parent_alive(self):
        try:
            return abs(psutil.Process(self.parent).create_time() - self.parent_started) < 0.5
        except psutil.Error:
            return False

    def watch(self):
        while not self.done.wait(0.5):
            if not self.parent_alive():
                self.say('the process that started the server (%d) is gone' % self.parent)
                self.done.set()
            with self.lock:
                idle = self.held == 0 and time.monotonic() - self.last_use > self.idle
            if idle:
                self.say('no browser leased for %g s' % self.idle)
                self.done.set()

    def run(self):
        signal.signal(signal.SIGTERM, lambda *_: self.done.set())
        try:
            # The first browser before the server is announced: a Chromium that cannot start fails
            # the fixture's set-up, not every test.
            self.free.append(self.start_browser())
        except BaseException as error:
            self.say('the first browser did not start: %s' % error)
            return 1
        threading.Thread(target=self.accept, daemon=True).start()
        threading.Thread(target=self.watch, daemon=True).start()
        path = os.path.join(self.state, 'server.json')
        with open(path + '.new', 'w') as f:
            json.dump({'port': self.port, 'token': self.token, 'pid': os.getpid(), 'session': os.getsid(0)}, f)
        os.replace(path + '.new', path)
        self.say('serving on 127.0.0.1:%d for %d' % (self.port, self.parent))
        self.done.wait()
        self.listener.close()
        with self.lock:
            browsers = list(self.everyone)
            self.say('ending: %d browsers started, %d leases' % (self.started, self.leases))
        for browser in browsers:
            self.end_browser(browser, 'the server ends')
        for name in ('server.json', 'scratch'):
            try:
                os.remove(os.path.join(self.state, name))
            except OSError:
                pass
        return 0


# ---- Start and stop (the fixture) --------------------------------------------------------------

def _session_processes(session, but=()):
    """The server's processes and its browsers' in that session (whose number another session may
    have taken since, so a process counts only if it is one of them)."""
    found = []
    for process in psutil.process_iter():
        try:
            if process.pid in but or os.getsid(process.pid) != session:
                continue
            command = ' '.join(process.cmdline())
            if any(mark in command for mark in ('browser_pool.py', chromium.CHROMEDRIVER, '/usr/lib/chromium/')):
                found.append(process)
        except (OSError, psutil.Error):
            pass
    return found


def stop(state):
    """Ends the server and everything of its session; 0 when nothing of it was left running."""
    server = _read_state(state)
    if server is None:
        return 0
    try:
        connection, _, counts = _request(server, {'status': True}, 10)
        connection.close()
        print('browser server for %s: %d browsers started, %d tests served' % (state, counts['started'], counts['leases']))
        connection, _, _ = _request(server, {'stop': True}, 10)
        connection.close()
    except (OSError, ValueError, PoolError) as error:
        print('browser_pool: the server did not answer (%s): ending its session' % error, file=sys.stderr)
    try:
        psutil.Process(server['pid']).wait(60)
    except psutil.TimeoutExpired:
        print('browser_pool: the server did not end within 60 s: ending its session', file=sys.stderr)
    except psutil.Error:
        pass
    left = _session_processes(server['session'], but=(os.getpid(),))
    for process in left:
        try:
            name = process.name()
            process.kill()
            print('browser_pool: ended %d (%s), left running by the server' % (process.pid, name), file=sys.stderr)
        except psutil.Error:
            pass
    psutil.wait_procs(left, timeout=10)
    # The scratch directories of browsers that the server could not end.
    try:
        with open(os.path.join(state, 'scratch')) as f:
            for scratch in f.read().split():
                shutil.rmtree(scratch, ignore_errors=True)
        os.remove(os.path.join(state, 'scratch'))
    except OSError:
        pass
    try:
        os.remove(os.path.join(state, 'server.json'))
    except OSError:
        pass
    return 1 if left else 0


def start(state):
    os.makedirs(state, exist_ok=True)
    # A server left by a ctest that was killed before its own watchdog noticed.
    stop(state)
    parent = os.getppid()
    log = open(os.path.join(state, 'server.log'), 'w')
    server = subprocess.Popen(
        [sys.executable, os.path.abspath(__file__), '--serve', state, str(parent),
         repr(psutil.Process(parent).create_time())],
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=log, start_new_session=True, close_fds=True)
    log.close()
    deadline = time.monotonic() + START_SECONDS
    while _read_state(state) is None:
        if server.poll() is not None:
            sys.exit('browser_pool: the browser server ended with %d; its log ends:\n%s'
                     % (server.returncode, _log_tail(state)))
        if time.monotonic() > deadline:
            server.kill()
            sys.exit('browser_pool: no browser started within %d s; the log ends:\n%s'
                     % (START_SECONDS, _log_tail(state)))
        time.sleep(0.05)
    print('browser server for %s runs with its first browser' % state)
    return 0


def status(state):
    server = _read_state(state)
    if server is None:
        sys.exit('browser_pool: no browser server in ' + state)
    connection, _, answer = _request(server, {'status': True}, 10)
    connection.close()
    print(json.dumps(answer))
    return 0


def main():
    if sys.argv[1:2] in (['-h'], ['--help']):
        print(__doc__)
        return 0
    if len(sys.argv) >= 3 and sys.argv[1] == '--start':
        return start(sys.argv[2])
    if len(sys.argv) >= 3 and sys.argv[1] == '--stop':
        return stop(sys.argv[2])
    if len(sys.argv) >= 3 and sys.argv[1] == '--status':
        return status(sys.argv[2])
    if len(sys.argv) == 5 and sys.argv[1] == '--serve':
        idle = float(os.environ.get('TAMLO_BROWSER_IDLE', '900'))
        return Server(sys.argv[2], int(sys.argv[3]), float(sys.argv[4]), idle).run()
    sys.exit(__doc__)


if __name__ == '__main__':
    sys.exit(main())
