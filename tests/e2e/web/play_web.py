#!/usr/bin/python3
# The game's web page end to end: served on 127.0.0.1, played in a headless Chromium through
# WebDriver with real mouse, key and touch input, and checked on the screenshot's pixels:
# the layout on yellow, Start Game and the computer's reply, rejected clicks, a press released
# outside the page, a board too large, a whole match of two computers, About, bad input, a very
# small viewport, offline play after one visit, a touch tap; on other screens (EveryScreen) phones
# in both orientations with the whole board in view, small and zoomed windows, touch, the keyboard
# in boxes, and the designed size and a larger one against reference pictures taken before the
# page followed smaller screens; and no page error anywhere.
#
#   play_web.py PAGE-DIRECTORY FORM-RESOURCE [unittest options]
#
# PAGE-DIRECTORY holds the built page (index.html and its files); FORM-RESOURCE is the window's
# resource (window/TForm1.form), which says where every control belongs.
import os
import re
import sys
import unittest

# The modules beside are imported from the source tree, which the tests never write into.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chromium  # noqa: E402
from chromium import poll  # noqa: E402

PAGE = 'index.html'
CAPTION = 'Kelmar 2001 - TAMLO Verdisk'
# The designed client area, and the settings strip above the board.
WIDTH, HEIGHT, BOARDTOP = 673, 362, 56
YELLOW, WHITE, BLUE, RED, BLACK = (255, 255, 0), (255, 255, 255), (0, 0, 255), (255, 0, 0), (0, 0, 0)
RESULTS = ('Player 1  wins!', 'Player 2 wins !', 'There was a tie !')

directory = None
controls = {}  # name -> (left, top, width, height, kind) from the form resource

# Put into every page before its own scripts: the boxes that ever opened, in order, and how many
# times the page's timers have fired. Nothing here touches the game.
WATCH = r'''
window.tamloTest = {boxes: [], ticks: 0};
new MutationObserver((records) => {
  for (const record of records)
    for (const node of record.addedNodes)
      if (node.nodeType === 1 && node.querySelector && (node.matches('[role=alertdialog]') ||
                                                        node.querySelector('[role=alertdialog]'))) {
        const box = node.matches('[role=alertdialog]') ? node : node.querySelector('[role=alertdialog]');
        tamloTest.boxes.push({caption: box.querySelector('.tamlo-box-caption').textContent,
                              text: box.querySelector('.tamlo-box-text').textContent});
      }
}).observe(document, {childList: true, subtree: true});
const pageSetInterval = window.setInterval;
window.setInterval = function (f, ms, ...rest) {
  return pageSetInterval.call(window, function () { tamloTest.ticks++; return f.apply(this, arguments); },
                              ms, ...rest);
};
'''

# The boxes open now, innermost last, as the page shows them.
OPEN_BOXES = r'''
[...document.querySelectorAll('[role=alertdialog]')].map((box) => ({
  caption: box.querySelector('.tamlo-box-caption').textContent,
  text: box.querySelector('.tamlo-box-text').textContent,
  buttons: [...box.querySelectorAll('button')].map((b) => b.textContent),
  focused: document.activeElement ? document.activeElement.textContent : null,
  lines: (() => {
    const range = document.createRange();
    range.selectNodeContents(box.querySelector('.tamlo-box-text'));
    return new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top))).size;
  })()
}))
'''


def read_objects(path):
    """The objects of a form resource below the form, in order: (name, class, properties), the
    properties' values as numbers or as the strings' text."""
    found = []
    properties = None
    for line in open(path, encoding='latin-1'):
        line = line.strip()
        m = re.match(r'object (\w+): (\w+)$', line)
        if m:
            properties = {}
            found.append((m.group(1), m.group(2), properties))
            continue
        m = re.match(r"([\w.]+) = (-?\d+|'(?:[^']|'')*')$", line)
        if m and properties is not None:
            value = m.group(2)
            properties[m.group(1)] = int(value) if value[0] != "'" else value[1:-1].replace("''", "'")
    return found[1:]


def read_resource(path):
    """The controls of the form resource: name -> (left, top, width, height, class)."""
    return {name: (p['Left'], p['Top'], p['Width'], p['Height'], kind)
            for name, kind, p in read_objects(path) if all(k in p for k in ('Left', 'Top', 'Width', 'Height'))}


def column_x(column):
    return 1 + column * (WIDTH // 7) + WIDTH // 7 // 2


def row_y(row):  # engine row, 0 at the bottom of the 7 x 5 board
    ch = (HEIGHT - BOARDTOP) // 5
    return BOARDTOP + (4 - row) * ch + ch // 2


# Where a control of the main form is in the viewport now: (left, top, right, bottom).
RECT = "(() => { const r = document.getElementById(%r).getBoundingClientRect();" \
       " return [r.left, r.top, r.right, r.bottom]; })()"
# The box a control of the main form can show in: the viewport less what every element around it
# clips (the form, the strip of controls when it scrolls), as (left, top, right, bottom).
WINDOW = "(() => { let [left, top, right, bottom] = [0, 0, innerWidth, innerHeight];" \
         " for (let a = document.getElementById(%r).parentElement; a; a = a.parentElement) {" \
         " const s = getComputedStyle(a); if (s.overflowX === 'visible' && s.overflowY === 'visible') continue;" \
         " const q = a.getBoundingClientRect(); left = Math.max(left, q.left); top = Math.max(top, q.top);" \
         " right = Math.min(right, q.right); bottom = Math.min(bottom, q.bottom); }" \
         " return [left, top, right, bottom]; })()"
# The main form's pixel at a point of the viewport, as its canvas holds it, whatever the device's
# pixels per CSS pixel; null outside the form.
CANVAS_AT = "((x, y) => { const c = document.querySelector('.tamlo-main canvas');" \
            " const r = c.getBoundingClientRect(); x = Math.floor(x - r.left); y = Math.floor(y - r.top);" \
            " if (x < 0 || y < 0 || x >= c.width || y >= c.height) return null;" \
            " return [...c.getContext('2d').getImageData(x, y, 1, 1).data.slice(0, 3)]; })(%r, %r)"


# Resolves once neither the page nor the main form's strip of controls has scrolled for five
# animation frames.
STILL = "new Promise((resolve) => { let last = null, same = 0; const look = () => {" \
        " const now = [scrollX, scrollY, ...[...document.querySelectorAll('.tamlo-strip')]" \
        ".map((s) => s.scrollLeft)].join(); same = now === last ? same + 1 : 0; last = now;" \
        " if (same >= 5) resolve(true); else requestAnimationFrame(look); }; requestAnimationFrame(look); })"


def step(distance):
    """A swipe's length towards a distance: long enough to be taken for a swipe, not a tap."""
    return max(40, min(120, distance))


def centre(name):
    left, top, width, height, _ = controls[name]
    return left + width // 2, top + height // 2


# The sizes at which the page is drawn as designed, pixel for pixel: the designed client area and a
# larger window. Their pictures (reference/*.png) were taken from the page before the form followed
# a smaller viewport, by reference_pictures.py, and the page must still draw them exactly.
UNCHANGED = ((WIDTH, HEIGHT), (1024, 768))
REFERENCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'reference')


