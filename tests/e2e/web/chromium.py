# Headless Chromium for the page's tests and benchmarks, driven through WebDriver: Debian's
# python3-selenium with chromium-driver (ChromeDriver of the same version as Debian's Chromium).
# What WebDriver has no command for (input at any point, touch, a clipped screenshot, network
# conditions, the manifest) goes through ChromeDriver's pass-through to the DevTools protocol.
# Pictures are Pillow's. The page is served by Python's own static server on 127.0.0.1, which can
# be cut off as a network can. Runs with Debian's /usr/bin/python3.
import base64
import functools
import http.server
import io
import os
import shutil
import tempfile
import threading
import time

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service

CHROMIUM = '/usr/bin/chromium'
CHROMEDRIVER = '/usr/bin/chromedriver'

# A socket's path has at most 107 bytes (sun_path, with its terminating zero). Chromium keeps a
# second browser off its profile with a socket in a directory of its own under its TMPDIR,
# TMPDIR/org.chromium.Chromium.XXXXXX/SingletonSocket, and a longer path ends it at once ("Socket
# path too long"), which ChromeDriver reports only as "Chrome instance exited". A Browser's TMPDIR
# is SCRATCH/tmp, its scratch directory TMPDIR/tamlo-chromium-XXXXXXXX (tempfile's eight letters).
SOCKET_PATH_MAX = 107
SCRATCH_PREFIX = 'tamlo-chromium-'
BELOW_TMPDIR = ('/' + SCRATCH_PREFIX + 'XXXXXXXX' + '/tmp'
                + '/org.chromium.Chromium.XXXXXX/SingletonSocket')


def longest_tmpdir():
    """The longest TMPDIR (as an absolute path) under which a Browser's sockets fit."""
    return SOCKET_PATH_MAX - len(BELOW_TMPDIR)


def tmpdir_too_long():
    """Why the browser cannot start under this process's TMPDIR, or None when it can."""
    tmpdir = tempfile.gettempdir()
    if len(tmpdir) <= longest_tmpdir():
        return None
    return ('TMPDIR %s is %d bytes: Chromium\'s socket under it (TMPDIR%s) would be longer than a '
            'socket\'s path can be (%d bytes); run with a TMPDIR of at most %d bytes'
            % (tmpdir, len(tmpdir), BELOW_TMPDIR, SOCKET_PATH_MAX, longest_tmpdir()))


class Timeout(AssertionError):
    pass


def poll(condition, seconds, what):
    """Evaluates condition() afresh until it gives a true value, which is returned; fails with
    what after the given time."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Timeout('timed out waiting for ' + what)
        time.sleep(0.02)


class Picture:
    """A PNG's pixels as (r, g, b) by x and y."""

    def __init__(self, data):
        self.image = Image.open(io.BytesIO(data)).convert('RGB')
        self.width, self.height = self.image.size

    def at(self, x, y):
        return self.image.getpixel((x, y))

    def region(self, left, top, width, height):
        return list(self.image.crop((left, top, left + width, top + height)).getdata())


# ---- The web server ----------------------------------------------------------------------------

class _Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{'.wasm': 'application/wasm', '.js': 'text/javascript',
                             '.webmanifest': 'application/manifest+json'})

    def __init__(self, *args, site, **kwargs):
        self.site = site
        super().__init__(*args, directory=site.directory, **kwargs)

    def handle_one_request(self):
        if self.site.cut:
            # A network that is down: the connection closes without an answer.
            self.close_connection = True
            return
        super().handle_one_request()

    def end_headers(self):
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def log_message(self, *args):
        pass


class Site:
    """A static web server for a directory on 127.0.0.1, on a port the system chooses."""

    def __init__(self, directory):
        self.directory = directory
        self.cut = False
        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(_Handler, site=self))
        self.port = self.server.server_address[1]
        # stop() waits for the server's next look at its shutdown flag: a short poll, as a page test
        # that lasts a second stops one server.
        self.thread = threading.Thread(target=self.server.serve_forever, kwargs={'poll_interval': 0.02},
                                       daemon=True)
        self.thread.start()

    def url(self, path):
        return 'http://127.0.0.1:%d/%s' % (self.port, path)

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()


# ---- The browser -------------------------------------------------------------------------------

