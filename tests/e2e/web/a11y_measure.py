#!/usr/bin/python3
# Measures a built page as assistive technology meets it, in headless Chromium: axe-core's
# violations at the start, during a match (a move and its reply) and with a box open; how many of
# the form's controls the accessibility tree gives a role and a name; and the page's start-up (from
# navigation until the form shows its Start Game button), median of several runs, with the
# accessibility tree off and with it on from the start (Accessibility.enable), and how long reading
# the whole tree takes then. A measurement, not a test: it prints what it finds.
#
#   a11y_measure.py PAGE-DIRECTORY FORM-RESOURCE AXE-DIRECTORY [RUNS]
import json
import os
import statistics
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import axe_core  # noqa: E402
import chromium  # noqa: E402
import play_web  # noqa: E402
from chromium import poll  # noqa: E402

# The moment the form shows its Start Game button, after navigation began (performance.now()).
READY = r'''
(function ready() {
  const button = document.getElementById('Button1');
  if (button && button.offsetWidth > 0) window.tamloReady = performance.now();
  else requestAnimationFrame(ready);
})();
'''
ROLES = ('textbox', 'button', 'checkbox', 'radio', 'group')


def violations(page, script):
    if not page.evaluate('typeof axe !== "undefined"'):
        page.driver.execute_script(script)
    found = page.evaluate("axe.run(document, {resultTypes: ['violations']}).then((r) => r.violations.map("
                          "(v) => [v.id, v.nodes.length]))")
    return dict(found)


def named_controls(page, controls):
    """The form's controls (by id; a check box's or radio button's input) that the tree gives one of
    the controls' roles and a name, of all of them."""
    nodes = [n for n in page.send('Accessibility.getFullAXTree')['nodes'] if not n.get('ignored')]
    by_backend = {n.get('backendDOMNodeId'): n for n in nodes}
    root = page.send('DOM.getDocument', {'depth': 0})['root']['nodeId']
    named = []
    for name, (_, _, _, _, kind) in controls.items():
        if kind == 'TLabel':
            continue
        selector = '#%s input' % name if kind in ('TCheckBox', 'TRadioButton') else '#' + name
        found = page.send('DOM.querySelector', {'nodeId': root, 'selector': selector})['nodeId']
        node = None
        if found:
            backend = page.send('DOM.describeNode', {'nodeId': found})['node']['backendNodeId']
            node = by_backend.get(backend)
        if node and node.get('role', {}).get('value') in ROLES and node.get('name', {}).get('value'):
            named.append(name)
    return named, [n for n, c in controls.items() if c[4] != 'TLabel']


def main():
    if len(sys.argv) < 4:
        sys.exit('usage: a11y_measure.py PAGE-DIRECTORY FORM-RESOURCE AXE-DIRECTORY [RUNS]')
    directory, form, axe_dir = sys.argv[1:4]
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 9
    controls = play_web.read_resource(form)
    script = axe_core.fetch(axe_dir)
    with open(script, encoding='utf-8') as f:
        script = f.read()
    site = chromium.Site(os.path.abspath(directory))
    browser = chromium.Browser(play_web.WIDTH, play_web.HEIGHT)
    try:
        def fresh(tree):
            page = browser.page()
            page.viewport(play_web.WIDTH, play_web.HEIGHT)
            page.on_new_document(READY)
            if tree:
                page.send('Accessibility.enable')
            page.navigate(site.url('index.html'))
            ready = poll(lambda: page.evaluate('window.tamloReady || 0'), 60, 'the form')
            read = 0
            if tree:
                began = time.monotonic()
                page.send('Accessibility.getFullAXTree')
                read = (time.monotonic() - began) * 1000
            return page, ready, read

        page, _, _ = fresh(False)
        results = {'axe at the start': violations(page, script)}
        named, all_controls = named_controls(page, controls)
        page.driver.execute_script("document.getElementById('Button1').click()")
        poll(lambda: page.evaluate("document.getElementById('message').value") == 'Player 1...', 30, 'a match')
        page.click(play_web.column_x(3), 300)
        poll(lambda: page.evaluate("document.getElementById('message').value") == 'Player 1...' and
             page.evaluate("document.querySelectorAll('.tamlo-box').length") == 0, 30, 'the reply')
        results['axe during a match'] = violations(page, script)
        page.driver.execute_script("document.getElementById('Button2').click()")
        poll(lambda: page.evaluate("document.querySelectorAll('.tamlo-box').length") == 1, 30, 'the About box')
        results['axe with a box open'] = violations(page, script)
        page.close()
        results['controls with a role and a name'] = '%d of %d: %s' % (len(named), len(all_controls),
                                                                       ' '.join(named))
        for tree in (False, True):
            times, reads = [], []
            for _ in range(runs):
                page, ready, read = fresh(tree)
                times.append(ready)
                reads.append(read)
                page.close()
            results['start-up, ms, median of %d, accessibility tree %s' % (runs, 'on' if tree else 'off')] = \
                '%.0f (%s)' % (statistics.median(times), ' '.join('%.0f' % t for t in times))
            if tree:
                results['the whole tree read once the form shows, ms, median'] = '%.0f' % statistics.median(reads)
        print(json.dumps(results, indent=1))
    finally:
        browser.close()
        site.stop()


if __name__ == '__main__':
    main()
