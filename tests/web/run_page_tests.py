#!/usr/bin/python3
"""Runs a test program of the form layer's web backend in the test page of headless Chromium and
exits with its exit code.

Usage: run_page_tests.py DIRECTORY PROGRAM [ARGUMENT...]
       run_page_tests.py DIRECTORY/PROGRAM.js [ARGUMENT...]

DIRECTORY holds test-page.html, PROGRAM.js and PROGRAM.wasm (and the page's style and font); it is
served on 127.0.0.1 and opened as test-page.html?program=PROGRAM with the arguments. The program's
output is printed as it comes. The page asks this driver, through the function tamloDriver, for
what it cannot do itself (ui/web/testhooks.js): screenshots, and real mouse and key input, which
the browser delivers to the page as a user's. The driver puts tamloDriver into the page before the
page's own scripts: it queues each request, which the driver takes from the queue and answers
through TamloTest.reply. A page error, an abort, a browser that stops answering, or no exit within
the time limit (TAMLO_PAGE_TEST_TIMEOUT seconds, 300 unless set) fails the run.

The page is a fresh tab. With TAMLO_BROWSER_POOL set (ctest sets it for every page test), the tab is
opened in a browser leased from the build tree's browser server in that directory
(browser_pool.py, which ctest's fixture tamlo_browsers starts and ends); otherwise, as when ctest
lists a program's tests at build time, in a browser of the run's own.
"""
import base64
import json
import os
import signal
import sys
import time
import urllib.parse

import urllib3
from selenium.common.exceptions import WebDriverException

# The modules beside are imported from the source tree, which the tests never write into.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'e2e', 'web'))
import chromium  # noqa: E402
import browser_pool  # noqa: E402

BUTTONS = {0: ('left', 1), 1: ('middle', 4), 2: ('right', 2)}
# Tab, Shift+Tab, Enter, Space, the arrows up, down, left and right, Home and End, as the layer's
# test hooks number them.
KEYS = {
    0: dict(key='Tab', code='Tab', windowsVirtualKeyCode=9, modifiers=0),
    1: dict(key='Tab', code='Tab', windowsVirtualKeyCode=9, modifiers=8),
    2: dict(key='Enter', code='Enter', windowsVirtualKeyCode=13, text='\r', modifiers=0),
    3: dict(key=' ', code='Space', windowsVirtualKeyCode=32, text=' ', modifiers=0),
    4: dict(key='ArrowUp', code='ArrowUp', windowsVirtualKeyCode=38, modifiers=0),
    5: dict(key='ArrowDown', code='ArrowDown', windowsVirtualKeyCode=40, modifiers=0),
    6: dict(key='ArrowLeft', code='ArrowLeft', windowsVirtualKeyCode=37, modifiers=0),
    7: dict(key='ArrowRight', code='ArrowRight', windowsVirtualKeyCode=39, modifiers=0),
    8: dict(key='Home', code='Home', windowsVirtualKeyCode=36, modifiers=0),
    9: dict(key='End', code='End', windowsVirtualKeyCode=35, modifiers=0),
}
# Then the main keyboard's digits 1 to 9.
KEYS.update({9 + digit: dict(key=str(digit), code='Digit%d' % digit, windowsVirtualKeyCode=48 + digit,
                             text=str(digit), modifiers=0) for digit in range(1, 10)})
SHIFT = dict(key='Shift', code='ShiftLeft', windowsVirtualKeyCode=16)


# The page's end of the requests, put in before its own scripts.
QUEUE = r'''
window.tamloDriverQueue = [];
window.tamloDriver = function (request) { window.tamloDriverQueue.push(request); };
'''
TAKE = 'window.tamloDriverQueue ? window.tamloDriverQueue.splice(0) : []'


