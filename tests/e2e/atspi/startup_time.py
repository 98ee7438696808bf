"""Measures the game's start-up: the seconds from its start until its window is shown, with an
AT-SPI client attached (the window found on the accessibility bus, the client listening to events)
and without one (the window mapped, as xdotool sees it), several runs of each, and their medians.
Run inside atspi-session.sh: atspi-session.sh TAMLO startup_time.py [RUNS]"""

import statistics
import subprocess
import sys
import time

from game import Events, Game, TITLE


def without_client(program):
    game = Game(program)
    try:
        # Polled here: xdotool's own --sync looks only every half second.
        search = ["xdotool", "search", "--onlyvisible", "--pid", str(game.process.pid), "--name",
                  "^%s$" % TITLE]
        deadline = game.started + 60
        while subprocess.run(search, capture_output=True).returncode != 0:
            game.alive()
            if time.monotonic() > deadline:
                raise RuntimeError("the game's window did not show within 60 s")
            time.sleep(0.005)
        return time.monotonic() - game.started
    finally:
        game.end()


def with_client(program):
    events = Events()
    game = Game(program)
    try:
        game.find(60, focus=False)
        return time.monotonic() - game.started
    finally:
        game.end()
        events.close()


def main():
    program = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    for name, measure in (("without an AT-SPI client", without_client),
                          ("with an AT-SPI client", with_client)):
        seconds = [measure(program) for _ in range(runs)]
        print("%s: median %.3f s over %d runs (%s)" % (
            name, statistics.median(seconds), runs, ", ".join("%.3f" % s for s in seconds)))


if __name__ == "__main__":
    main()
