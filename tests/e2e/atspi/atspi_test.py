"""The real game read from outside through AT-SPI, as a screen reader reads it, and played by real
keys (xdotool). Run inside atspi-session.sh, which gives it an X server, a D-Bus session with the
accessibility bus switched on, and the game's path.

Usage: atspi_test.py TAMLO tree|match|status|action|dump
  tree    every control of the window with its role, name and state; the edit boxes related to
          their labels; the board a panel of one button per column, at the columns' places
  match   a whole 7 x 5 match against the computer by keys alone, to its result box closed with
          Enter: each move heard once, the result box an alert with its text, the status box's text
          never set again unchanged
  status  a move, then a column key on the full column: the turn that refuses it sets the status
          box's text unchanged and is heard of by none, and the refusal is one alert
  action  a column pressed through AT-SPI plays there; a column of an earlier, wider board answers
          an error, another client is killed while it listens, and the game lives on
  dump    prints the tree and how many of its objects have a name and a role (a measurement)
"""

import subprocess
import sys
import time

from game import Events, Failure, Game, children, dump, fail, key, pump, role, states, wait_for

import pyatspi
from gi.repository import Atspi, GLib

CONTROLS = [  # role, name, states it must have, states it must not have
    ("label", "Width", {"showing"}, set()),
    ("label", "Height", {"showing"}, set()),
    ("label", "Level", {"showing"}, set()),
    ("label", "Delay", {"showing"}, set()),
    ("text", "Width", {"editable", "focusable"}, {"read only"}),
    ("text", "Height", {"editable", "focusable"}, {"read only"}),
    ("push button", "Start Game", {"focusable"}, set()),
    ("text", "Status", {"read only", "focusable"}, set()),
    ("check box", "Computer first", {"focusable"}, {"checked"}),
    ("push button", "About", {"focusable"}, set()),
    ("radio button", "2 human players", {"focusable"}, {"checked"}),
    ("radio button", "2 computer players", {"focusable"}, {"checked"}),
    ("radio button", "Human vs Comp.", {"focusable", "checked"}, set()),
    ("text", "Level", {"editable", "focusable"}, {"read only"}),
    ("text", "Delay", {"editable", "focusable"}, {"read only"}),
    ("panel", "Board", {"focusable"}, set()),
]
# The edit boxes named by a label, and the status box named by itself.
LABELLED = {"Width", "Height", "Level", "Delay"}
RESULTS = {"Player 1  wins!", "Player 2 wins !", "There was a tie !"}
# A client that listens to the game's events and reads its tree, and is killed while it does.
LEAVING_CLIENT = """
import pyatspi
from gi.repository import GLib
pyatspi.Registry.registerEventListener(lambda event: None, "object:", "focus:", "window:")
for app in pyatspi.Registry.getDesktop(0):
    for frame in app:
        [child.name for child in frame]
print("listening", flush=True)
context = GLib.MainContext.default()
while True:
    context.iteration(True)
"""


def column_names(game):
    return [c.name for c in game.columns()]


def start_match(game, columns):
    """From the first focus (the Width box): Tab, Tab, Enter on Start Game, and the board's columns."""
    key("Tab", "Tab", "Return")
    wait_for(lambda: len(game.columns()) == columns, "a board of %d columns after Start Game" % columns)


def tab_to_board(game, events):
    """Tab from Start Game to the board: its chosen column is told as focused, after the board
    itself, so that a screen reader's point of focus ends on the column."""
    before = len(events.seen)
    key(*["Tab"] * 7)

    def on_column():
        focus = [e for e in events.seen[before:] if e[0] == "focus:"]
        return focus and focus[-1][2] == "push button" and focus[-1][1].startswith("Column ")
    wait_for(on_column, lambda: "the last focus after Tab on a column of the board (it went to %s)"
             % [e[1] for e in events.seen[before:] if e[0] == "focus:"])


def shown_alert(game):
    boxes = game.boxes()
    return boxes[0] if boxes else None


def alert_text(alert):
    """What the box says: the texts of its labels."""
    return [c.name for c in children(alert) if role(c) == "label" and c.name]


def check_status_changes(events):
    """Every text the status box was given differs from the one it had: it never chatters."""
    inserted = [e[4] for e in events.of("object:text-changed:insert", "text") if e[1] == "Status"]
    deleted = [e[4] for e in events.of("object:text-changed:delete", "text") if e[1] == "Status"]
    for removed, put in zip(deleted, inserted):
        if removed == put:
            fail("the status box's text %r was set again unchanged (text-changed for no change): %s"
                 % (put, list(zip(deleted, inserted))))
    return inserted


