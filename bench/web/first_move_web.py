#!/usr/bin/python3
# The computer's first move after the page has loaded against its later ones and the native
# engine's: the window's "Computer first" opening on a 20 x 20 board (level 7), played in the game's
# page in headless Chromium by clicking Start Game, once right after the load and then again in the
# same page; the native time is the same search in tamlo_engine_speed (case 20x20_level7). A search's
# time is from the page's "Thinking..." to its "Player 1...", the two texts the window sets around
# it. Prints the median of each search by its place after the load, and their ratios to native. A
# benchmark: it asserts nothing.
#
#   first_move_web.py NATIVE-PROGRAM PAGE-DIRECTORY FORM-RESOURCE [LOADS] [LATER] [--no-settle]
#
# NATIVE-PROGRAM is tamlo_engine_speed of a Release build (cmake --preset perf); PAGE-DIRECTORY the
# built page (build/web/page).
#
# Every load is made in a browser of its own, with a new profile, as a player's first visit is:
# no service worker, cached file or cached compiled code left by an earlier load, and the same
# settled browser each time. (Loads in one browser each got a renderer of their own and compiled
# the module afresh, but only the first of them ran beside the browser's start-up.)
#
# The page is loaded once the browser has finished starting, that is once its processes together
# use less than a tenth of a processor. A browser's own start-up takes about 3.5 s of processor time;
# on a machine with few free cores a page loaded meanwhile searches beside it, and its first moves
# come out up to twice as slow as the later ones, with baseline or optimised code alike.
# --no-settle loads the page right after the browser starts, as a player who opens the browser and
# the game together does: run under `taskset -c 0` (one core) it shows that slowdown.
#
# The browser's compilers can be compared with TAMLO_CHROMIUM_FLAGS (tests/e2e/web/chromium.py):
# '--js-flags=--liftoff-only' keeps V8's baseline code, '--js-flags=--no-liftoff' compiles
# optimised code up front, so the default against those shows what the tier-up from baseline to
# optimised code costs the first move. When the search gets its optimised code shows in V8's log:
# with '--js-flags=--log-code,--logfile=DIR/v8-%p.log,--no-logfile-per-isolate' and a page linked
# with --profiling-funcs, the renderer's log has a code-creation line for
# tamlo_internal::searchvalue's baseline code at the first call of the search, and one marked * for
# its optimised code (7 ms later, measured).
import os
import re
import statistics
import subprocess
import sys
import time

import psutil

# The modules beside are imported from the source tree, which the tests never write into.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'e2e', 'web'))
import chromium  # noqa: E402
import play_web  # noqa: E402
from chromium import poll  # noqa: E402

# Notes when the window sets each text of a control, on the page's clock.
MARK = '''(() => {
  window.tamloMarks = [];
  const set = TamloLayer.setText;
  TamloLayer.setText = function (h, text) {
    tamloMarks.push([performance.now(), text]);
    return set.call(this, h, text);
  };
})()'''
# The last search's time: from the last "Thinking..." to the "Player 1..." after it.
SEARCH = '''(() => {
  const m = tamloMarks;
  for (let i = m.length - 1; i > 0; --i)
    if (m[i][1] === 'Player 1...' && m[i - 1][1] === 'Thinking...')
      return m[i][0] - m[i - 1][0];
  return null;
})()'''

# The browser counts as started when its processes use less than this share of one processor
# over a window of this many seconds.
IDLE_SHARE = 0.1
IDLE_WINDOW = 0.5


def native_ms(program):
    out = subprocess.run([program, '20x20_level7'], check=True, capture_output=True, text=True).stdout
    m = re.search(r'20x20_level7\s+([\d.]+) ms/move', out)
    if not m:
        sys.exit('no 20x20_level7 line from %s:\n%s' % (program, out))
    return float(m.group(1))


