#!/usr/bin/python3
# The game's web page as assistive technology meets it, in headless Chromium: the browser's own
# accessibility tree (Accessibility.getFullAXTree through ChromeDriver's DevTools pass-through)
# names every control with its role and state, the board as a group of its columns, boxes as modal
# alerts; axe-core finds nothing at the start, during a match and with a box open; a whole 7 x 5
# match against the computer is played with real keys alone, each move announced once in the live
# region, the status box not rewritten while its text stays; a column pressed as a screen reader
# presses it (a click of its button, not at the pointer) plays there, one that has gone plays
# nothing; every focusable control shows its focus.
#
#   a11y_web.py PAGE-DIRECTORY FORM-RESOURCE AXE-DIRECTORY [unittest options]
#
# AXE-DIRECTORY holds axe-core as axe_core.py installs it.
import os
import sys
import time
import unittest

# The modules beside are imported from the source tree, which the tests never write into.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import axe_core  # noqa: E402
import play_web  # noqa: E402
from chromium import poll  # noqa: E402
from selenium.common.exceptions import WebDriverException  # noqa: E402

axe_script = None

# Put into every page before its own scripts, with play_web's: each text added to a live region,
# in order.
ANNOUNCED = r'''
window.tamloAnnounced = [];
new MutationObserver((records) => {
  for (const record of records)
    if (record.target.nodeType === 1 && record.target.matches('[role=status]'))
      for (const node of record.addedNodes)
        tamloAnnounced.push(node.textContent);
}).observe(document, {childList: true, subtree: true});
'''

# How many times the game's loop has found the page's queue empty, counted from the first call.
IDLE = r'''(() => {
  if (!TamloLayer.take.counting) {
    const take = TamloLayer.take;
    window.tamloIdle = 0;
    TamloLayer.take = function () { const e = take(); if (!e) ++tamloIdle; return e; };
    TamloLayer.take.counting = true;
  }
  return tamloIdle;
})()'''

# What each control is to assistive technology: id -> (role, name).
CONTROLS = {
    'width': ('textbox', 'Width'),
    'height': ('textbox', 'Height'),
    'Button1': ('button', 'Start Game'),
    'message': ('textbox', 'Status'),
    'firstturn': ('checkbox', 'Computer first'),
    'Button2': ('button', 'About'),
    'hh': ('radio', '2 human players'),
    'cc': ('radio', '2 computer players'),
    'hc': ('radio', 'Human vs Comp.'),
    'level': ('textbox', 'Level'),
    'delay': ('textbox', 'Delay'),
    'board': ('group', 'Board'),
}
# The element that is the control to the tree (a check box's and a radio button's input is inside
# its label).
ELEMENT = {'firstturn': '#firstturn input', 'hh': '#hh input', 'cc': '#cc input', 'hc': '#hc input'}

# A real key: key, code, Windows key code, text.
KEYS = {
    'Tab': ('Tab', 'Tab', 9, None), 'Enter': ('Enter', 'Enter', 13, '\r'), ' ': (' ', 'Space', 32, ' '),
    'Home': ('Home', 'Home', 36, None), 'End': ('End', 'End', 35, None),
    'ArrowLeft': ('ArrowLeft', 'ArrowLeft', 37, None), 'ArrowRight': ('ArrowRight', 'ArrowRight', 39, None),
    'ArrowUp': ('ArrowUp', 'ArrowUp', 38, None), 'ArrowDown': ('ArrowDown', 'ArrowDown', 40, None),
}
KEYS.update({str(d): (str(d), 'Digit%d' % d, 48 + d, str(d)) for d in range(1, 10)})
KEYS.update({'Numpad%d' % d: (str(d), 'Numpad%d' % d, 96 + d, str(d)) for d in range(1, 10)})


def value(node, name):
    """A property of an accessibility node (a relation's: its nodes), or None."""
    for p in node.get('properties', []):
        if p['name'] == name:
            return p['value'].get('value', p['value'].get('relatedNodes'))
    return None


def name_of(node):
    return node.get('name', {}).get('value', '')


def role_of(node):
    return node.get('role', {}).get('value', '')