def test_tree(game):
    frame = game.find()
    if role(frame) != "frame":
        fail("the game's window is a %s, not a frame" % role(frame))
    found = [(role(c), c.name) for c in children(frame) if role(c) != "notification"]
    expected = [(r, n) for r, n, _, _ in CONTROLS]
    if sorted(found) != sorted(expected):
        fail("the window's controls are %s, not %s" % (found, expected))
    labels = {c.name: c for c in children(frame) if role(c) == "label"}
    for control_role, name, having, lacking in CONTROLS:
        control = game.control(name, control_role)
        have = states(control)
        if not having <= have or have & lacking:
            fail("%s %r has states %s: wants %s, and none of %s" % (control_role, name, sorted(have),
                                                                    sorted(having), sorted(lacking)))
        if control_role == "text":
            targets = [r.getTarget(i) for r in control.getRelationSet()
                       if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
                       for i in range(r.getNTargets())]
            want = [labels[name]] if name in LABELLED else []
            if [t.name for t in targets] != [w.name for w in want]:
                fail("edit box %r is labelled by %s, not %s" % (name, [t.name for t in targets],
                                                                [w.name for w in want]))
    if game.board().childCount != 0:
        fail("the board has columns before any match")
    start_match(game, 7)
    window = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    columns = game.columns()
    for place, column in enumerate(columns):
        name = "Column %d: empty; 5 free" % (place + 1)
        if column.name != name or role(column) != "push button":
            fail("column %d is %s %r, not a push button %r" % (place + 1, role(column), column.name,
                                                               name))
        box = column.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        # The board's columns of 96 pixels side by side below the settings, inside the window.
        if (box.width != 96 or box.x != window.x + 1 + place * 96 or box.y != window.y + 56
                or box.y + box.height > window.y + window.height):
            fail("column %d is at %d,%d %dx%d in the window at %d,%d %dx%d" % (
                place + 1, box.x, box.y, box.width, box.height, window.x, window.y, window.width,
                window.height))
        action = column.queryAction()
        if [action.getName(i) for i in range(action.nActions)] != ["Press"]:
            fail("column %d's actions are not Press alone" % (place + 1))
        if column.getIndexInParent() != place or column.parent.name != "Board":
            fail("column %d does not know its place in the board" % (place + 1))
    print("PASS: %d controls named with their roles and states, the labels' edit boxes related, "
          "the board's 7 columns at their places" % len(CONTROLS))


def play_by_keys(game, events):
    """Plays the match to its result by keys alone: Home, then Right past the full columns (as a
    player who hears "full"), then Enter. Returns the result alert and the keys pressed."""
    keys = 0
    for move in range(40):
        alert = shown_alert(game)
        if alert is not None:
            return alert, keys
        names = column_names(game)
        target = next(i for i, n in enumerate(names) if not n.endswith("full"))
        presses = ["Home"] + ["Right"] * target + ["Return"]
        heard = len(events.announcements())
        key(*presses)
        keys += len(presses)
        said = "Player 1 played column %d" % (target + 1)
        wait_for(lambda: said in events.announcements()[heard:] and
                 (len(events.announcements()) >= heard + 2 or shown_alert(game) is not None),
                 "move %d heard (%r, then the reply or the result)" % (move + 1, said))
    fail("no result after 40 moves")


def test_match(game):
    game.find()
    events = Events()
    began = time.monotonic()
    start_match(game, 7)
    tab_to_board(game, events)
    alert, keys = play_by_keys(game, events)
    keys += 3 + 7  # Start Game and the way to the board
    texts = alert_text(alert)
    if alert.name != "Message" or not RESULTS & set(texts):
        fail("the result box is %r saying %s" % (alert.name, texts))
    key("Return")
    keys += 1
    wait_for(lambda: shown_alert(game) is None, "the result box closed by Enter")
    seconds = time.monotonic() - began
    pump()
    # Each disc on the board was heard once, as its player's move in its column.
    heard = events.announcements()
    discs = {}
    for place, name in enumerate(column_names(game)):
        holds = name.split(": ", 1)[1].split(";")[0]
        for colour in ([] if holds == "empty" else holds.split(", ")):
            player = 1 if colour == "blue" else 2
            said = "Player %d played column %d" % (player, place + 1)
            discs[said] = discs.get(said, 0) + 1
    told = {}
    for said in heard:
        told[said] = told.get(said, 0) + 1
    if told != discs:
        fail("the moves heard %s are not the discs on the board %s" % (told, discs))
    statuses = check_status_changes(events)
    if len(statuses) < 2:
        fail("the status box was heard to change %d times in a match" % len(statuses))
    print("PASS: a match by keys alone in %d keys, %.1f s: %s; %d moves heard once each; the status "
          "box heard only when its text changed (%d times)" % (keys, seconds, texts[0], len(heard),
                                                               len(statuses)))


