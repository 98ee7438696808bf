# A small client of Chromium's DevTools protocol for the page's end-to-end test: a headless
# Chromium of its own (private profile, no background networking), pages driven with real input,
# screenshots decoded to pixels, and a static web server on 127.0.0.1 that can be cut off as a
# network can. Runs with Debian's /usr/bin/python3 and python3-websocket.
import base64
import ctypes
import functools
import http.server
import json
import os
import shutil
import signal
import socketserver
import struct
import subprocess
import tempfile
import threading
import time
import zlib

import websocket

CHROMIUM = '/usr/bin/chromium'


def _own_session_ended_with_us():
    """In the browser's process before it starts: a process group of its own, so that closing it
    reaches its helpers too, and the kernel ends it if this driver dies first (killed at a test's
    time limit, say), since a new session is out of reach of whatever ends the driver."""
    os.setsid()
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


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


# ---- Screenshots -------------------------------------------------------------------------------

class Picture:
    """Pixels of a PNG as (r, g, b) by x and y."""

    def __init__(self, width, height, rows, channels):
        self.width = width
        self.height = height
        self.rows = rows
        self.channels = channels

    def at(self, x, y):
        row = self.rows[y]
        i = x * self.channels
        return (row[i], row[i + 1], row[i + 2])

    def region(self, left, top, width, height):
        return [self.at(x, y) for y in range(top, top + height) for x in range(left, left + width)]


def decode_png(data):
    """Decodes an 8-bit RGB or RGBA PNG without interlacing, as Chromium writes screenshots."""
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    at = 8
    idat = b''
    width = height = channels = None
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or colour not in (2, 6) or interlace != 0:
                raise ValueError('PNG of depth %d, colour type %d, interlace %d' % (depth, colour, interlace))
            channels = 3 if colour == 2 else 4
        elif kind == b'IDAT':
            idat += body
        elif kind == b'IEND':
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + predictor) & 255
            elif kind != 0:
                raise ValueError('PNG filter %d' % kind)
        rows.append(line)
        previous = line
    return Picture(width, height, rows, channels)


# ---- The web server ----------------------------------------------------------------------------

class _Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map)
    extensions_map.update({'.wasm': 'application/wasm', '.js': 'text/javascript',
                           '.webmanifest': 'application/manifest+json'})

    def __init__(self, *args, site=None, **kwargs):
        self.site = site
        super().__init__(*args, directory=site.directory, **kwargs)

    def handle_one_request(self):
        if self.site.cut:
            # A network that is down: the connection closes without an answer.
            self.close_connection = True
            try:
                self.rfile.readline(65537)
            except OSError:
                pass
            return
        super().handle_one_request()

    def send_response(self, code, message=None):
        with self.site.lock:
            self.site.requests.append(self.path)
        super().send_response(code, message)

    def end_headers(self):
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def log_message(self, *args):
        pass


class _Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


class Site:
    """A static web server for a directory on 127.0.0.1, on a port the system chooses."""

    def __init__(self, directory):
        self.directory = directory
        self.cut = False
        self.requests = []
        self.lock = threading.Lock()
        self.server = _Server(('127.0.0.1', 0), functools.partial(_Handler, site=self))
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path):
        return 'http://127.0.0.1:%d/%s' % (self.port, path)

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()


# ---- The browser -------------------------------------------------------------------------------

