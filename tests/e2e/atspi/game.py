"""The real game under an AT-SPI client: starts it, finds it on the accessibility bus, reads its tree
and gathers the events it sends, while keys go to it through the X server (xdotool). Used by
atspi_test.py inside atspi-session.sh's X server and D-Bus session."""

import os
import signal
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

TITLE = "Kelmar 2001 - TAMLO Verdisk"


class Failure(Exception):
    pass


def fail(message):
    raise Failure(message)


def pump():
    """Hands out the events that have come from the bus."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(condition, what, seconds=30):
    """Polls condition (pumping the events meanwhile) until it gives a true value, which it returns;
    fails naming what was awaited (a text, or a function that gives it then) when the time is up."""
    deadline = time.monotonic() + seconds
    while True:
        pump()
        try:
            value = condition()
        except GLib.Error:
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            fail("%s: not within %d s" % (what() if callable(what) else what, seconds))
        time.sleep(0.02)


def role(obj):
    return obj.getRoleName()


def states(obj):
    return {pyatspi.stateToString(s) for s in obj.getState().getStates()}


def children(obj):
    return [obj.getChildAtIndex(i) for i in range(obj.childCount)]


def key(*names):
    """Presses and releases the keys, one after the other, on the focused window: real X input."""
    subprocess.run(["xdotool", "key", "--delay", "20", *names], check=True)


class Events:
    """Every event of the kinds listened to, in the order they came, as (type, name, role, detail1,
    any_data as text), the source's name and role read as the event is handed out, as a screen
    reader reads them."""

    KINDS = ("object:state-changed:showing", "object:state-changed:focused",
             "object:text-changed", "object:children-changed",
             "object:property-change:accessible-name", "focus:", "window:activate")

    def __init__(self):
        self.seen = []
        pyatspi.Registry.registerEventListener(self.note, *self.KINDS)

    def note(self, event):
        try:
            data = event.any_data
            name, kind = event.source.name, role(event.source)
        except Exception as error:  # a source gone meanwhile
            data, name, kind = str(error), None, None
        if not isinstance(data, str):
            data = ""
        self.seen.append((event.type, name, kind, event.detail1, data))

    def of(self, type_prefix, kind=None):
        return [e for e in self.seen if e[0].startswith(type_prefix) and (kind is None or e[2] == kind)]

    def announcements(self):
        """The texts inserted into the notification, in order: what a screen reader hears."""
        return [e[4] for e in self.of("object:text-changed:insert", "notification")]

    def close(self):
        pyatspi.Registry.deregisterEventListener(self.note, *self.KINDS)


class Game:
    """The game, started here; its window on the accessibility bus."""

    def __init__(self, program, extra_env=None):
        environment = dict(os.environ)
        environment.update(extra_env or {})
        self.log = os.path.join(os.environ["TAMLO_ATSPI_WORK"], "game-%d.log" % time.monotonic_ns())
        self.output = open(self.log, "w")
        self.started = time.monotonic()
        self.process = subprocess.Popen([program], stdout=self.output, stderr=subprocess.STDOUT,
                                        env=environment)
        self.app = None
        self.frame = None

    def find(self, seconds=30, focus=True):
        """Waits for the game's application and its shown window on the desktop, and gives the
        window the keyboard (unless focus is false)."""
        def found():
            self.alive()
            desktop = pyatspi.Registry.getDesktop(0)
            for app in children(desktop):
                if app is not None and app.get_process_id() == self.process.pid:
                    for frame in children(app):
                        if frame.name == TITLE and "showing" in states(frame):
                            self.app, self.frame = app, frame
                            return True
            return False
        wait_for(found, "the game's window on the accessibility bus", seconds)
        if not focus:
            return self.frame
        # No window manager gives the window the keyboard: the X server's input focus is set on it,
        # as a window manager would at the window's first showing.
        window = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                 str(self.process.pid), "--name", "^%s$" % TITLE],
                                capture_output=True, text=True).stdout.split()
        if not window:
            fail("no X window of the game's is titled %r" % TITLE)
        subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], check=True)
        wait_for(lambda: "active" in states(self.frame), "the game's window active")
        return self.frame

    def alive(self):
        if self.process.poll() is not None:
            fail("the game ended (exit code %s); its output:\n%s" % (self.process.returncode,
                                                                       self.output_text()))

    def output_text(self):
        self.output.flush()
        with open(self.log) as log:
            return log.read()

    def control(self, name, role_name=None):
        """The frame's child of that name (and role), or a failure naming what is there."""
        for child in children(self.frame):
            if child.name == name and (role_name is None or role(child) == role_name):
                return child
        fail("no control %r (%s) among %s" % (name, role_name,
                                              [(c.name, role(c)) for c in children(self.frame)]))

    def board(self):
        return self.control("Board", "panel")

    def columns(self):
        return children(self.board())

    def boxes(self):
        """The game's alerts now shown, as (caption, text)."""
        shown = []
        for child in children(self.app):
            if role(child) == "alert" and "showing" in states(child):
                shown.append(child)
        return shown

    def end(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.output.close()
        os.remove(self.log)


def dump(obj, depth=0, out=sys.stdout):
    """The tree under obj, one line an object: role, name, states, children."""
    try:
        line = "%s%s %r [%s]" % ("  " * depth, role(obj), obj.name, ",".join(sorted(states(obj))))
    except GLib.Error as error:
        print("  " * depth + "error: %s" % error, file=out)
        return
    print(line, file=out)
    for child in children(obj):
        dump(child, depth + 1, out)