class Browser:
    """A headless Chromium with a private profile, temporary folder, configuration and cache, all in
    one scratch directory that goes with it."""

    def __init__(self, width, height):
        for needed, package in ((CHROMIUM, 'chromium'), (CHROMEDRIVER, 'chromium-driver')):
            if not os.access(needed, os.X_OK):
                raise AssertionError(needed + ' is missing (scripts/deps.sh test installs ' + package + ')')
        too_long = tmpdir_too_long()
        if too_long:
            raise AssertionError(too_long)
        self.scratch = tempfile.mkdtemp(prefix=SCRATCH_PREFIX)
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for flag in ('--headless=new', '--window-size=%d,%d' % (width, height), '--force-device-scale-factor=1',
                     '--hide-scrollbars', '--no-first-run', '--no-default-browser-check',
                     '--disable-background-networking', '--disable-component-update', '--disable-sync',
                     '--disable-default-apps', '--disable-extensions', '--disable-domain-reliability',
                     '--disable-breakpad', '--disable-client-side-phishing-detection',
                     '--disable-features=Translate,MediaRouter,OptimizationHints', '--metrics-recording-only',
                     '--no-pings', '--mute-audio', '--password-store=basic', '--use-mock-keychain',
                     '--user-data-dir=' + os.path.join(self.scratch, 'profile')):
            options.add_argument(flag)
        if os.geteuid() == 0:
            options.add_argument('--no-sandbox')
        # More flags for a benchmark that compares the browser's settings (TAMLO_CHROMIUM_FLAGS).
        for flag in os.environ.get('TAMLO_CHROMIUM_FLAGS', '').split():
            options.add_argument(flag)
        # The page's console and uncaught exceptions, read as the browser's log.
        options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
        # navigate() returns once the document is parsed; the tests wait for what they need.
        options.page_load_strategy = 'eager'
        private = {}
        for name in ('tmp', 'config', 'cache'):
            private[name] = os.path.join(self.scratch, name)
            os.mkdir(private[name])
        env = dict(os.environ, TMPDIR=private['tmp'], XDG_CONFIG_HOME=private['config'],
                   XDG_CACHE_HOME=private['cache'])
        self.log_path = os.path.join(self.scratch, 'chromedriver.log')
        # Selenium picks a free port for ChromeDriver, which another process can take before
        # ChromeDriver binds it ("Address already in use"): then it starts again on another.
        for attempt in range(3):
            service = Service(CHROMEDRIVER, log_path=self.log_path, env=env)
            try:
                self.driver = webdriver.Chrome(service=service, options=options)
                break
            except BaseException as error:
                try:
                    with open(self.log_path, errors='replace') as f:
                        said = f.read()[-3000:]
                except OSError:
                    said = '(ChromeDriver wrote no log)'
                if 'ERR_ADDRESS_IN_USE' in said and attempt < 2:
                    continue
                shutil.rmtree(self.scratch, ignore_errors=True)
                raise AssertionError('chromium did not start: %s\nChromeDriver\'s log ends:\n%s' % (error, said)) from error
        self.first = self.driver.current_window_handle

    def log(self):
        """What the browser logged since the last call: dicts of level, source and message."""
        return self.driver.get_log('browser')

    def page(self):
        return Page(self)

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.scratch, ignore_errors=True)


KEYS = {'Enter': (13, '\r'), 'Tab': (9, None), 'Escape': (27, None), ' ': (32, ' '), '9': (57, '9')}