class Accessible(play_web.PageCase):
    """A page of its own for each check, read through the browser's accessibility interfaces."""

    def setUp(self):
        self.site.cut = False
        self.page = self.browser.page()
        self.page.on_new_document(play_web.WATCH)
        self.page.on_new_document(ANNOUNCED)
        self.page.viewport(play_web.WIDTH, play_web.HEIGHT)
        self.keys = 0
        self.load()

    # ---- The browser's accessibility tree ----

    def tree(self):
        """The whole tree, the nodes the tree leaves out (ignored) left out here too."""
        nodes = self.page.send('Accessibility.getFullAXTree')['nodes']
        return [n for n in nodes if not n.get('ignored')]

    def node(self, selector, tree=None):
        """The accessibility node of the element the selector finds, or None."""
        document = self.page.send('DOM.getDocument', {'depth': 0})['root']['nodeId']
        found = self.page.send('DOM.querySelector', {'nodeId': document, 'selector': selector})['nodeId']
        if not found:
            return None
        backend = self.page.send('DOM.describeNode', {'nodeId': found})['node']['backendNodeId']
        return next((n for n in tree or self.tree() if n.get('backendDOMNodeId') == backend), None)

    def children(self, node, tree):
        ids = set(node.get('childIds', []))
        return [n for n in tree if n['nodeId'] in ids]

    def focused(self):
        """The nodes the tree says have the focus, but the document's (the page has it)."""
        return [n for n in self.tree() if value(n, 'focused') and role_of(n) != 'RootWebArea']

    def focused_column(self):
        """The column the tree says has the focus, as "Column N", or None: the focused node is the
        board, whose active descendant is the column (Chromium gives a screen reader the focus on
        the active descendant)."""
        tree = self.tree()
        focused = [n for n in tree if value(n, 'focused') and role_of(n) != 'RootWebArea']
        self.assertEqual([(role_of(n), name_of(n)) for n in focused], [('group', 'Board')])
        related = value(focused[0], 'activedescendant') or []
        ids = [r['backendDOMNodeId'] for r in related]
        names = [name_of(n) for n in tree if n.get('backendDOMNodeId') in ids and role_of(n) == 'button']
        self.assertLessEqual(len(names), 1)
        return names[0].split(':')[0] if names else None

    # ---- axe-core ----

    def axe(self):
        """axe-core's violations on the page as it is now: rule -> the elements it found."""
        if not self.page.evaluate('typeof axe !== "undefined"'):
            self.page.driver.execute_script(axe_script)
        found = self.page.evaluate(
            "axe.run(document, {resultTypes: ['violations']}).then((r) => r.violations.map("
            "(v) => [v.id, v.help, v.nodes.map((n) => n.target.join(' '))]))")
        return {rule: (help, targets) for rule, help, targets in found}

    # ---- Real keys ----

    def key(self, name, shift=False):
        key, code, vk, text = KEYS[name]
        modifiers = 8 if shift else 0
        down = {'type': 'keyDown' if text else 'rawKeyDown', 'key': key, 'code': code,
                'windowsVirtualKeyCode': vk, 'modifiers': modifiers,
                'location': 3 if code.startswith('Numpad') else 0}
        if text:
            down['text'] = text
        self.page.send('Input.dispatchKeyEvent', down)
        self.page.send('Input.dispatchKeyEvent', dict(down, type='keyUp', text=''))
        self.keys += 1

    def focus_id(self):
        return self.page.evaluate("document.activeElement && document.activeElement.closest('.tamlo-control')"
                                  " ? document.activeElement.closest('.tamlo-control').id : null")

    def tab_to(self, name):
        for _ in range(len(CONTROLS) + 2):
            if self.focus_id() == name:
                return
            self.key('Tab')
        self.assertEqual(self.focus_id(), name, 'Tab never reached ' + name)

    def chosen(self):
        """The board's chosen column as the page tells it (its active descendant), from 1, or 0."""
        return self.page.evaluate(
            "(() => { const id = document.getElementById('board').getAttribute('aria-activedescendant');"
            " return id ? Number(id.split('-').pop()) : 0; })()")

    def column_names(self):
        return self.page.evaluate("[...document.querySelectorAll('#board button')].map((b) => b.getAttribute('aria-label'))")

    def announced(self):
        return self.page.evaluate('tamloAnnounced')

    def start_by_keys(self):
        """Start Game with the keys, the board reached with Tab."""
        self.tab_to('Button1')
        self.key('Enter')
        poll(lambda: len(self.column_names()) == 7, 30, 'the 7 columns after Start Game')
        self.tab_to('board')

    def wait_handled(self):
        """Waits until the game has taken every event the page queued before now: the loop finds
        the queue empty after it (the game's timer keeps the loop turning). Nothing of the page
        changes for it, the focus least of all."""
        idle = self.page.evaluate(IDLE)
        poll(lambda: self.page.evaluate(IDLE) > idle, 30, 'the game to take the keys')


