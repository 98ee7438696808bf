#!/usr/bin/python3
# The computer's first move after the page has loaded against its later ones and the native
# engine's: the window's "Computer first" opening on a 20 x 20 board (level 7), played in the game's
# page in headless Chromium by clicking Start Game, once right after each load and then again in the
# same page; the native time is the same search in tamlo_engine_speed (case 20x20_level7). A search's
# time is from the page's "Thinking..." to its "Player 1...", the two texts the window sets around
# it. Prints the medians and their ratios to native. A benchmark: it asserts nothing.
#
#   first_move_web.py NATIVE-PROGRAM PAGE-DIRECTORY FORM-RESOURCE [LOADS] [LATER]
#
# NATIVE-PROGRAM is tamlo_engine_speed of a Release build (cmake --preset perf); PAGE-DIRECTORY the
# built page (build/web/page).
import os
import re
import statistics
import subprocess
import sys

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


def native_ms(program):
    out = subprocess.run([program, '20x20_level7'], check=True, capture_output=True, text=True).stdout
    m = re.search(r'20x20_level7\s+([\d.]+) ms/move', out)
    if not m:
        sys.exit('no 20x20_level7 line from %s:\n%s' % (program, out))
    return float(m.group(1))


def main():
    if len(sys.argv) < 4:
        sys.exit('usage: first_move_web.py NATIVE-PROGRAM PAGE-DIRECTORY FORM-RESOURCE [LOADS] [LATER]')
    program, directory, form = sys.argv[1:4]
    loads = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    later = int(sys.argv[5]) if len(sys.argv) > 5 else 3
    controls = play_web.read_resource(form)

    def centre(name):
        left, top, width, height, _ = controls[name]
        return left + width // 2, top + height // 2

    native = [native_ms(program)]
    first, rest = [], []
    site = chromium.Site(directory)
    browser = chromium.Browser(play_web.WIDTH, play_web.HEIGHT)
    try:
        for _ in range(loads):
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
            for n in range(1 + later):
                page.evaluate('tamloMarks.length = 0')
                page.click(*centre('Button1'))
                ms = poll(lambda: page.evaluate(SEARCH), 60, "the computer's opening move")
                (first if n == 0 else rest).append(ms)
            page.close()
        native.append(native_ms(program))
    finally:
        browser.close()
        site.stop()
    base = statistics.median(native)
    print('%-28s %10s %10s' % ('20 x 20 opening, level 7', 'ms', 'x native'))
    print('%-28s %10.1f %10s' % ('native (before, after)', base, '%.0f, %.0f' % tuple(native)))
    for name, times in (('page, first after load', first), ('page, later', rest)):
        print('%-28s %10.1f %10.2f' % (name, statistics.median(times), statistics.median(times) / base))
    print('(medians: %d loads, %d later searches each; every first: %s)'
          % (loads, later, ', '.join('%.0f' % t for t in first)))


if __name__ == '__main__':
    main()
