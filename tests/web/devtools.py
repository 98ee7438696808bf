"""Headless Chromium driven over the DevTools protocol, and a static web server for a page, both on
127.0.0.1 and both ended when the `with` block ends. Needs Debian's chromium and python3-websocket
(run with /usr/bin/python3).

    with StaticServer(directory) as server, Chromium(profile_parent) as browser:
        browser.call('Page.navigate', url=server.url + 'index.html')
"""
import functools
import http.server
import json
import os
import queue
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket

CHROMIUM = '/usr/lib/chromium/chromium'


class StaticServer:
    """Serves a directory on 127.0.0.1 at a free port, from a thread of its own."""

    def __init__(self, directory):
        handler = functools.partial(_QuietHandler, directory=directory)
        self.httpd = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        self.url = 'http://127.0.0.1:%d/' % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.httpd.shutdown()
        self.httpd.server_close()
        self.thread.join()


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript'}

    def log_message(self, *args):
        pass


class DevToolsError(RuntimeError):
    pass


class Chromium:
    """A headless Chromium with a private profile (made inside profile_parent, removed at the end)
    and a DevTools connection to its first page. Events go to the handlers in self.handlers (method
    name -> function of params); others are dropped."""

    def __init__(self, profile_parent, width=1280, height=1024, timeout=60):
        self.profile = tempfile.mkdtemp(prefix='chromium-profile-', dir=profile_parent)
        self.width, self.height, self.timeout = width, height, timeout
        self.process = None
        self.socket = None
        self.next_id = 0
        self.handlers = {}
        self.events = queue.Queue()

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.__exit__()
            raise
        return self

    def _start(self):
        if not os.access(CHROMIUM, os.X_OK):
            raise DevToolsError(CHROMIUM + ' is missing: install Debian\'s chromium')
        self.process = subprocess.Popen(
            [CHROMIUM, '--headless=new', '--no-sandbox', '--disable-gpu',
             '--remote-debugging-address=127.0.0.1', '--remote-debugging-port=0',
             '--user-data-dir=' + self.profile, '--no-first-run', '--no-default-browser-check',
             '--disable-background-networking', '--disable-extensions',
             '--disable-renderer-backgrounding', '--disable-background-timer-throttling',
             '--force-device-scale-factor=1', '--hide-scrollbars',
             '--window-size=%d,%d' % (self.width, self.height), 'about:blank'],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        portfile = os.path.join(self.profile, 'DevToolsActivePort')
        deadline = time.monotonic() + self.timeout
        while not (os.path.exists(portfile) and open(portfile).read().count('\n') >= 1):
            if self.process.poll() is not None:
                raise DevToolsError('chromium ended at start with %d' % self.process.returncode)
            if time.monotonic() > deadline:
                raise DevToolsError('chromium gave no DevTools port')
            time.sleep(0.05)
        port = int(open(portfile).read().split('\n')[0])
        pages = []
        while not pages:
            with urllib.request.urlopen('http://127.0.0.1:%d/json/list' % port) as answer:
                pages = [t for t in json.load(answer) if t['type'] == 'page']
            if not pages:
                if time.monotonic() > deadline:
                    raise DevToolsError('chromium shows no page')
                time.sleep(0.05)
        self.socket = websocket.create_connection(pages[0]['webSocketDebuggerUrl'],
                                                  timeout=self.timeout, suppress_origin=True)
        self.call('Emulation.setDeviceMetricsOverride', width=self.width, height=self.height,
                  deviceScaleFactor=1, mobile=False)

    def __exit__(self, *exc):
        if self.socket is not None:
            try:
                self.socket.close()
            except Exception:
                pass
        if self.process is not None:
            if self.process.poll() is None:
                self.process.terminate()
                try:
                    self.process.wait(10)
                except subprocess.TimeoutExpired:
                    self.process.kill()
                    self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def _receive(self):
        message = json.loads(self.socket.recv())
        if 'method' in message:
            handler = self.handlers.get(message['method'])
            if handler is not None:
                self.events.put((handler, message.get('params', {})))
        return message

    def call(self, method, **params):
        """Sends one command and returns its result; events that come meanwhile are kept for
        pump()."""
        self.next_id += 1
        self.socket.send(json.dumps({'id': self.next_id, 'method': method, 'params': params}))
        while True:
            message = self._receive()
            if message.get('id') == self.next_id:
                if 'error' in message:
                    raise DevToolsError('%s: %s' % (method, message['error']))
                return message.get('result', {})

    def pump(self, seconds):
        """Runs the handlers of the events kept and of those that come within seconds."""
        deadline = time.monotonic() + seconds
        while True:
            while not self.events.empty():
                handler, params = self.events.get()
                handler(params)
            left = deadline - time.monotonic()
            if left <= 0:
                return
            self.socket.settimeout(left)
            try:
                self._receive()
            except websocket.WebSocketTimeoutException:
                pass
            finally:
                self.socket.settimeout(self.timeout)

    def evaluate(self, expression, await_promise=False):
        """The value of a JavaScript expression in the page; an exception it throws is raised."""
        result = self.call('Runtime.evaluate', expression=expression, returnByValue=True,
                           awaitPromise=await_promise)
        if 'exceptionDetails' in result:
            raise DevToolsError('%s: %s' % (expression, result['exceptionDetails']))
        return result['result'].get('value')