class AccessibleTree(Accessible):
    def test_every_control_has_its_role_name_and_state(self):
        tree = self.tree()
        for name, (role, label) in CONTROLS.items():
            with self.subTest(control=name):
                node = self.node(ELEMENT.get(name, '#' + name), tree)
                self.assertIsNotNone(node, name + ' is not in the accessibility tree')
                self.assertEqual((role_of(node), name_of(node)), (role, label))
        states = {name: value(self.node(ELEMENT[name], tree), 'checked') for name in ('firstturn', 'hh', 'cc', 'hc')}
        self.assertEqual(states, {'firstturn': 'false', 'hh': 'false', 'cc': 'false', 'hc': 'true'})
        self.assertTrue(value(self.node('#message', tree), 'readonly'), 'the status box is not read-only')
        self.assertFalse(value(self.node('#width', tree), 'readonly'))
        # The label is what names the edit box, as a relation a screen reader can follow.
        labelled = value(self.node('#width', tree), 'labelledby')
        self.assertIsNotNone(labelled, 'the width box has no labelled-by relation')
        self.assertEqual([n.get('idref') for n in labelled or []], ['Label1'])
        # The canvas is a picture the board's columns tell: it is not in the tree.
        self.assertIsNone(self.node('.tamlo-main canvas', tree), 'the canvas is in the tree')
        # A click on a check box changes its state in the tree.
        self.page.click(*play_web.centre('firstturn'))
        poll(lambda: value(self.node(ELEMENT['firstturn']), 'checked') == 'true', 10, 'the check box checked')

    def test_the_board_is_a_group_of_its_columns_and_the_chosen_one_has_the_focus(self):
        board = self.node('#board')
        self.assertEqual(self.children(board, self.tree()), [], 'columns before a match')
        self.start_by_keys()
        tree = self.tree()
        columns = self.children(self.node('#board', tree), tree)
        self.assertEqual([(role_of(c), name_of(c)) for c in columns],
                         [('button', 'Column %d: empty; 5 free' % c) for c in range(1, 8)])
        # Each column's button lies over its drawn column, as the board is drawn now.
        for column in (0, 6):
            box = self.page.evaluate("(() => { const r = document.getElementById('board-column-%d')"
                                     ".getBoundingClientRect(); return [r.left, r.right]; })()" % (column + 1))
            self.assertLessEqual(box[0], play_web.column_x(column))
            self.assertGreater(box[1], play_web.column_x(column))
        for keys, name in ((['End'], 'Column 7'), (['Home', 'ArrowRight'], 'Column 2'), (['Numpad4'], 'Column 4'),
                           (['6'], 'Column 6'), (['ArrowUp', 'ArrowDown'], 'Column 6')):
            for key in keys:
                self.key(key)
            self.wait_handled()
            with self.subTest(keys=keys):
                self.assertEqual(self.focused_column(), name)
        # Tab on: the board and its columns lose the focus in the tree.
        self.key('Tab')
        self.assertEqual([name_of(n) for n in self.focused()], ['Width'])

    def test_a_column_pressed_as_a_screen_reader_does_plays_there(self):
        self.start()
        self.wait_board()
        before = self.column_names()
        # Each change of a column's name, as a screen reader hears of it.
        self.page.evaluate("(() => { window.renamed = []; new MutationObserver((records) => records.forEach("
                           "(r) => renamed.push(r.target.id))).observe(document.getElementById('board'),"
                           " {subtree: true, attributeFilter: ['aria-label']}); return true; })()")
        # The default action of the tree's node for column 5, as Chromium carries out a screen
        # reader's press: a click of its element, not at a point of the screen.
        column = next(n for n in self.tree() if role_of(n) == 'button' and name_of(n).startswith('Column 5:'))
        element = self.page.send('DOM.resolveNode', {'backendNodeId': column['backendDOMNodeId']})['object']
        self.page.send('Runtime.callFunctionOn', {'objectId': element['objectId'],
                                                  'functionDeclaration': 'function () { this.click(); }'})
        poll(lambda: self.pixel(play_web.column_x(4), play_web.row_y(0)) == play_web.BLUE, 30,
             'a blue disc at the bottom of column 5')
        poll(lambda: len(self.announced()) == 2, 30, 'the move and the reply announced')
        self.wait_handled()
        self.assertEqual(self.announced()[0], 'Player 1 played column 5')
        after = self.column_names()
        self.assertTrue(after[4].startswith('Column 5: blue'), after[4])
        # Only the columns whose names changed were touched, once for each disc.
        changed = ['board-column-%d' % (c + 1) for c in range(7) if before[c] != after[c]]
        self.assertEqual(sorted(set(self.page.evaluate('renamed'))), sorted(changed))
        self.assertEqual(len(self.page.evaluate('renamed')), 2, self.page.evaluate('renamed'))

    def test_a_column_that_has_gone_plays_nothing_and_the_page_goes_on(self):
        self.set_field('width', '7')
        self.page.click(*play_web.centre('Button1'))
        poll(lambda: len(self.column_names()) == 7, 30, 'seven columns')
        # A screen reader holds column 6 (its node in the tree, its element in the page) while a
        # new board of four columns takes it away, and one of seven comes back.
        self.page.evaluate("window.heldColumn = document.getElementById('board-column-6')")
        held = self.page.send('DOM.describeNode', {'objectId': self.page.send(
            'Runtime.evaluate', {'expression': 'heldColumn'})['result']['objectId']})['node']['backendNodeId']
        self.set_field('width', '4')
        self.page.click(*play_web.centre('Button1'))
        poll(lambda: len(self.column_names()) == 4, 30, 'four columns')
        try:
            gone = self.page.send('Accessibility.getPartialAXTree', {'backendNodeId': held,
                                                                      'fetchRelatives': False})['nodes']
        except WebDriverException:
            gone = []  # the browser's error for a node that is not there
        self.assertEqual([n for n in gone if not n.get('ignored') and role_of(n) == 'button'], [],
                         'the column gone is still a button of the tree')
        self.set_field('width', '7')
        self.page.click(*play_web.centre('Button1'))
        poll(lambda: len(self.column_names()) == 7, 30, 'seven columns again')
        # Pressed now, the column that went plays nothing (three ticks of the game's timer, which
        # plays a chosen column, are the sign); the page still plays the live one.
        self.page.evaluate('heldColumn.click()')
        ticks = self.ticks()
        poll(lambda: self.ticks() >= ticks + 3, 30, 'three ticks of the game\'s timer')
        self.wait_handled()
        self.assertEqual(self.announced(), [], 'the column that went played')
        self.page.evaluate("document.getElementById('board-column-2').click()")
        poll(lambda: len(self.announced()) >= 2, 30, 'the move on column 2 and its reply')
        self.assertEqual(self.announced()[0], 'Player 1 played column 2')
        self.assertEqual([c for c, n in enumerate(self.column_names()) if 'blue' in n], [1],
                         'columns holding blue')
        self.assertEqual(self.opened(), [])

    def test_a_box_is_a_modal_alert_named_by_its_caption_and_described_by_its_text(self):
        self.page.click(*play_web.centre('Button2'))
        box = poll(lambda: next((b for b in self.boxes() if b['caption'] == 'About'), None), 30, 'the About box')
        tree = self.tree()
        node = self.node('[role=alertdialog]', tree)
        self.assertEqual((role_of(node), name_of(node)), ('alertdialog', 'About'))
        # (The tree gives a text's line feeds as spaces.)
        self.assertEqual(node.get('description', {}).get('value'), ' '.join(box['text'].split()))
        self.assertTrue(value(node, 'modal'))
        self.assertEqual([name_of(n) for n in self.focused()], ['OK'])
        self.assertEqual(role_of(self.focused()[0]), 'button')

    def test_axe_core_finds_nothing_at_the_start_in_a_match_and_with_a_box_open(self):
        self.assertEqual(self.axe(), {}, 'at the start')
        self.start()
        self.wait_board()
        self.page.click(play_web.column_x(3), 300)
        poll(lambda: len(self.announced()) == 2, 30, 'a move and its reply')
        self.tab_to('board')
        self.assertEqual(self.axe(), {}, 'during a match, the board focused')
        self.page.click(*play_web.centre('Button2'))
        poll(lambda: len(self.boxes()) == 1, 30, 'the About box')
        self.assertEqual(self.axe(), {}, 'with a box open')

    def test_the_status_box_shows_its_focus_after_its_text_changed(self):
        # Its text selected as Tab gave it the focus is gone once the text changes: its focus
        # shows all the same.
        self.start()
        self.wait_board()
        self.tab_to('message')
        self.page.click(play_web.column_x(3), 300)  # a press on the board leaves the focus where it is
        poll(lambda: len(self.announced()) == 2 and self.status() == 'Player 1...', 30, 'a move and its reply')
        self.wait_handled()
        self.assertEqual(self.focus_id(), 'message')
        left, top, width, height, _ = play_web.controls['message']
        clip = (left - 2, top - 2, width + 4, height + 4)
        with_focus = self.page.screenshot(clip)
        self.tab_to('firstturn')
        self.wait_handled()
        self.assertNotEqual(self.page.screenshot(clip), with_focus, 'the status box shows no focus')

    def test_every_focusable_control_shows_its_focus(self):
        # Each tab stop looks different with the focus than without (the board: its frame, round
        # the whole board before a match).
        for name in ('width', 'height', 'Button1', 'message', 'firstturn', 'Button2', 'hc', 'level', 'delay', 'board'):
            left, top, width, height, _ = play_web.controls[name]
            clip = (left - 2, top - 2, width + 4, height + 4)
            self.tab_to(name)
            self.wait_handled()
            with_focus = self.page.screenshot(clip)
            self.tab_to('width' if name != 'width' else 'height')
            self.wait_handled()
            with self.subTest(control=name):
                self.assertNotEqual(self.page.screenshot(clip), with_focus, name + ' shows no focus')