def test_status(game):
    game.find()
    events = Events()
    # A board of one row: Tab to Height (its text selected), 1, back to Start Game.
    key("Tab", "1", "Tab", "Return")
    wait_for(lambda: len(game.columns()) == 7, "a board of 7 columns")
    tab_to_board(game, events)
    key("Home", "Return")
    wait_for(lambda: len(events.announcements()) == 2, "the move and the reply heard")
    wait_for(lambda: game.columns()[0].name.endswith("full"), "column 1 full")
    wait_for(lambda: check_status_changes(events)[-1:] == ["Player 1..."], "the status back at Player 1")
    quiet = len(events.seen)
    # Column 1 again: the next turn sets the status box's text unchanged, then refuses the move.
    key("Home", "Return")
    alert = wait_for(lambda: shown_alert(game), "the refusal's box")
    if alert_text(alert) != ["Invalid Move !"]:
        fail("the box says %s, not Invalid Move !" % alert_text(alert))
    pump()
    after = [e for e in events.seen[quiet:] if e[1] == "Status"]
    if after:
        fail("the status box, its text unchanged, was heard of: %s" % after)
    key("Return")
    wait_for(lambda: shown_alert(game) is None, "the refusal's box closed by Enter")
    if len(events.announcements()) != 2:
        fail("a refused move was heard: %s" % events.announcements())
    print("PASS: a turn that left the status box's text as it was sent no event; the full column "
          "gave one Invalid Move ! box")


def test_action(game):
    game.find()
    events = Events()
    start_match(game, 7)
    column = game.columns()[3]
    column.queryAction().doAction(0)
    wait_for(lambda: "Player 1 played column 4" in events.announcements(),
             "the press of column 4 through AT-SPI heard as a move")
    wait_for(lambda: game.columns()[3].name.startswith("Column 4: blue"), "a blue disc in column 4")
    wait_for(lambda: len(events.announcements()) >= 2, "the computer's reply")
    gone = game.columns()[6]
    # A new match of 5 columns, by keys: back to Width, 5, on to Start Game.
    key("shift+Tab", "shift+Tab", "5", "Tab", "Tab", "Return")
    wait_for(lambda: len(game.columns()) == 5, "a board of 5 columns after the new match")
    heard = len(events.announcements())
    # Its press, sent to the object itself (pyatspi's queryAction would not even ask), is refused
    # with the bus's error; its name is gone, and the board has no such child.
    try:
        pressed = Atspi.Action.do_action(gone, 0)
    except GLib.Error as error:
        refusal = error.message
    else:
        fail("the press of a column of the earlier board answered %r, not an error" % (pressed,))
    for what, ask in (("its name", lambda: gone.name),
                      ("the board's child 7", lambda: game.board().getChildAtIndex(6))):
        try:
            answer = ask()
        except GLib.Error:
            continue
        if answer not in (None, ""):
            fail("%s of the earlier board's column 7 answered %r" % (what, answer))
    # A second client that listens to every event and walks the tree, killed in the middle.
    other = subprocess.Popen(["/usr/bin/python3", "-c", LEAVING_CLIENT], stdout=subprocess.PIPE,
                             text=True)
    try:
        if other.stdout.readline().strip() != "listening":
            fail("the second client did not start listening")
    finally:
        other.kill()
        other.wait()
    game.alive()
    if len(game.columns()) != 5 or game.frame.name == "":
        fail("the game does not answer after the question about a gone column")
    tab_to_board(game, events)
    key("Home", "Return")
    wait_for(lambda: len(events.announcements()) >= heard + 1, "a move by keys after the question")
    if any("column 7" in said for said in events.announcements()[heard:]):
        fail("the gone column 7 was played: %s" % events.announcements()[heard:])
    print("PASS: column 4 pressed through AT-SPI played there; the gone column 7's press answered "
          "%s; another client killed while listening; the game plays on" % refusal)


def test_dump(game):
    game.find()
    dump(game.frame)
    objects = []

    def walk(obj):
        objects.append(obj)
        for child in children(obj):
            walk(child)
    walk(game.frame)
    named = [o for o in objects if o.name and role(o) not in ("unknown", "filler", "invalid")]
    print("objects: %d; with a name and a role: %d" % (len(objects), len(named)))


def main():
    program, test = sys.argv[1], sys.argv[2]
    tests = {"tree": test_tree, "match": test_match, "status": test_status, "action": test_action,
             "dump": test_dump}
    if test not in tests:
        print(__doc__, file=sys.stderr)
        return 2
    game = Game(program)
    try:
        tests[test](game)
        game.alive()
    except Failure as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        print("the game's output:\n%s" % game.output_text(), file=sys.stderr)
        return 1
    finally:
        game.end()
    return 0


if __name__ == "__main__":
    sys.exit(main())