def reference_name(width, height, scene):
    return os.path.join(REFERENCES, '%dx%d-%s.png' % (width, height, scene))


def scenes(page, url, width, height):
    """The page at width x height CSS pixels (one device pixel each), as the player first sees it
    and after two human players' first moves (in columns 3 and 4): yields (scene, PNG data). Only
    the mouse plays, and it ends over the board, so that no control is hovered or shows a caret."""
    page.viewport(width, height)
    page.navigate(url)
    poll(lambda: page.evaluate('document.readyState') == 'complete' and page.evaluate('document.title') == CAPTION,
         30, 'the page titled ' + CAPTION)
    poll(lambda: page.evaluate("document.fonts.status === 'loaded' && (() => {"
                               " const c = document.querySelector('.tamlo-main canvas');"
                               " return !!c && c.width === innerWidth && c.height === innerHeight; })()"),
         30, 'the form painted at %d x %d with its font' % (width, height))
    page.evaluate(STILL)
    yield 'loaded', page.screenshot()
    cw, ch = width // 7, (height - BOARDTOP) // 5
    at = lambda column, row: (1 + column * cw + cw // 2, BOARDTOP + (4 - row) * ch + ch // 2)  # noqa: E731
    pixel = "[...document.querySelector('.tamlo-main canvas').getContext('2d')" \
            ".getImageData(%d, %d, 1, 1).data.slice(0, 3)]"
    left, top, w, h, _ = controls['hh']
    page.click(left + w // 2, top + h // 2)
    poll(lambda: page.evaluate("document.querySelector('#hh input').checked"), 10, '2 human players chosen')
    for name, text in (('width', '7'), ('height', '5')):
        left, top, w, h, _ = controls[name]
        page.click(left + w // 2, top + h // 2)
        page.select_all()
        page.type(text)
        poll(lambda: page.evaluate("document.getElementById(%r).value" % name) == text, 10, 'the text ' + text)
    left, top, w, h, _ = controls['Button1']
    page.click(left + w // 2, top + h // 2)
    poll(lambda: page.evaluate(pixel % at(0, 4)) == list(WHITE), 30, 'the board after Start Game')
    for column, colour in ((3, BLUE), (4, RED)):
        page.click(*at(column, 0))
        poll(lambda: page.evaluate(pixel % at(column, 0)) == list(colour), 30, 'a disc in column %d' % column)
    page.evaluate(STILL)
    yield 'played', page.screenshot()


class PageCase(unittest.TestCase):
    """A page of its own for each check, in one browser, and the player's ways with it."""

    @classmethod
    def setUpClass(cls):
        cls.site = chromium.Site(directory)
        try:
            cls.browser = chromium.Browser(WIDTH, HEIGHT)
        except BaseException:
            cls.site.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        try:
            cls.browser.close()
        finally:
            cls.site.stop()

    def setUp(self):
        self.site.cut = False
        self.page = self.browser.page()
        self.page.on_new_document(WATCH)
        self.page.viewport(WIDTH, HEIGHT)
        self.load()

    def tearDown(self):
        try:
            self.assertEqual(self.page.errors(), [], 'the page reported errors')
        finally:
            self.page.close()

    # ---- What the player sees ----

    def load(self):
        self.page.navigate(self.site.url(PAGE))
        poll(lambda: self.page.evaluate('document.readyState') == 'complete' and
             self.page.evaluate('document.title') == CAPTION, 30, 'the page titled ' + CAPTION)
        # Read from the form's canvas, which holds CSS pixels at any zoom or device pixel ratio.
        poll(lambda: self.form_pixel(5, 100) == YELLOW and self.page.evaluate(
             "(() => { const b = document.getElementById('Button1'); return !!b && b.offsetWidth > 0; })()"),
             30, 'the form on yellow with its Start Game button')

    def shot(self):
        return self.page.picture()

    def pixel(self, x, y):
        return self.shot().at(x, y)

    def boxes(self):
        return self.page.evaluate(OPEN_BOXES)

    def opened(self):
        """Every box that has opened on this page so far, as (caption, text)."""
        return [(b['caption'], b['text']) for b in self.page.evaluate('tamloTest.boxes')]

    def ticks(self):
        return self.page.evaluate('tamloTest.ticks')

    def wait_box(self, text, what=None):
        return poll(lambda: next((b for b in self.boxes() if b['text'] == text), None), 30,
                    what or 'the box "%s"' % text)

    def close_box_with_enter(self):
        count = len(self.boxes())
        self.page.key('Enter')
        poll(lambda: len(self.boxes()) == count - 1, 10, 'the box to close with Enter')

    def status(self):
        return self.page.evaluate("document.getElementById('message').value")

    def set_field(self, name, text):
        self.page.click(*centre(name))
        self.page.select_all()
        self.page.type(text)
        poll(lambda: self.page.evaluate("document.getElementById('%s').value" % name) == text, 10,
             'the text %r in %s' % (text, name))

    def start(self, width='7', height='5'):
        self.set_field('width', width)
        self.set_field('height', height)
        self.page.click(*centre('Button1'))

    def wait_board(self):
        poll(lambda: self.pixel(50, 100) == WHITE, 30, 'the board after Start Game')

    def red_disc(self):
        shot = self.shot()
        return any(shot.at(column_x(c), row_y(r)) == RED for c in range(7) for r in range(2))

    def handled(self):
        """Waits until everything sent to the page so far has been taken by the game: an About box
        opened now comes after it, through the same queue. Closes that box again."""
        self.page.click(*centre('Button2'))
        poll(lambda: any(b['caption'] == 'About' for b in self.boxes()), 30,
             'the About box, a sign that the input before it was taken')
        self.close_box_with_enter()

    def form_pixel(self, x, y):
        value = self.page.evaluate(CANVAS_AT % (x, y))
        return tuple(value) if value else None

    def rect(self, name):
        return self.page.evaluate(RECT % name)

    def form_size(self):
        return self.page.evaluate("(() => { const c = document.querySelector('.tamlo-main canvas');"
                                  " return [c.width, c.height]; })()")

    def cell(self, column, row):
        """The viewport's point at the middle of a cell of the 7 x 5 board, as drawn now."""
        width, height = self.form_size()
        form = self.page.evaluate("(() => { const r = document.querySelector('.tamlo-main')"
                                  ".getBoundingClientRect(); return [r.left, r.top]; })()")
        ch = (height - BOARDTOP) // 5
        return (form[0] + 1 + column * (width // 7) + width // 7 // 2,
                form[1] + BOARDTOP + (4 - row) * ch + ch // 2)

    def blue_columns(self):
        return [c for c in range(7) if self.form_pixel(*self.cell(c, 0)) == BLUE]


class WebPage(PageCase):
    # ---- The checks ----

    def test_layout_on_yellow_at_the_designed_places(self):
        self.assertEqual(self.page.evaluate('[innerWidth, innerHeight]'), [WIDTH, HEIGHT])
        for name, (left, top, width, height, _) in controls.items():
            box = self.page.evaluate(
                "(() => { const r = document.getElementById('%s').getBoundingClientRect();"
                " return [r.left, r.top, r.width, r.height]; })()" % name)
            self.assertEqual(box, [left, top, width, height], name + "'s place and size")
        shot = self.shot()
        # Every pixel that is not the form's yellow belongs to a control (a focus ring may reach
        # two pixels beyond it); below the strip there is nothing but yellow before a match. The
        # board (a TColumnPicker) is no drawn control: its buttons, over the canvas, draw nothing.
        drawn = {name: c for name, c in controls.items() if c[4] != 'TColumnPicker'}
        stray = []
        for y in range(HEIGHT):
            for x in range(WIDTH):
                if shot.at(x, y) != YELLOW and not any(
                        l - 2 <= x < l + w + 2 and t - 2 <= y < t + h + 2 for l, t, w, h, _ in drawn.values()):
                    stray.append((x, y))
        self.assertEqual(stray[:10], [], 'pixels off yellow outside every control')
        for name, (left, top, width, height, kind) in controls.items():
            pixels = shot.region(left, top, width, height)
            if kind == 'TColumnPicker':
                continue
            if kind == 'TLabel':
                self.assertGreater(pixels.count(BLACK), 8, name + ' shows no text')
                self.assertGreater(pixels.count(YELLOW), width * height // 3, name + ' is not on yellow')
            else:
                self.assertLess(pixels.count(YELLOW), width * height, name + ' is not drawn')

    def test_start_game_a_click_and_the_computers_red_reply(self):
        self.start()
        self.wait_board()
        self.assertEqual(self.status(), 'Player 1...')
        self.page.click(column_x(2), 300)
        poll(lambda: self.pixel(column_x(2), row_y(0)) == BLUE, 30, 'a blue disc at the bottom of column 2')
        poll(self.red_disc, 30, "the computer's red disc")
        self.assertEqual(self.opened(), [])

    def test_each_rejected_click_opens_one_box(self):
        self.start()
        self.wait_board()
        # The last pixel column lies right of the seven columns: no column is there.
        for _ in range(2):
            self.page.click(WIDTH - 1, 200)
            box = self.wait_box('Invalid Move !')
            self.assertEqual(box['caption'], 'Message')
            self.assertEqual(box['buttons'], ['OK', 'Cancel'])
            self.assertEqual(box['focused'], 'OK')
            self.close_box_with_enter()
        # A move played and answered takes several ticks: no rejected click came back meanwhile.
        self.page.click(column_x(4), 300)
        poll(lambda: self.pixel(column_x(4), row_y(0)) == BLUE, 30, 'a blue disc in column 4')
        poll(self.red_disc, 30, "the computer's red disc")
        self.assertEqual(self.opened(), [('Message', 'Invalid Move !')] * 2)

    def test_a_press_on_the_board_released_outside_the_page(self):
        self.start()
        self.wait_board()
        # Pressed over column 3, released left of the page: the release's x, -30, is column 0.
        self.page.mouse('mouseMoved', column_x(3), 300)
        self.page.mouse('mousePressed', column_x(3), 300, 'left', 1)
        self.page.mouse('mouseMoved', -30, 300, 'left', 1)
        self.page.mouse('mouseReleased', -30, 300, 'left', 0)
        poll(lambda: self.pixel(column_x(0), row_y(0)) == BLUE, 30, 'a blue disc in column 0')
        self.assertNotEqual(self.pixel(column_x(3), row_y(0)), BLUE)
        # Far left of the page, at -300, no column is under the pointer.
        poll(self.red_disc, 30, "the computer's red disc")
        self.page.mouse('mousePressed', column_x(3), 300, 'left', 1)
        self.page.mouse('mouseMoved', -300, 300, 'left', 1)
        self.page.mouse('mouseReleased', -300, 300, 'left', 0)
        self.wait_box('Invalid Move !')
        self.close_box_with_enter()
        self.assertEqual(self.opened(), [('Message', 'Invalid Move !')])

    def test_a_board_too_large_is_refused_with_its_message(self):
        self.start('21', '5')
        box = self.wait_box('The largest board allowed is 20 x 20.')
        self.assertEqual(box['caption'], 'Message')
        self.close_box_with_enter()
        self.handled()
        self.assertEqual(self.pixel(50, 100), YELLOW, 'a board after the refusal')

    def test_a_match_of_two_computers_ends_in_one_result_box_closed_with_enter(self):
        self.page.click(*centre('cc'))
        poll(lambda: self.page.evaluate("document.querySelector('#cc input, input#cc').checked"), 10,
             '2 computer players chosen')
        self.set_field('delay', '20')
        self.start()
        box = poll(lambda: next((b for b in self.boxes() if b['text'] in RESULTS), None), 120,
                   'the result box of the match')
        self.assertEqual(box['caption'], 'Message')
        board = self.shot().region(0, BOARDTOP, WIDTH, HEIGHT - BOARDTOP)
        status = self.status()
        # The timer goes on firing under the box; its ticks change nothing.
        ticks = self.ticks()
        poll(lambda: self.ticks() >= ticks + 5, 30, 'five ticks under the result box')
        self.assertEqual(self.shot().region(0, BOARDTOP, WIDTH, HEIGHT - BOARDTOP), board)
        self.assertEqual(len(self.boxes()), 1)
        self.close_box_with_enter()
        ticks = self.ticks()
        poll(lambda: self.ticks() >= ticks + 5, 30, 'five ticks after the result box')
        self.assertEqual(self.opened(), [('Message', box['text'])])
        self.assertEqual(self.status(), status)
        self.assertEqual(status, {'Player 1  wins!': 'Player 1  wins!', 'Player 2 wins !': 'Player 2 wins !',
                                  'There was a tie !': 'There was a tie!'}[box['text']])

    def test_about_shows_three_lines(self):
        self.page.click(*centre('Button2'))
        box = poll(lambda: next((b for b in self.boxes() if b['caption'] == 'About'), None), 30, 'the About box')
        self.assertEqual(len(box['text'].split('\n')), 3)
        self.assertEqual(box['lines'], 3, 'the About text is not shown on three lines')
        self.assertEqual(box['buttons'], ['OK', 'Cancel'])
        ok = self.page.evaluate("(() => { const r = document.querySelector('[role=alertdialog] button')"
                                ".getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()")
        self.page.click(*ok)
        poll(lambda: self.boxes() == [], 10, 'the About box to close with OK')

    def test_garbage_settings_are_ignored(self):
        for name, text in (('level', 'x9'), ('delay', '-'), ('width', '7 '), ('height', 'five')):
            self.set_field(name, text)
        self.page.click(*centre('Button1'))
        self.handled()
        self.assertEqual(self.pixel(50, 100), YELLOW, 'a board from garbage settings')
        self.assertEqual([caption for caption, _ in self.opened()], ['About'])

    def test_clicks_outside_the_page_and_on_controls_play_nothing(self):
        self.start()
        self.wait_board()
        for x, y in ((-5, 200), (WIDTH + 20, 200), (300, HEIGHT + 30), (300, -10)):
            self.page.click(x, y)
        self.page.click(*centre('Label1'))
        self.page.click(column_x(5), 300)
        poll(lambda: self.pixel(column_x(5), row_y(0)) == BLUE, 30, 'a blue disc in column 5')
        poll(self.red_disc, 30, "the computer's red disc")
        shot = self.shot()
        blue = [c for c in range(7) if shot.at(column_x(c), row_y(0)) == BLUE]
        self.assertEqual(blue, [5])
        self.assertEqual(self.opened(), [])

    def test_a_very_small_viewport_and_back(self):
        self.start()
        self.wait_board()
        self.page.click(column_x(1), 300)
        poll(lambda: self.pixel(column_x(1), row_y(0)) == BLUE, 30, 'a blue disc in column 1')
        poll(self.red_disc, 30, "the computer's red disc")
        before = self.shot().region(0, BOARDTOP, WIDTH, HEIGHT - BOARDTOP)
        for width, height in ((40, 30), (1, 1), (200, 57), (800, 500), (WIDTH, HEIGHT)):
            self.page.viewport(width, height)
            # The form's picture takes the new size when the game has painted it there: the
            # viewport's, smaller than designed too.
            size = [width, height]
            poll(lambda: self.form_size() == size, 10, 'the form painted at %d x %d' % tuple(size))
        poll(lambda: self.shot().region(0, BOARDTOP, WIDTH, HEIGHT - BOARDTOP) == before, 30,
             'the same board drawn at the designed size again')
        self.page.click(column_x(5), 300)
        poll(lambda: self.pixel(column_x(5), row_y(0)) == BLUE, 30, 'a blue disc in column 5 afterwards')
        self.assertEqual(self.opened(), [])

    def test_a_touch_tap_plays_a_column(self):
        self.start()
        self.wait_board()
        self.page.tap(column_x(6), 300)
        poll(lambda: self.pixel(column_x(6), row_y(0)) == BLUE, 30, 'a blue disc in column 6 from a tap')
        poll(self.red_disc, 30, "the computer's red disc")
        self.assertEqual(self.opened(), [])

    def test_after_one_visit_it_loads_and_plays_offline(self):
        poll(lambda: self.page.evaluate(
            "navigator.serviceWorker.getRegistration().then((r) => !!(r && r.active))"), 30,
            'the service worker active after the first visit')
        self.page.send('Network.enable')
        self.page.send('Network.emulateNetworkConditions', {'offline': True, 'latency': 0,
                                                            'downloadThroughput': -1, 'uploadThroughput': -1})
        self.site.cut = True
        try:
            self.load()
            self.start()
            self.wait_board()
            self.page.click(column_x(3), 300)
            poll(lambda: self.pixel(column_x(3), row_y(0)) == BLUE, 30, 'a blue disc in column 3 offline')
            poll(self.red_disc, 30, "the computer's red disc offline")
        finally:
            self.site.cut = False
            self.page.send('Network.emulateNetworkConditions', {'offline': False, 'latency': 0,
                                                                'downloadThroughput': -1, 'uploadThroughput': -1})

    def test_it_offers_to_be_installed(self):
        manifest = self.page.send('Page.getAppManifest')
        self.assertEqual(manifest.get('errors'), [])
        self.assertTrue(manifest.get('url'), 'the page names no manifest')
        data = self.page.evaluate("fetch(%r).then((r) => r.json())" % manifest['url'])
        self.assertEqual(data['name'], 'Tamlo')
        self.assertEqual(data['background_color'].lower(), '#ffff00')
        self.assertEqual(data['theme_color'].lower(), '#ffff00')
        sizes = set()
        for icon in data['icons']:
            png = self.page.evaluate(
                "fetch(new URL(%r, %r)).then((r) => r.arrayBuffer()).then((b) => [...new Uint8Array(b)])"
                % (icon['src'], manifest['url']))
            picture = chromium.Picture(bytes(png))
            self.assertEqual('%dx%d' % (picture.width, picture.height), icon['sizes'])
            sizes.add(picture.width)
            colours = set(picture.at(x, y) for y in range(0, picture.height, max(1, picture.height // 32))
                          for x in range(0, picture.width, max(1, picture.width // 32)))
            self.assertIn(BLUE, colours, icon['src'] + ' is not the game picture')
            self.assertIn(RED, colours, icon['src'] + ' is not the game picture')
        self.assertTrue({192, 512} <= sizes, 'icons of %s pixels' % sorted(sizes))
        # What the browser itself finds missing before it offers to install the page.
        poll(lambda: self.page.evaluate(
            "navigator.serviceWorker.getRegistration().then((r) => !!(r && r.active))"), 30,
            'the service worker active')
        self.assertEqual(self.page.send('Page.getInstallabilityErrors')['installabilityErrors'], [])


class EveryScreen(PageCase):
    """Small, zoomed and dense screens, touch and the keyboard: each check in a page of its own."""

    def reach(self, name, finger=True):
        """Swipes (or turns the wheel) over the control's row until the control is wholly in view,
        as a player would, and gives its middle once nothing scrolls any more."""
        def shown():
            left, top, right, bottom = self.rect(name)
            wl, wt, wr, wb = self.page.evaluate(WINDOW % name)
            return left >= wl and top >= wt and right <= wr and bottom <= wb

        def inside():
            # Still, once a fling after the swipe is over, and still wholly in view.
            if shown() and self.page.evaluate(STILL) and shown():
                left, top, right, bottom = self.rect(name)
                return (left + right) / 2, (top + bottom) / 2
            left, top, right, bottom = self.rect(name)
            wl, wt, wr, wb = self.page.evaluate(WINDOW % name)
            # A finger moving left scrolls right what is under it; the strip of controls scrolls
            # on its own, so the swipe is over the control's row, and so is the wheel.
            dx = -step(right - wr + 4) if right > wr else step(wl + 4 - left) if left < wl else 0
            dy = -step(bottom - wb + 4) if bottom > wb else step(wt + 4 - top) if top < wt else 0
            width, height = self.page.evaluate('[innerWidth, innerHeight]')
            at = width // 2, max(4, min(height - 4, int((top + bottom) / 2)))
            if finger:
                self.page.swipe(at[0], at[1], dx, dy)
            else:
                self.page.wheel(at[0], at[1], -dx, -dy)
            return None
        try:
            return poll(inside, 30, name + ' swiped into view')
        except chromium.Timeout as error:
            raise chromium.Timeout('%s (at %s in %s, the page scrolled to %s)' % (
                error, self.rect(name), self.page.evaluate(WINDOW % name),
                self.page.evaluate('[scrollX, scrollY, innerWidth, innerHeight]'))) from None

    def cell_in_view(self, column, row, finger):
        """The viewport's point of the cell once it is in view; else scrolls towards it, by a
        swipe or the wheel, and gives None."""
        x, y = self.cell(column, row)
        w, h = self.page.evaluate('[innerWidth, innerHeight]')
        if 0 <= x < w and 0 <= y < h:
            self.page.evaluate(STILL)
            x, y = self.cell(column, row)
            return (x, y) if 0 <= x < w and 0 <= y < h else None
        dx = step(4 - x) if x < 0 else -step(x - w + 4) if x >= w else 0
        dy = step(4 - y) if y < 0 else -step(y - h + 4) if y >= h else 0
        if finger:
            self.page.swipe(w // 2, h // 2, dx, dy)
        else:
            self.page.wheel(w // 2, h // 2, -dx, -dy)
        return None

    def tap_control(self, name):
        self.page.tap(*self.reach(name))

    def fresh_page(self):
        self.assertEqual(self.page.errors(), [])
        self.page.close()
        self.page = self.browser.page()
        self.page.on_new_document(WATCH)
        self.page.viewport(WIDTH, HEIGHT)

    def board_in_screenshot(self, ratio):
        """Checks that the screenshot holds the whole 7 x 5 board: every cell's outline, black, and
        its inside, white. The picture has ratio device pixels a CSS pixel."""
        width, height = self.page.evaluate('[innerWidth, innerHeight]')
        shot = self.shot()
        self.assertEqual((shot.width, shot.height), (width * ratio, height * ratio), 'the screenshot is not the viewport')
        cw, ch = self.form_size()[0] // 7, (self.form_size()[1] - BOARDTOP) // 5

        def at(x, y):  # the device pixel in the middle of a CSS pixel, if the screenshot holds it
            x, y = int((x + 0.5) * ratio), int((y + 0.5) * ratio)
            return shot.at(x, y) if 0 <= x < shot.width and 0 <= y < shot.height else None
        for column in range(7):
            left, right = 1 + column * cw, column * cw + cw
            for row in range(5):
                top, bottom = BOARDTOP + row * ch, BOARDTOP + row * ch + ch - 1
                middle = ((left + right) // 2, (top + bottom) // 2)
                for edge, point in (('left', (left, middle[1])), ('right', (right, middle[1])),
                                    ('top', (middle[0], top)), ('bottom', (middle[0], bottom))):
                    self.assertEqual(at(*point), BLACK, 'the %s edge of column %d, row %d at %s' % (edge, column, row, point))
                self.assertEqual(at(*middle), WHITE, 'the inside of column %d, row %d' % (column, row))

    def test_a_phone_shows_the_whole_board_and_reaches_every_control(self):
        # Portrait and landscape, at one and three device pixels a CSS pixel.
        for width, height, ratio in ((360, 640, 1), (360, 640, 3), (640, 360, 1), (640, 360, 3)):
            with self.subTest(viewport='%dx%d' % (width, height), ratio=ratio):
                self.fresh_page()
                self.page.emulate(width, height, ratio, True)
                self.load()
                # Laid out as the phone's own width, unzoomed: a CSS pixel is ratio device pixels.
                self.assertEqual(self.page.evaluate('[innerWidth, innerHeight, visualViewport.scale, devicePixelRatio]'),
                                 [width, height, 1, ratio])
                # No text smaller than designed, and every control but a label a target of at
                # least 24 x 24 pixels.
                for name, (_, _, _, _, kind) in controls.items():
                    size = self.page.evaluate("(() => { const e = document.getElementById(%r);"
                                              " return [...e.querySelectorAll('*'), e].map((x) =>"
                                              " parseFloat(getComputedStyle(x).fontSize)); })()" % name)
                    self.assertGreaterEqual(min(size), 13, name + "'s text is smaller than designed")
                    if kind != 'TLabel':
                        left, top, right, bottom = self.rect(name)
                        self.assertGreaterEqual(min(right - left, bottom - top), 24, name + ' is too small a target')
                focus = "document.activeElement && document.activeElement.closest('.tamlo-control') ?" \
                        " document.activeElement.closest('.tamlo-control').id : null"
                # A label takes the tap and does nothing: it is what is under the finger.
                for name in ('Label1', 'Label2', 'Label3', 'Label4'):
                    x, y = self.reach(name)
                    self.assertEqual(self.page.evaluate(
                        "document.elementFromPoint(%r, %r).id" % (x, y)), name, name + ' is not under its middle')
                    self.page.tap(x, y)
                for name, text in (('level', '3'), ('delay', '100'), ('width', '7'), ('height', '5')):
                    self.tap_control(name)
                    poll(lambda: self.page.evaluate(focus) == name, 10, name + ' focused by a tap')
                    self.page.select_all()
                    self.page.type(text)
                    poll(lambda: self.page.evaluate("document.getElementById(%r).value" % name) == text, 10,
                         'the text %r typed into %s' % (text, name))
                self.tap_control('message')
                poll(lambda: self.page.evaluate(focus) == 'message', 10, 'the status box focused by a tap')
                checked = "document.querySelector('#%s input').checked"
                for name in ('cc', 'hc', 'firstturn', 'firstturn', 'hh'):
                    before = self.page.evaluate(checked % name)
                    self.tap_control(name)
                    poll(lambda: self.page.evaluate(checked % name) != before if name == 'firstturn'
                         else self.page.evaluate(checked % name), 10, name + ' changed by a tap')
                self.tap_control('Button2')
                box = poll(lambda: next((b for b in self.boxes() if b['caption'] == 'About'), None), 30,
                           'the About box from a tap')
                ok = self.page.evaluate("(() => { const r = document.querySelector('[role=alertdialog] button')"
                                        ".getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                self.page.tap(*ok)
                poll(lambda: self.boxes() == [], 10, 'the About box closed by a tap on OK')
                self.tap_control('Button1')
                poll(lambda: self.page.evaluate("document.getElementById('message').value") == 'Player 1...', 30,
                     'the game started by a tap')
                # The form is the viewport and the whole board is drawn in it, wherever the strip
                # of controls is scrolled: to its far end here.
                self.assertEqual(self.form_size(), [width, height])
                self.board_in_screenshot(ratio)
                self.reach('Button2')
                scrolled = self.page.evaluate("document.querySelector('.tamlo-strip').scrollLeft")
                self.assertGreater(scrolled, 0, 'the strip of controls did not scroll to reach About')
                # Two human players: a tap on each column, near its left edge, its middle or its
                # right edge, drops a disc of the player to move into that column.
                cw = width // 7
                for column in range(7):
                    x, y = self.cell(column, 4)
                    x += (-(cw // 2) + 3, 0, cw // 2 - 3)[column % 3]
                    self.assertEqual(self.page.evaluate("document.elementFromPoint(%r, %r).tagName" % (x, y)), 'CANVAS')
                    self.page.tap(x, y)
                    colour = (BLUE, RED)[column % 2]
                    poll(lambda: self.form_pixel(*self.cell(column, 0)) == colour, 30,
                         'a %s disc in column %d from a tap at %s' % (('blue', 'red')[column % 2], column, (x, y)))
                self.assertEqual(self.page.evaluate("document.querySelector('.tamlo-strip').scrollLeft"), scrolled)
                shot = self.shot()
                drawn = [[shot.at(int((px + 0.5) * ratio), int((py + 0.5) * ratio)) for px, py in
                          (self.cell(column, row) for column in range(7))] for row in range(2)]
                self.assertEqual(drawn, [[(BLUE, RED)[c % 2] for c in range(7)], [WHITE] * 7],
                                 'the discs drawn on the bottom two rows')
                self.assertEqual(self.opened(), [('About', box['text'])])

    def test_the_designed_size_and_a_larger_one_are_drawn_as_before(self):
        for width, height in UNCHANGED:
            with self.subTest(viewport='%dx%d' % (width, height)):
                self.fresh_page()
                for scene, png in scenes(self.page, self.site.url(PAGE), width, height):
                    with open(reference_name(width, height, scene), 'rb') as f:
                        reference = chromium.Picture(f.read())
                    picture = chromium.Picture(png)
                    self.assertEqual((picture.width, picture.height), (reference.width, reference.height))
                    differ = [(i % picture.width, i // picture.width) for i, (a, b) in
                              enumerate(zip(picture.image.getdata(), reference.image.getdata())) if a != b]
                    self.assertEqual(differ[:10], [], '%d pixels of the %s page at %d x %d differ from %s' % (
                        len(differ), scene, width, height, reference_name(width, height, scene)))

    def test_a_small_window_tab_to_about_and_a_click_on_the_drawn_column(self):
        self.page.viewport(500, 400)
        self.load()
        self.start()
        poll(lambda: self.form_pixel(*self.cell(1, 2)) == WHITE, 30, 'the board after Start Game')
        for _ in range(20):
            if self.page.evaluate('document.activeElement.id') == 'Button2':
                break
            before = self.page.evaluate('document.activeElement.id')
            self.page.key('Tab')
            poll(lambda: self.page.evaluate('document.activeElement.id') != before, 10, 'Tab to move on')
        self.assertEqual(self.page.evaluate('document.activeElement.id'), 'Button2')
        left, top, right, bottom = self.rect('Button2')
        self.assertLessEqual(right, 500, 'About is not in the viewport after Tab')
        # Column 2 as it is drawn now, under the viewport's point clicked.
        x, y = self.cell(2, 0)
        self.assertTrue(0 <= x < 500, 'column 2 is not in the viewport')
        self.page.click(x, y)
        poll(lambda: self.form_pixel(x, y) == BLUE, 30, 'a blue disc under the click in column 2')
        self.assertEqual(self.blue_columns(), [2])

    def test_a_small_window_the_wheel_turned_over_the_strip_brings_about(self):
        # The wheel turned as one turns it, away, over the strip of controls, which scrolls only
        # sideways: it brings About, right of the viewport, into view; turned back, Width.
        self.page.viewport(400, 300)
        self.load()
        for name, delta in (('Button2', 100), ('width', -100)):
            def shown():
                left, top, right, bottom = self.rect(name)
                return left >= 0 and right <= 400 and self.page.evaluate(STILL) and self.rect(name)
            for _ in range(20):
                if shown():
                    break
                self.page.wheel(200, (self.rect(name)[1] + self.rect(name)[3]) / 2, 0, delta)
                self.page.evaluate(STILL)
            left, top, right, bottom = poll(shown, 10, name + ' brought into view by the wheel')
            self.assertEqual(self.page.evaluate('[scrollX, scrollY]'), [0, 0], 'the page scrolled, not the strip')
        self.page.click(*self.reach('Button2', finger=False))
        poll(lambda: any(b['caption'] == 'About' for b in self.boxes()), 30, 'the About box from a click')
        self.close_box_with_enter()

    def test_zoom_and_device_pixels_play_the_column_under_the_click(self):
        # A browser zoomed by z in a 1000 x 600 window lays the page out in a viewport 1/z as large,
        # at z device pixels per CSS pixel (times the screen's own).
        for zoom in (0.5, 0.75, 1, 1.25, 1.5, 2):
            for ratio in (1, 2, 3):
                with self.subTest(zoom=zoom, ratio=ratio):
                    width, height = round(1000 / zoom), round(600 / zoom)
                    self.page.emulate(width, height, zoom * ratio, False)
                    self.load()
                    if width >= WIDTH and height >= HEIGHT:
                        self.assertEqual(self.rect('Button1')[:2], list(controls['Button1'][:2]))
                    self.page.click(*self.reach('Button1', finger=False))
                    poll(lambda: self.form_pixel(*self.cell(1, 2)) == WHITE, 30, 'the board')
                    x, y = poll(lambda: self.cell_in_view(3, 0, finger=False), 30,
                                'the bottom of column 3 scrolled into view')
                    self.page.click(x, y)
                    poll(lambda: self.form_pixel(x, y) == BLUE, 30, 'a blue disc under the click')
                    self.assertEqual(self.blue_columns(), [3])

    def test_a_box_keeps_the_keyboard_after_a_click_outside_it(self):
        focused = "document.activeElement && document.activeElement.closest('[role=alertdialog]') ?" \
                  " document.activeElement.textContent : null"
        # The keys after the click, and the button focused before the last of them.
        cases = ((('Enter',), 'OK'), (('Escape',), 'OK'), ((' ',), 'OK'), (('Tab', 'Tab', 'Tab', 'Enter'), 'Cancel'),
                 (('Tab', 'Escape'), 'Cancel'), (('Tab', ' '), 'Cancel'), (('Tab', 'Tab', ' '), 'OK'))
        for keys, pressed in cases:
            with self.subTest(keys=keys):
                self.page.click(*centre('Button2'))
                poll(lambda: any(b['caption'] == 'About' for b in self.boxes()), 30, 'the About box')
                self.page.click(5, HEIGHT - 5)
                # The click has been handled when the browser answers it: the focus is where it was.
                self.assertEqual(self.page.evaluate(focused), 'OK', 'the click outside the box took its focus')
                for key in keys[:-1]:
                    self.page.key(key)
                self.assertEqual(self.page.evaluate(focused), pressed, 'the focus after %r' % (keys[:-1],))
                self.page.key(keys[-1])
                poll(lambda: self.boxes() == [], 10, 'the box closed by %r' % keys[-1])
        self.assertEqual([c for c, _ in self.opened()], ['About'] * len(cases))

    def test_tab_goes_round_the_controls_in_their_order(self):
        # The designed tab order, Tab stopping at the checked radio button alone, then round again;
        # Shift+Tab the other way.
        order = ['width', 'height', 'Button1', 'message', 'firstturn', 'Button2', 'hc', 'level', 'delay',
                 'board']
        focus = "document.activeElement && document.activeElement.closest('.tamlo-control') ?" \
                " document.activeElement.closest('.tamlo-control').id : document.activeElement.tagName"
        self.assertEqual(self.page.evaluate(focus), 'width')
        for shift, expected in ((False, order[1:] + order[:1]), (True, list(reversed(order)))):
            seen = []
            for _ in expected:
                self.page.key('Tab', shift=shift)
                seen.append(self.page.evaluate(focus))
            self.assertEqual(seen, expected, 'Shift+Tab' if shift else 'Tab')
        # Tab from the last to the first, an edit box, selects its text: the first key typed
        # replaces it.
        self.page.key('Tab', shift=True)
        self.assertEqual(self.page.evaluate(focus), 'board')
        self.page.key('Tab')
        self.page.key('9')
        poll(lambda: self.page.evaluate("document.getElementById('width').value") != '7', 10, 'the key typed')
        self.assertEqual(self.page.evaluate("document.getElementById('width').value"), '9')

    def test_two_fingers_play_nothing(self):
        x0, y0 = column_x(1), 300
        x1, y1 = column_x(4), 250
        gestures = {
            'two-finger tap': [('touchStart', [(0, x0, y0)]), ('touchStart', [(0, x0, y0), (1, x1, y1)]),
                               ('touchEnd', [(0, x0, y0)]), ('touchEnd', [])],
            'pinch': [('touchStart', [(0, x0, y0)]), ('touchStart', [(0, x0, y0), (1, x1, y1)])] +
                     [('touchMove', [(0, x0 - d, y0 + d), (1, x1 + d, y1 - d)]) for d in range(0, 60, 10)] +
                     [('touchEnd', [(1, x1 + 50, y1 - 50)]), ('touchEnd', [])],
        }
        for name, steps in gestures.items():
            with self.subTest(gesture=name):
                self.load()
                self.start()
                self.wait_board()
                self.page.touches(steps)
                # A tap after the gesture is the sign that the gesture was taken.
                self.page.tap(column_x(6), 300)
                poll(lambda: self.pixel(column_x(6), row_y(0)) == BLUE, 30, 'a blue disc in column 6')
                self.assertEqual(self.blue_columns(), [6], 'discs played by the ' + name)
                self.assertEqual(self.opened(), [])

    def test_the_first_key_after_load_replaces_the_width(self):
        self.assertEqual(self.page.evaluate('document.activeElement.id'), 'width')
        self.page.key('9')
        poll(lambda: self.page.evaluate("document.getElementById('width').value") != '7', 10, 'the key typed')
        self.assertEqual(self.page.evaluate("document.getElementById('width').value"), '9')

    def test_the_status_box_is_white(self):
        left, top, width, height, _ = controls['message']
        shot = self.shot()
        # Inside its two-pixel border, left of its text.
        self.assertEqual(shot.at(left + 3, top + height // 2), WHITE)
        self.assertEqual(shot.at(left + width - 4, top + 3), WHITE)

    def test_the_record_of_objects_does_not_grow_over_many_boxes(self):
        count = 'TamloLayer.records.size'
        before = self.page.evaluate(count)
        for _ in range(30):
            self.page.click(*centre('Button2'))
            poll(lambda: len(self.boxes()) == 1, 30, 'the About box')
            self.page.key('Escape')
            poll(lambda: self.boxes() == [], 10, 'the About box closed')
        self.set_field('width', '21')
        for _ in range(10):
            self.page.click(*centre('Button1'))
            self.wait_box('The largest board allowed is 20 x 20.')
            self.close_box_with_enter()
        self.assertEqual(self.page.evaluate(count), before)

    def test_a_page_opened_as_a_file_says_how_to_serve_it(self):
        self.page.navigate('file://' + os.path.join(directory, PAGE))
        text = poll(lambda: self.page.evaluate(
            "document.getElementById('tamlo-serve') && document.getElementById('tamlo-serve').textContent"),
            30, 'the page telling how to serve it')
        self.assertIn('python3 -m http.server', text)
        self.assertEqual(self.page.evaluate("document.querySelector('script[src=\"tamlo.js\"]')"), None)
        self.page.log = []
        self.page.browser.log()


def main():
    global directory, controls
    if len(sys.argv) < 3:
        sys.exit('usage: play_web.py PAGE-DIRECTORY FORM-RESOURCE [unittest options]')
    directory = os.path.abspath(sys.argv[1])
    controls = read_resource(sys.argv[2])
    if not os.path.isfile(os.path.join(directory, PAGE)):
        sys.exit('no page %s in %s' % (PAGE, directory))
    if not controls:
        sys.exit('no controls in ' + sys.argv[2])
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)


if __name__ == '__main__':
    main()