class Run:
    def __init__(self, page):
        self.page = page
        self.exit_code = None
        self.failure = None

    def reply(self, request, value=None):
        self.page.evaluate('TamloTest.reply(arguments[0], arguments[1])', request['id'], value)

    def click(self, request):
        # Released where it was pressed, or at the release point the request names (the button
        # held on the way there).
        name, held = BUTTONS[request['button']]
        x, y = request['x'], request['y']
        to_x, to_y = request.get('releasex', x), request.get('releasey', y)
        self.page.mouse('mouseMoved', x, y)
        self.page.mouse('mousePressed', x, y, name, held)
        if (to_x, to_y) != (x, y):
            self.page.mouse('mouseMoved', to_x, to_y, name, held)
        self.page.mouse('mouseReleased', to_x, to_y, name, 0)

    def key(self, request):
        key = dict(KEYS[request['key']])
        shift = key['modifiers'] & 8
        if shift:
            self.page.send('Input.dispatchKeyEvent', dict(SHIFT, type='rawKeyDown', modifiers=8))
        self.page.send('Input.dispatchKeyEvent', dict(key, type='keyDown'))
        key.pop('text', None)
        self.page.send('Input.dispatchKeyEvent', dict(key, type='keyUp'))
        if shift:
            self.page.send('Input.dispatchKeyEvent', dict(SHIFT, type='keyUp', modifiers=0))

    def handle(self, request):
        kind = request['kind']
        if kind == 'out':
            print(request['text'], flush=True)
        elif kind == 'err':
            print(request['text'], file=sys.stderr, flush=True)
        elif kind == 'exit':
            self.exit_code = request['code']
        elif kind == 'abort':
            self.failure = 'the program aborted: ' + request['text']
        elif kind == 'screenshot':
            shot = self.page.screenshot((request['x'], request['y'], request['width'], request['height']))
            self.reply(request, base64.b64encode(shot).decode('ascii'))
        elif kind == 'click':
            self.click(request)
            self.reply(request)
        elif kind == 'key':
            self.key(request)
            self.reply(request)
        else:
            self.failure = 'the page asked for %r' % kind

    def check_errors(self):
        """An uncaught exception in the page ends the run; the console's own errors do not."""
        for entry in self.page.browser.log():
            if entry['level'] == 'SEVERE' and entry['source'] == 'javascript':
                self.failure = 'page error: ' + entry['message']


def main():
    if sys.argv[1:2] in (['-h'], ['--help']):
        print(__doc__)
        return
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    if sys.argv[1].endswith('.js') and os.path.isfile(sys.argv[1]):
        # The program's file, as ctest's discovery of the program's tests names it.
        directory, program = os.path.split(os.path.abspath(sys.argv[1]))
        program, arguments = program[:-len('.js')], sys.argv[2:]
    elif len(sys.argv) < 3:
        sys.exit(__doc__)
    else:
        directory, program, arguments = sys.argv[1], sys.argv[2], sys.argv[3:]
    for needed in ('test-page.html', program + '.js', program + '.wasm'):
        if not os.path.exists(os.path.join(directory, needed)):
            sys.exit('%s is missing in %s' % (needed, directory))
    limit = float(os.environ.get('TAMLO_PAGE_TEST_TIMEOUT', '300'))
    query = urllib.parse.urlencode({'program': program, 'args': json.dumps(arguments)})
    pool = os.environ.get('TAMLO_BROWSER_POOL')
    site = chromium.Site(directory)
    browser = None
    run = Run(None)
    try:
        if pool:
            browser = browser_pool.lease(pool, ' '.join([program] + arguments))
        else:
            browser = chromium.Browser(1280, 1024)
        page = browser.page()
        page.viewport(1280, 1024)
        page.on_new_document(QUEUE)
        run.page = page
        page.navigate(site.url('test-page.html?' + query))
        deadline = time.monotonic() + limit
        while run.exit_code is None and run.failure is None:
            requests = [json.loads(r) for r in page.evaluate(TAKE)]
            # Each request is handled once, in the order the page made them.
            for request in requests:
                run.handle(request)
                if run.exit_code is not None or run.failure is not None:
                    break
            run.check_errors()
            if run.exit_code is not None or run.failure is not None:
                break
            if time.monotonic() > deadline:
                run.failure = 'no exit within %g s' % limit
                break
            if not requests:
                time.sleep(0.01)
    except browser_pool.PoolError as error:
        run.failure = str(error)
    except (WebDriverException, urllib3.exceptions.HTTPError, OSError) as error:
        # A browser that died or hangs (its ChromeDriver's answer, or none within its time).
        which = 'browser %d of the pool in %s' % (browser.number, pool) if pool and browser else 'the browser'
        run.failure = '%s stopped answering: %s: %s' % (which, type(error).__name__,
                                                        (str(error).strip().splitlines() or [''])[0])
    finally:
        if browser is not None:
            try:
                browser.close()
            except Exception as error:  # noqa: BLE001 - said, and the run fails
                if run.failure is None:
                    run.failure = 'the browser did not close: %s' % error
        site.stop()
    if run.failure is not None:
        print('run_page_tests: ' + run.failure, file=sys.stderr)
        sys.exit(1)
    sys.exit(run.exit_code)


if __name__ == '__main__':
    # Stopped from outside (a time limit), the run still ends its browser and removes its profile.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit('run_page_tests: stopped'))
    main()
