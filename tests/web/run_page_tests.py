#!/usr/bin/python3
"""Runs a test program of the form layer's web backend in the test page of headless Chromium and
exits with its exit code.

Usage: run_page_tests.py DIRECTORY PROGRAM [ARGUMENT...]

DIRECTORY holds test-page.html, PROGRAM.js and PROGRAM.wasm (and the page's style and font); it is
served on 127.0.0.1 and opened as test-page.html?program=PROGRAM with the arguments. The program's
output is printed as it comes. The page asks this driver, through the binding tamloDriver, for
what it cannot do itself (ui/web/testhooks.js): screenshots, and real mouse and key input, which
the browser delivers to the page as a user's. A page error, an abort, or no exit within the time
limit (TAMLO_PAGE_TEST_TIMEOUT seconds, 300 unless set) fails the run.
"""
import json
import os
import signal
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'e2e', 'web'))
import devtools  # noqa: E402

BUTTONS = {0: ('left', 1), 1: ('middle', 4), 2: ('right', 2)}
# Tab, Shift+Tab, Enter, Space and the arrows up, down, left and right, as the layer's test hooks
# number them.
KEYS = {
    0: dict(key='Tab', code='Tab', windowsVirtualKeyCode=9, modifiers=0),
    1: dict(key='Tab', code='Tab', windowsVirtualKeyCode=9, modifiers=8),
    2: dict(key='Enter', code='Enter', windowsVirtualKeyCode=13, text='\r', modifiers=0),
    3: dict(key=' ', code='Space', windowsVirtualKeyCode=32, text=' ', modifiers=0),
    4: dict(key='ArrowUp', code='ArrowUp', windowsVirtualKeyCode=38, modifiers=0),
    5: dict(key='ArrowDown', code='ArrowDown', windowsVirtualKeyCode=40, modifiers=0),
    6: dict(key='ArrowLeft', code='ArrowLeft', windowsVirtualKeyCode=37, modifiers=0),
    7: dict(key='ArrowRight', code='ArrowRight', windowsVirtualKeyCode=39, modifiers=0),
}
SHIFT = dict(key='Shift', code='ShiftLeft', windowsVirtualKeyCode=16)


class Run:
    def __init__(self, page):
        self.page = page
        self.exit_code = None
        self.failure = None

    def reply(self, request, value=None):
        self.page.send('Runtime.evaluate', {
            'expression': 'TamloTest.reply(%d, %s)' % (request['id'], json.dumps(value))})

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

    def on_binding(self, params):
        if params.get('name') != 'tamloDriver':
            return
        request = json.loads(params['payload'])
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
            shot = self.page.send('Page.captureScreenshot', {'format': 'png', 'clip': {
                'x': request['x'], 'y': request['y'], 'width': request['width'],
                'height': request['height'], 'scale': 1}})
            self.reply(request, shot['data'])
        elif kind == 'click':
            self.click(request)
            self.reply(request)
        elif kind == 'key':
            self.key(request)
            self.reply(request)
        else:
            self.failure = 'the page asked for %r' % kind

    def on_exception(self, params):
        details = params.get('exceptionDetails', {})
        exception = details.get('exception', {})
        self.failure = 'page error: %s %s' % (details.get('text', ''),
                                              exception.get('description', ''))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    directory, program, arguments = sys.argv[1], sys.argv[2], sys.argv[3:]
    for needed in ('test-page.html', program + '.js', program + '.wasm'):
        if not os.path.exists(os.path.join(directory, needed)):
            sys.exit('%s is missing in %s' % (needed, directory))
    limit = float(os.environ.get('TAMLO_PAGE_TEST_TIMEOUT', '300'))
    query = urllib.parse.urlencode({'program': program, 'args': json.dumps(arguments)})
    site = devtools.Site(directory)
    browser = None
    try:
        browser = devtools.Browser(1280, 1024)
        page = browser.page()
        page.viewport(1280, 1024)
        page.send('Runtime.addBinding', {'name': 'tamloDriver'})
        run = Run(page)
        handlers = {'Runtime.bindingCalled': run.on_binding,
                    'Runtime.exceptionThrown': run.on_exception}
        page.navigate(site.url('test-page.html?' + query))
        deadline = time.monotonic() + limit
        seen = 0
        while run.exit_code is None and run.failure is None:
            # Handling one event may send commands, whose answers bring more events: each is
            # handled once, in the order it came.
            while seen < len(browser.events) and run.exit_code is None and run.failure is None:
                event = browser.events[seen]
                seen += 1
                handler = handlers.get(event['method'])
                if handler is not None and event.get('sessionId') == page.session:
                    handler(event['params'])
            if run.exit_code is not None or run.failure is not None:
                break
            if time.monotonic() > deadline:
                run.failure = 'no exit within %g s' % limit
                break
            browser.pump(0.2)
    finally:
        if browser is not None:
            browser.close()
        site.stop()
    if run.failure is not None:
        print('run_page_tests: ' + run.failure, file=sys.stderr)
        sys.exit(1)
    sys.exit(run.exit_code)


if __name__ == '__main__':
    # Stopped from outside (a time limit), the run still ends its browser and removes its profile.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit('run_page_tests: stopped'))
    main()