def browser_seconds(browser):
    """Processor seconds used so far by the browser's processes that are still running: ChromeDriver
    and everything it started."""
    driver = psutil.Process(browser.driver.service.process.pid)
    total = 0.0
    for process in [driver] + driver.children(recursive=True):
        try:
            times = process.cpu_times()
        except psutil.NoSuchProcess:
            continue
        total += times.user + times.system
    return total


def idle(browser):
    """A condition for poll: true once the browser used less than IDLE_SHARE of a processor over
    the last IDLE_WINDOW seconds."""
    last = [time.monotonic(), browser_seconds(browser)]

    def check():
        now = time.monotonic()
        if now - last[0] < IDLE_WINDOW:
            return False
        used = browser_seconds(browser)
        share = (used - last[1]) / (now - last[0])
        last[:] = [now, used]
        return share < IDLE_SHARE
    return check


def searches(browser, site, controls, later):
    """The opening's search times in one page: right after the load, then later ones."""

    def centre(name):
        left, top, width, height, _ = controls[name]
        return left + width // 2, top + height // 2

    page = browser.page()
    page.viewport(play_web.WIDTH, play_web.HEIGHT)
    page.navigate(site.url('index.html'))
    poll(lambda: page.evaluate("typeof TamloLayer === 'object' && document.title") == play_web.CAPTION,
         30, 'the page')
    poll(lambda: page.evaluate("!!document.getElementById('Button1')"), 30, 'the form')
    page.evaluate(MARK)
    for name, text in (('width', '20'), ('height', '20')):
        page.click(*centre(name))
        page.select_all()
        page.type(text)
    page.click(*centre('firstturn'))
    poll(lambda: page.evaluate("document.querySelector('#firstturn input').checked"), 10, 'Computer first')
    times = []
    for _ in range(1 + later):
        page.evaluate('tamloMarks.length = 0')
        page.click(*centre('Button1'))
        times.append(poll(lambda: page.evaluate(SEARCH), 60, "the computer's opening move"))
    page.close()
    return times


def main():
    args = [a for a in sys.argv[1:] if a != '--no-settle']
    settle = len(args) == len(sys.argv) - 1
    if len(args) < 3 or any(a.startswith('--') for a in args):
        sys.exit('usage: first_move_web.py NATIVE-PROGRAM PAGE-DIRECTORY FORM-RESOURCE [LOADS] [LATER]'
                 ' [--no-settle]')
    program, directory, form = args[:3]
    loads = int(args[3]) if len(args) > 3 else 5
    later = int(args[4]) if len(args) > 4 else 3
    controls = play_web.read_resource(form)

    native = [native_ms(program)]
    rows = []  # per load, its searches in order
    site = chromium.Site(directory)
    try:
        for _ in range(loads):
            browser = chromium.Browser(play_web.WIDTH, play_web.HEIGHT)
            try:
                if settle:
                    poll(idle(browser), 60, 'the browser to finish starting')
                rows.append(searches(browser, site, controls, later))
            finally:
                browser.close()
        native.append(native_ms(program))
    finally:
        site.stop()
    base = statistics.median(native)
    print('%-32s %10s %10s' % ('20 x 20 opening, level 7', 'ms', 'x native'))
    print('%-32s %10.1f %10s' % ('native (before, after)', base, '%.0f, %.0f' % tuple(native)))
    for n in range(1 + later):
        name = 'page, first after load' if n == 0 else 'page, search %d' % (n + 1)
        ms = statistics.median(row[n] for row in rows)
        print('%-32s %10.1f %10.2f' % (name, ms, ms / base))
    if later:
        ms = statistics.median(t for row in rows for t in row[1:])
        print('%-32s %10.1f %10.2f' % ('page, every later search', ms, ms / base))
    print('(medians of %d loads, each in a browser of its own, %s; every first: %s)'
          % (loads, 'started and idle before the load' if settle else 'loaded as the browser starts',
             ', '.join('%.0f' % row[0] for row in rows)))


if __name__ == '__main__':
    main()