class Browser:
    """A headless Chromium with a private profile, driven over one DevTools connection."""

    def __init__(self, width, height):
        if not os.access(CHROMIUM, os.X_OK):
            raise AssertionError(CHROMIUM + ' is missing (scripts/deps.sh web installs chromium)')
        self.profile = tempfile.mkdtemp(prefix='tamlo-chromium-')
        flags = ['--headless=new', '--remote-debugging-address=127.0.0.1', '--remote-debugging-port=0',
                 '--user-data-dir=' + self.profile, '--window-size=%d,%d' % (width, height),
                 '--force-device-scale-factor=1', '--hide-scrollbars', '--no-first-run',
                 '--no-default-browser-check', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync', '--disable-default-apps',
                 '--disable-extensions', '--disable-domain-reliability', '--disable-breakpad',
                 '--disable-client-side-phishing-detection', '--disable-features=Translate,MediaRouter,OptimizationHints',
                 '--metrics-recording-only', '--no-pings', '--mute-audio', '--password-store=basic',
                 '--use-mock-keychain']
        if os.geteuid() == 0:
            flags.append('--no-sandbox')
        self.log = open(os.path.join(self.profile, 'chromium.log'), 'w')
        # The browser's own temporary files (its profile's lock among them), and what it would keep
        # in the user's configuration and cache folders (its crash reports' database), go with the
        # profile.
        scratch = os.path.join(self.profile, 'tmp')
        os.mkdir(scratch)
        private = dict(os.environ, TMPDIR=scratch, XDG_CONFIG_HOME=os.path.join(self.profile, 'config'),
                       XDG_CACHE_HOME=os.path.join(self.profile, 'cache'))
        self.process = subprocess.Popen([CHROMIUM] + flags + ['about:blank'], stdout=self.log,
                                        stderr=subprocess.STDOUT, preexec_fn=_own_session_ended_with_us,
                                        env=private)
        self.next_id = 0
        self.events = []
        try:
            portfile = os.path.join(self.profile, 'DevToolsActivePort')

            def ready():
                if self.process.poll() is not None:
                    raise AssertionError('chromium ended with %d: %s' % (self.process.returncode, self.output()))
                try:
                    with open(portfile) as f:
                        lines = f.read().split('\n')
                except OSError:
                    return None
                return lines if len(lines) >= 2 and lines[1] else None

            port, path = poll(ready, 60, 'chromium to open its DevTools port')[:2]
            self.socket = websocket.create_connection('ws://127.0.0.1:%s%s' % (port, path), timeout=60,
                                                      suppress_origin=True)
        except BaseException:
            self.close()
            raise

    def output(self):
        self.log.flush()
        with open(os.path.join(self.profile, 'chromium.log')) as f:
            return f.read()[-2000:]

    def send(self, method, params=None, session=None, timeout=60):
        self.next_id += 1
        message = {'id': self.next_id, 'method': method, 'params': params or {}}
        if session:
            message['sessionId'] = session
        self.socket.send(json.dumps(message))
        deadline = time.monotonic() + timeout
        while True:
            self.socket.settimeout(max(0.1, deadline - time.monotonic()))
            try:
                answer = json.loads(self.socket.recv())
            except websocket.WebSocketTimeoutException:
                raise Timeout('no answer to ' + method)
            if answer.get('id') == self.next_id:
                if 'error' in answer:
                    raise AssertionError('%s: %s' % (method, answer['error']))
                return answer.get('result', {})
            if 'method' in answer:
                self.events.append(answer)

    def pump(self, seconds):
        """Waits up to seconds for one message; an event joins self.events. Whether one came."""
        self.socket.settimeout(max(0.01, seconds))
        try:
            message = json.loads(self.socket.recv())
        except websocket.WebSocketTimeoutException:
            return False
        if 'method' in message:
            self.events.append(message)
        return True

    def page(self):
        target = self.send('Target.createTarget', {'url': 'about:blank'})['targetId']
        session = self.send('Target.attachToTarget', {'targetId': target, 'flatten': True})['sessionId']
        return Page(self, target, session)

    def close(self):
        try:
            if getattr(self, 'socket', None):
                try:
                    self.send('Browser.close', timeout=10)
                except Exception:
                    pass
                self.socket.close()
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
            # Helpers of the browser that outlived it belong to its process group.
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        finally:
            self.log.close()
            shutil.rmtree(self.profile, ignore_errors=True)


KEYS = {'Enter': (13, '\r'), 'Tab': (9, None), 'Escape': (27, None), ' ': (32, ' ')}


class Page:
    """One tab: commands in its session, its errors collected, real mouse, key and touch input."""

    def __init__(self, browser, target, session):
        self.browser = browser
        self.target = target
        self.session = session
        for domain in ('Page', 'Runtime', 'Log'):
            self.send(domain + '.enable')

    def send(self, method, params=None, timeout=60):
        return self.browser.send(method, params, self.session, timeout)

    def events(self, method):
        return [e['params'] for e in self.browser.events
                if e.get('sessionId') == self.session and e['method'] == method]

    def errors(self):
        """The page's uncaught exceptions and its console's errors so far, as text."""
        found = []
        for e in self.events('Runtime.exceptionThrown'):
            details = e['exceptionDetails']
            found.append('exception: ' + details.get('exception', {}).get('description', details.get('text', '')))
        for e in self.events('Runtime.consoleAPICalled'):
            if e['type'] in ('error', 'assert'):
                found.append('console.%s: %s' % (e['type'], ' '.join(str(a.get('value', a.get('description', '')))
                                                                  for a in e['args'])))
        for e in self.events('Log.entryAdded'):
            if e['entry']['level'] == 'error':
                found.append('log: %s %s' % (e['entry']['text'], e['entry'].get('url', '')))
        return found

    def evaluate(self, expression):
        result = self.send('Runtime.evaluate', {'expression': expression, 'returnByValue': True,
                                                'awaitPromise': True})
        if 'exceptionDetails' in result:
            raise AssertionError('%s: %s' % (expression, result['exceptionDetails']))
        return result['result'].get('value')

    def navigate(self, url):
        self.send('Page.navigate', {'url': url})

    def viewport(self, width, height):
        self.send('Emulation.setDeviceMetricsOverride', {'width': width, 'height': height,
                                                         'deviceScaleFactor': 1, 'mobile': False})

    def screenshot(self):
        data = self.send('Page.captureScreenshot', {'format': 'png'})['data']
        return decode_png(base64.b64decode(data))

    def mouse(self, kind, x, y, button='left', buttons=0):
        self.send('Input.dispatchMouseEvent', {'type': kind, 'x': x, 'y': y, 'button': button,
                                               'buttons': buttons, 'clickCount': 1})

    def click(self, x, y, button='left'):
        mask = {'left': 1, 'right': 2, 'middle': 4}[button]
        self.mouse('mouseMoved', x, y)
        self.mouse('mousePressed', x, y, button, mask)
        self.mouse('mouseReleased', x, y, button, 0)

    def key(self, key):
        code, text = KEYS[key]
        down = {'type': 'keyDown' if text else 'rawKeyDown', 'key': key, 'code': 'Space' if key == ' ' else key,
                'windowsVirtualKeyCode': code}
        if text:
            down['text'] = text
        self.send('Input.dispatchKeyEvent', down)
        self.send('Input.dispatchKeyEvent', {'type': 'keyUp', 'key': key, 'code': down['code'],
                                             'windowsVirtualKeyCode': code})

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
        self.browser.send('Target.closeTarget', {'targetId': self.target})