class Page:
    """A tab of its own, the current one until it closes: commands, its errors, real mouse, key and
    touch input."""

    def __init__(self, browser):
        self.browser = browser
        self.driver = browser.driver
        self.driver.switch_to.new_window('tab')
        self.handle = self.driver.current_window_handle
        self.log = []

    def send(self, method, params=None):
        """A DevTools protocol command in this tab."""
        return self.driver.execute_cdp_cmd(method, params or {})

    def on_new_document(self, script):
        self.send('Page.addScriptToEvaluateOnNewDocument', {'source': script})

    def errors(self):
        """The page's uncaught exceptions, its console's errors and its failed loads so far."""
        self.log += self.browser.log()
        return ['%s: %s' % (e['source'], e['message']) for e in self.log if e['level'] == 'SEVERE']

    def evaluate(self, expression, *arguments):
        """The value of a JavaScript expression, a promise's once it settles."""
        return self.driver.execute_script('return (%s);' % expression, *arguments)

    def navigate(self, url):
        self.driver.get(url)

    def viewport(self, width, height):
        self.send('Emulation.setDeviceMetricsOverride', {'width': width, 'height': height,
                                                         'deviceScaleFactor': 1, 'mobile': False})

    def emulate(self, width, height, scale, mobile):
        """A viewport of width x height CSS pixels at scale device pixels each; a mobile one takes
        touch input and lays the page out as a phone does."""
        self.send('Emulation.setDeviceMetricsOverride', {'width': width, 'height': height,
                                                         'deviceScaleFactor': scale, 'mobile': mobile})
        self.send('Emulation.setTouchEmulationEnabled', {'enabled': mobile, 'maxTouchPoints': 5})

    def swipe(self, x, y, dx, dy):
        """A finger's swipe from (x, y) by (dx, dy), as a player scrolls a page."""
        steps = 10
        self.touches([('touchStart', [(0, x, y)])] +
                     [('touchMove', [(0, x + dx * i / steps, y + dy * i / steps)]) for i in range(1, steps + 1)] +
                     [('touchEnd', [])])

    def wheel(self, x, y, dx, dy):
        """The mouse wheel turned over (x, y), scrolling by (dx, dy)."""
        self.send('Input.dispatchMouseEvent', {'type': 'mouseWheel', 'x': x, 'y': y, 'deltaX': dx,
                                               'deltaY': dy})

    def touches(self, steps):
        """Touch input: each step is (type, points), the points being those down after it."""
        for kind, points in steps:
            self.send('Input.dispatchTouchEvent', {'type': kind, 'touchPoints': [
                {'x': x, 'y': y, 'id': n} for n, x, y in points]})

    def screenshot(self, clip=None):
        """The tab's picture, or the clip's (x, y, width, height) of it, as PNG data."""
        params = {'format': 'png'}
        if clip:
            params['clip'] = dict(zip(('x', 'y', 'width', 'height'), clip), scale=1)
        return base64.b64decode(self.send('Page.captureScreenshot', params)['data'])

    def picture(self):
        return Picture(self.screenshot())

    def mouse(self, kind, x, y, button='left', buttons=0):
        self.send('Input.dispatchMouseEvent', {'type': kind, 'x': x, 'y': y, 'button': button,
                                               'buttons': buttons, 'clickCount': 1})

    def click(self, x, y, button='left'):
        mask = {'left': 1, 'right': 2, 'middle': 4}[button]
        self.mouse('mouseMoved', x, y)
        self.mouse('mousePressed', x, y, button, mask)
        self.mouse('mouseReleased', x, y, button, 0)

    def key(self, key, shift=False):
        """A key pressed and released, with Shift held meanwhile if asked."""
        code, text = KEYS[key]
        codes = {' ': 'Space', '9': 'Digit9'}
        modifiers = 8 if shift else 0
        if shift:
            self.send('Input.dispatchKeyEvent', {'type': 'rawKeyDown', 'key': 'Shift', 'code': 'ShiftLeft',
                                                 'windowsVirtualKeyCode': 16, 'modifiers': modifiers})
        down = {'type': 'keyDown' if text else 'rawKeyDown', 'key': key, 'code': codes.get(key, key),
                'windowsVirtualKeyCode': code, 'modifiers': modifiers}
        if text:
            down['text'] = text
        self.send('Input.dispatchKeyEvent', down)
        self.send('Input.dispatchKeyEvent', {'type': 'keyUp', 'key': key, 'code': down['code'],
                                             'windowsVirtualKeyCode': code, 'modifiers': modifiers})
        if shift:
            self.send('Input.dispatchKeyEvent', {'type': 'keyUp', 'key': 'Shift', 'code': 'ShiftLeft',
                                                 'windowsVirtualKeyCode': 16, 'modifiers': 0})

    def select_all(self):
        self.send('Input.dispatchKeyEvent', {'type': 'rawKeyDown', 'key': 'a', 'code': 'KeyA',
                                             'windowsVirtualKeyCode': 65, 'modifiers': 2,
                                             'commands': ['selectAll']})
        self.send('Input.dispatchKeyEvent', {'type': 'keyUp', 'key': 'a', 'code': 'KeyA',
                                             'windowsVirtualKeyCode': 65, 'modifiers': 2})

    def type(self, text):
        self.send('Input.insertText', {'text': text})

    def tap(self, x, y):
        self.send('Input.dispatchTouchEvent', {'type': 'touchStart', 'touchPoints': [{'x': x, 'y': y}]})
        self.send('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})

    def close(self):
        self.log += self.browser.log()
        self.driver.close()
        self.driver.switch_to.window(self.browser.first)


if __name__ == '__main__':
    # chromium.py --longest-tmpdir: prints the bound; chromium.py --check-tmpdir: says why this
    # TMPDIR is too long and exits 1, or exits 0 (scripts/test.sh and scripts/test-web.sh).
    import sys
    if sys.argv[1:] == ['--longest-tmpdir']:
        print(longest_tmpdir())
    elif sys.argv[1:] == ['--check-tmpdir']:
        why = tmpdir_too_long()
        if why:
            print(why, file=sys.stderr)
            sys.exit(1)
    else:
        print('usage: chromium.py --longest-tmpdir | --check-tmpdir', file=sys.stderr)
        sys.exit(2)
