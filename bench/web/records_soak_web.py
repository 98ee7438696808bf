#!/usr/bin/python3
# The page's record of objects over many matches: two computers play match after match on a 4 x 4
# board in the game's page in headless Chromium, each match ending in its result box, closed with
# Enter, and the next started with Start Game. Prints the number of records the page holds after
# every hundred matches, which stays flat when nothing leaks. A benchmark: it asserts nothing.
#
#   records_soak_web.py PAGE-DIRECTORY FORM-RESOURCE [MATCHES]
#
# PAGE-DIRECTORY is the built page (build/web/page).
import os
import sys
import time

# The modules beside are imported from the source tree, which the tests never write into.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'e2e', 'web'))
import chromium  # noqa: E402
import play_web  # noqa: E402
from chromium import poll  # noqa: E402

RESULT_BOX = ("[...document.querySelectorAll('[role=alertdialog] .tamlo-box-text')]"
              ".map((t) => t.textContent)")


def main():
    if len(sys.argv) < 3:
        sys.exit('usage: records_soak_web.py PAGE-DIRECTORY FORM-RESOURCE [MATCHES]')
    directory, form = sys.argv[1:3]
    matches = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
    controls = play_web.read_resource(form)

    def centre(name):
        left, top, width, height, _ = controls[name]
        return left + width // 2, top + height // 2

    site = chromium.Site(directory)
    browser = chromium.Browser(play_web.WIDTH, play_web.HEIGHT)
    try:
        page = browser.page()
        page.viewport(play_web.WIDTH, play_web.HEIGHT)
        page.navigate(site.url('index.html'))
        poll(lambda: page.evaluate("!!document.getElementById('Button1')"), 30, 'the form')
        for name, text in (('width', '4'), ('height', '4'), ('delay', '1')):
            page.click(*centre(name))
            page.select_all()
            page.type(text)
        page.click(*centre('cc'))
        poll(lambda: page.evaluate("document.querySelector('#cc input, input#cc').checked"), 10,
             '2 computer players chosen')
        records = 'TamloLayer.records.size'
        print('%8s %8s %8s' % ('matches', 'records', 's'))
        print('%8d %8d %8.0f' % (0, page.evaluate(records), 0))
        start = time.monotonic()
        for match in range(1, matches + 1):
            page.click(*centre('Button1'))
            poll(lambda: [t for t in page.evaluate(RESULT_BOX) if t in play_web.RESULTS], 120,
                 'the result box of match %d' % match)
            page.key('Enter')
            poll(lambda: page.evaluate(RESULT_BOX) == [], 30, 'the result box of match %d closed' % match)
            if match % 100 == 0 or match == matches:
                print('%8d %8d %8.0f' % (match, page.evaluate(records), time.monotonic() - start), flush=True)
        page.close()
    finally:
        browser.close()
        site.stop()


if __name__ == '__main__':
    main()