class KeyboardMatch(Accessible):
    def test_a_whole_match_against_the_computer_by_keys_alone_each_move_announced_once(self):
        started = time.monotonic()
        self.start_by_keys()
        played = []
        for _ in range(40):
            before = len(self.announced())
            self.key('Home')
            while self.column_names()[self.chosen() - 1].endswith('full'):
                self.key('ArrowRight')
            played.append(self.chosen())
            self.key('Enter' if len(played) % 2 else ' ')
            poll(lambda: len(self.announced()) >= before + 2 or self.boxes(), 60,
                 'the move on column %d and the reply, or the result' % played[-1])
            if self.boxes():
                break
        box = poll(lambda: self.boxes(), 30, 'the result box')[0]
        self.assertIn(box['text'], play_web.RESULTS)
        self.key('Enter')
        poll(lambda: self.boxes() == [], 10, 'the result box closed with Enter')
        seconds = time.monotonic() - started
        print('keyboard-only match: %d moves of the player, %d keys, %.1f s'
              % (len(played), self.keys, seconds), file=sys.stderr)
        announced = self.announced()
        # Each move once, in turn, the player's on the columns the keys played.
        self.assertEqual(announced[0::2], ['Player 1 played column %d' % c for c in played])
        self.assertTrue(all(a.startswith('Player 2 played column ') for a in announced[1::2]), announced)
        discs = sum(name.count('blue') + name.count('red') for name in self.column_names())
        self.assertEqual(len(announced), discs, 'announcements and discs on the board')
        self.assertEqual([b for b in self.opened() if b[1] == 'Invalid Move !'], [])
        # The live region of the tree holds the last of them.
        region = self.node('[role=status]')
        self.assertEqual(value(region, 'live'), 'polite')

    def test_the_status_box_is_not_rewritten_while_its_text_stays(self):
        # Every write of the status box's text counted, as a screen reader hears each.
        self.page.evaluate(r'''(() => {
          const input = document.getElementById('message');
          const own = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value');
          window.statusWrites = [];
          Object.defineProperty(input, 'value', {
            get() { return own.get.call(this); },
            set(v) { statusWrites.push(v); own.set.call(this, v); },
          });
          return true; })()''')
        self.start()
        self.wait_board()
        poll(lambda: self.status() == 'Player 1...', 30, 'the player\'s turn')
        writes = len(self.page.evaluate('statusWrites'))
        ticks = self.ticks()
        poll(lambda: self.ticks() >= ticks + 5, 30, 'five ticks of the game\'s timer')
        self.assertEqual(self.status(), 'Player 1...')
        self.assertEqual(self.page.evaluate('statusWrites').__len__(), writes,
                         'the status box was written while its text stayed')
        # A move changes it, and that is written.
        self.page.click(play_web.column_x(2), 300)
        poll(lambda: len(self.page.evaluate('statusWrites')) > writes, 30, 'the status written after a move')


def main():
    global axe_script
    if len(sys.argv) < 4:
        sys.exit('usage: a11y_web.py PAGE-DIRECTORY FORM-RESOURCE AXE-DIRECTORY [unittest options]')
    play_web.directory = os.path.abspath(sys.argv[1])
    play_web.controls = play_web.read_resource(sys.argv[2])
    why = axe_core.missing(sys.argv[3])
    if why:
        sys.exit(why)
    with open(axe_core.script(sys.argv[3]), encoding='utf-8') as f:
        axe_script = f.read()
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:], verbosity=2)


if __name__ == '__main__':
    main()
