#!/usr/bin/python3
# The engine's search in the browser against the native program, in the same minute: the same
# measurement (bench/engine_speed.cpp) built natively and with Emscripten, run in turn natively,
# under node and in a page of headless Chromium, twice round; prints each case's time per move
# and the ratios to native. A benchmark: it reports, it asserts nothing.
#
#   engine_speed_web.py NATIVE-PROGRAM WEB-DIRECTORY [case-name-substring]
#
# NATIVE-PROGRAM is tamlo_engine_speed of a Release build (cmake --preset perf); WEB-DIRECTORY is
# bench/ of a web build with the benchmarks (tamlo_engine_speed.js and .wasm, and engine_speed.html
# beside them).
import os
import re
import subprocess
import sys
import time

# The modules beside are imported from the source tree, which the tests never write into.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'e2e', 'web'))
import chromium  # noqa: E402

LINE = re.compile(r'^(\S+)\s+([\d.]+) ms/move\s+(\d+) leaves/s$')


def parse(text):
    found = {}
    for line in text.splitlines():
        m = LINE.match(line.strip())
        if m:
            found[m.group(1)] = float(m.group(2))
    return found


def native(program, case):
    return parse(subprocess.run([program] + ([case] if case else []), capture_output=True, text=True,
                                check=True).stdout)


def node(directory, case):
    return parse(subprocess.run(['node', '--no-experimental-fetch', os.path.join(directory, 'tamlo_engine_speed.js')] +
                                ([case] if case else []), capture_output=True, text=True, check=True).stdout)


# The lines the page writes to its console, kept for the driver to read.
KEEP_CONSOLE = r'''
window.tamloConsole = [];
const pageLog = console.log;
console.log = function (...args) { window.tamloConsole.push(args.join(' ')); return pageLog.apply(this, args); };
'''


def in_chromium(browser, site, case, expected):
    page = browser.page()
    try:
        page.on_new_document(KEEP_CONSOLE)
        page.navigate(site.url('engine_speed.html' + ('?case=' + case if case else '')))

        def done():
            found = parse('\n'.join(page.evaluate('window.tamloConsole || []')))
            return found if len(found) >= expected else None

        return chromium.poll(done, 600, 'the page to finish its measurement')
    finally:
        page.close()


def main():
    if len(sys.argv) < 3:
        sys.exit('usage: engine_speed_web.py NATIVE-PROGRAM WEB-DIRECTORY [case-name-substring]')
    program, directory = sys.argv[1], os.path.abspath(sys.argv[2])
    case = sys.argv[3] if len(sys.argv) > 3 else ''
    site = chromium.Site(directory)
    browser = chromium.Browser(800, 600)
    rounds = []
    try:
        started = time.monotonic()
        for _ in range(2):
            n = native(program, case)
            rounds.append(('native', n))
            rounds.append(('node', node(directory, case)))
            rounds.append(('chromium', in_chromium(browser, site, case, len(n))))
        minutes = (time.monotonic() - started) / 60
    finally:
        browser.close()
        site.stop()
    cases = list(rounds[0][1])
    print('%-12s %12s %12s %12s %8s %8s' % ('case', 'native ms', 'node ms', 'chromium ms', 'node/n', 'chrom/n'))
    for name in cases:
        best = {kind: min(r[name] for k, r in rounds if k == kind) for kind in ('native', 'node', 'chromium')}
        print('%-12s %12.3f %12.3f %12.3f %8.2f %8.2f' % (name, best['native'], best['node'], best['chromium'],
                                                          best['node'] / best['native'],
                                                          best['chromium'] / best['native']))
    print('(each the better of two rounds of the three, all within %.1f minutes)' % minutes)


if __name__ == '__main__':
    main()
