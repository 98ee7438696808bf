#!/usr/bin/python3
# The page's start-up: from the start of loading to the first painted form (the browser's first
# contentful paint, which the form's controls make) and to the load event, for the game's page
# against a bare page of the same controls at the same places in the same style sheet and font,
# written straight in HTML with no program. Each page is loaded in turn in a fresh tab of one
# headless Chromium with its cache off; prints the medians. A benchmark: it asserts nothing.
#
#   startup_web.py PAGE-DIRECTORY FORM-RESOURCE [ROUNDS]
import html
import os
import shutil
import statistics
import sys
import tempfile

# The modules beside are imported from the source tree, which the tests never write into.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'e2e', 'web'))
import chromium  # noqa: E402
import play_web  # noqa: E402

KINDS = {'TLabel': 'label', 'TEdit': 'edit', 'TButton': 'button', 'TCheckBox': 'checkbox',
         'TRadioButton': 'radio'}


def bare_page(form):
    """The form's controls as static elements, as the form layer makes them."""
    parts = []
    for name, kind, p in play_web.read_objects(form):
        if kind not in KINDS:
            continue
        place = 'left:%dpx;top:%dpx;width:%dpx;height:%dpx' % (p['Left'], p['Top'], p['Width'], p['Height'])
        cls = 'tamlo-control tamlo-' + KINDS[kind]
        text = html.escape(str(p.get('Caption', p.get('Text', ''))))
        if kind == 'TLabel':
            parts.append('<div id="%s" class="%s" style="%s">%s</div>' % (name, cls, place, text))
        elif kind == 'TEdit':
            parts.append('<input id="%s" class="%s" style="%s" type="text" value="%s"%s>'
                         % (name, cls, place, text, ' readonly' if p.get('ReadOnly') else ''))
        elif kind == 'TButton':
            parts.append('<button id="%s" class="%s" style="%s" type="button">%s</button>' % (name, cls, place, text))
        else:
            kind_name = 'checkbox' if kind == 'TCheckBox' else 'radio" name="modes'
            parts.append('<label id="%s" class="%s" style="%s"><input type="%s"><span>%s</span></label>'
                         % (name, cls, place, kind_name, text))
    return ('<!DOCTYPE html>\n<html lang="en"><head><meta charset="utf-8"><title>Bare</title>'
            '<link rel="stylesheet" href="tamlo.css"></head><body>'
            '<div class="tamlo-form tamlo-main" style="background-color:rgb(255,255,0);'
            "font-family:'MS Sans Serif';font-size:13px\">%s</div></body></html>\n" % ''.join(parts))


TIMES = '''(() => {
  const paint = performance.getEntriesByName('first-contentful-paint')[0];
  const navigation = performance.getEntriesByType('navigation')[0];
  return paint && navigation && navigation.loadEventEnd > 0 ? [paint.startTime, navigation.loadEventEnd] : null;
})()'''


def main():
    if len(sys.argv) < 3:
        sys.exit('usage: startup_web.py PAGE-DIRECTORY FORM-RESOURCE [ROUNDS]')
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 15
    scratch = tempfile.mkdtemp(prefix='tamlo-startup-')
    try:
        site_dir = os.path.join(scratch, 'site')
        shutil.copytree(sys.argv[1], site_dir)
        with open(os.path.join(site_dir, 'bare.html'), 'w') as out:
            out.write(bare_page(sys.argv[2]))
        site = chromium.Site(site_dir)
        browser = chromium.Browser(play_web.WIDTH, play_web.HEIGHT)
        results = {'index.html': [], 'bare.html': []}
        try:
            for _ in range(rounds):
                for name in results:
                    page = browser.page()
                    page.send('Network.enable')
                    page.send('Network.setCacheDisabled', {'cacheDisabled': True})
                    page.viewport(play_web.WIDTH, play_web.HEIGHT)
                    page.navigate(site.url(name))
                    results[name].append(chromium.poll(lambda: page.evaluate(TIMES), 30, name + "'s first paint"))
                    page.close()
        finally:
            browser.close()
            site.stop()
        print('%-12s %18s %14s' % ('page', 'first paint ms', 'load ms'))
        for name, times in results.items():
            print('%-12s %18.1f %14.1f' % (name, statistics.median(t[0] for t in times),
                                           statistics.median(t[1] for t in times)))
        print('(medians of %d loads each, in turn, cache off, served from 127.0.0.1)' % rounds)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == '__main__':
    main()
