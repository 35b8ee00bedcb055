#!/usr/bin/python3
"""Vorle over AT-SPI, read and driven as a screen reader and its user do.

Run by atspi_test.sh on a private X server and session bus with the
accessibility bus up:  atspi_test.py VORLE WORKDIR [--print]
It starts the program in WORKDIR, checks the accessible tree of each window
a person can open (path, role, name, states of every object), the events
that keyboard steps raise, the actions a screen reader offers and what the
program does after them, and the histogram's description against the file
the program saved. --print prints what it reads instead of checking it.
Every wait is for a condition, with a deadline.
"""
import os
import signal
import struct
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

VORLE, WORK = sys.argv[1], sys.argv[2]
PRINT = "--print" in sys.argv[3:]
DEADLINE = 30.0  # seconds for any one thing to happen, generous under load

failures = []


def fail(what):
    failures.append(what)
    print("FAIL: " + what, flush=True)


def expect_eq(actual, expected, what):
    if PRINT:
        print("%s:\n%r" % (what, actual))
    elif actual != expected:
        fail("%s:\n  expected %r\n  actual   %r" % (what, expected, actual))


class Timeout(Exception):
    pass


# ---- the main context and waiting

context = GLib.MainContext.default()


def pump(seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not context.iteration(False):
            time.sleep(0.01)


def wait_until(condition, what, timeout=DEADLINE):
    end = time.monotonic() + timeout
    while True:
        try:
            value = condition()
        except Exception:  # an object gone or not there yet: ask again
            value = None
        if value:
            return value
        if time.monotonic() > end:
            raise Timeout(what)
        pump(0.03)


# ---- events, recorded in order as (type, role, name, detail1)

events = []


def on_event(event):
    try:
        source = event.source
        events.append((event.type, source.getRoleName(), source.name or "", event.detail1))
    except Exception:
        events.append((event.type, "(gone)", "", event.detail1))


EVENT_TYPES = ["focus:", "object:state-changed", "object:text-changed", "object:selection-changed",
               "object:active-descendant-changed", "object:property-change:accessible-description",
               "window:activate", "window:create", "window:destroy"]


def take_events():
    taken = list(events)
    del events[:]
    return taken


def wait_for_events(expected, what):
    """Waits until `expected` ((type prefix, role, name[, detail1]) tuples)
    has appeared among the events, in its order, and returns all events."""
    seen = []

    def found():
        seen.extend(take_events())
        at = 0
        for want in expected:
            while at < len(seen) and not matches(seen[at], want):
                at += 1
            if at == len(seen):
                return False
            at += 1
        return True

    try:
        wait_until(found, what, timeout=DEADLINE if not PRINT else 3)
    except Timeout:
        if PRINT:
            print("%s: events %r" % (what, seen))
            return seen
        fail("%s: wanted, in this order, %r\n  got %r" % (what, expected, seen))
        return seen
    if PRINT:
        print("%s: events %r" % (what, seen))
    return seen


def matches(event, want):
    kind, role, name = want[:3]
    if not event[0].startswith(kind) or event[1] != role or event[2] != name:
        return False
    return len(want) < 4 or event[3] == want[3]


# ---- the keyboard, through the X server as a person's keys come

def key(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers"] + list(names), check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)


# ---- the tree

def states_of(obj):
    return " ".join(sorted(pyatspi.stateToString(s) for s in obj.getState().getStates()))


def rows(obj, path="0"):
    """(path, role, name, states) of an object and all below it."""
    out = [(path, obj.getRoleName(), obj.name or "", states_of(obj))]
    for i in range(obj.childCount):
        out += rows(obj.getChildAtIndex(i), "%s/%d" % (path, i))
    return out


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "Pellix example":
            return app
    return None


def top_level(name, role=None):
    app = application()
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        if child.name == name and (role is None or child.getRoleName() == role):
            return child
    return None


def find(root, role, name):
    return pyatspi.findDescendant(root, lambda o: o.getRoleName() == role and (o.name or "") == name)


def wait_for_window(name, role="dialog"):
    return wait_until(lambda: top_level(name, role), "the %s %r on the bus" % (role, name))


def wait_gone(name):
    wait_until(lambda: top_level(name) is None, "the window %r gone" % name)


def picture():
    return find(top_level("Pellix example", "frame"), "image", "")


# ---- what the saved file says, in the program's words

def words_for(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, state, sides, dice, times = struct.unpack_from("<HBBBH", data, 0)
    counts = struct.unpack_from("<100H", data, 7)
    assert magic == 2948, "not a results file"
    bins = (sides - 1) * dice + 1
    most, second, least = 0, -1, 0
    for i in range(1, bins):
        if counts[i] > counts[most]:
            second, most = most, i
        elif second < 0 or counts[i] > counts[second]:
            second = i
        if counts[i] < counts[least]:
            least = i

    def told(i):
        return "%d (%d %s)" % (dice + i, counts[i], "time" if counts[i] == 1 else "times")

    words = "%d %s with %d sides, %d rolls: sums %d to %d; most often %s" % (
        dice, "die" if dice == 1 else "dice", sides, times, dice, dice + bins - 1, told(most))
    if second >= 0:
        words += " and " + told(second)
    if bins > 1:
        words += "; least often " + told(least)
    return words, sum(counts[:bins])


def saved_file(name):
    for entry in os.listdir(WORK):
        if entry.lower() == name.lower():
            return os.path.join(WORK, entry)
    return None


# ---- the expected trees: (path, role, name, states)

ENABLED = "enabled sensitive showing visible"
MENU = "enabled selectable sensitive visible"
ON_BAR = "enabled selectable sensitive showing visible"

MAIN_WINDOW = [
    ("0", "frame", "Pellix example", "active enabled focused sensitive showing visible"),
    ("0/0", "menu bar", "", ENABLED),
    ("0/0/0", "menu", "File", ON_BAR),
    ("0/0/0/0", "menu item", "Open...", MENU),
    ("0/0/0/1", "menu item", "Save", MENU),
    ("0/0/0/2", "menu item", "Save as...", MENU),
    ("0/0/0/3", "separator", "", "visible"),
    ("0/0/0/4", "menu item", "Exit", MENU),
    ("0/0/1", "menu item", "Run test...", ON_BAR),
    ("0/0/2", "menu", "Help", ON_BAR),
    ("0/0/2/0", "menu item", "About", MENU),
    ("0/1", "image", "", ENABLED),
]

ITEM = "enabled selectable sensitive showing visible"
RUN_TEST = [
    ("0", "dialog", "Run Test", "active enabled modal sensitive showing visible"),
    ("0/0", "label", "Sides of die:", ENABLED),
    ("0/1", "list", "Sides of die:", "enabled focusable focused sensitive showing visible"),
    ("0/1/0", "list item", "4", ITEM),
    ("0/1/1", "list item", "6", "enabled selectable selected sensitive showing visible"),
    ("0/1/2", "list item", "8", ITEM),
    ("0/1/3", "list item", "10", ITEM),
    ("0/1/4", "list item", "12", ITEM),
    ("0/1/5", "list item", "20", ITEM),
    ("0/2", "panel", "Number of dice", ENABLED),
    ("0/3", "radio button", "One", "checkable enabled focusable sensitive showing visible"),
    ("0/4", "radio button", "Two", "checkable checked enabled focusable sensitive showing visible"),
    ("0/5", "radio button", "Three", "checkable enabled focusable sensitive showing visible"),
    ("0/6", "radio button", "Four", "checkable enabled focusable sensitive showing visible"),
    ("0/7", "label", "Times:", ENABLED),
    ("0/8", "entry", "Times:", "editable enabled focusable sensitive showing single line visible"),
    ("0/9", "push button", "OK", "enabled focusable is default sensitive showing visible"),
    ("0/10", "push button", "Cancel", "enabled focusable sensitive showing visible"),
]

ABOUT = [
    ("0", "dialog", "Help About", "active enabled modal sensitive showing visible"),
    ("0/0", "push button", "OK", "enabled focusable focused is default sensitive showing visible"),
    ("0/1", "label", "", ENABLED),
    ("0/2", "label", "Pellcore, Pelldlg, Vorle", ENABLED),
]

# The file dialogs' lists hold what is on the disk: their items are
# checked apart from the controls.
FILE_OPEN = [
    ("0", "dialog", "File Open", "active enabled modal sensitive showing visible"),
    ("0/0", "label", "Filename:", ENABLED),
    ("0/1", "entry", "Filename:", "editable enabled focusable focused sensitive showing single line visible"),
    ("0/2", "label", "Directory:", ENABLED),
    ("0/3", "label", None, ENABLED),
    ("0/4", "label", "Files:", ENABLED),
    ("0/5", "list", "Files:", "enabled focusable sensitive showing visible"),
    ("0/6", "label", "Directories:", ENABLED),
    ("0/7", "list", "Directories:", "enabled focusable sensitive showing visible"),
    ("0/8", "push button", "OK", "enabled focusable is default sensitive showing visible"),
    ("0/9", "push button", "Cancel", "enabled focusable sensitive showing visible"),
]

FILE_SAVE_AS = [
    ("0", "dialog", "File Save as", "active enabled modal sensitive showing visible"),
    ("0/0", "label", "Filename:", ENABLED),
    ("0/1", "entry", "Filename:", "editable enabled focusable focused sensitive showing single line visible"),
    ("0/2", "label", "Directory:", ENABLED),
    ("0/3", "label", None, ENABLED),
    ("0/4", "label", "Directories:", ENABLED),
    ("0/5", "list", "Directories:", "enabled focusable sensitive showing visible"),
    ("0/6", "push button", "OK", "enabled focusable is default sensitive showing visible"),
    ("0/7", "push button", "Cancel", "enabled focusable sensitive showing visible"),
]


def controls_of(dialog):
    """A file dialog's rows without its lists' items: those are what is
    on the disk, and are checked apart."""
    out = []
    for row in rows(dialog):
        if row[0].count("/") > 1:
            continue
        out.append(row)
    return out


def same_rows(actual, expected, what):
    if PRINT:
        print("%s:" % what)
        for row in actual:
            print("    %r," % (row,))
        return
    if len(actual) != len(expected):
        fail("%s: %d objects, expected %d:\n%s" % (what, len(actual), len(expected),
                                                      "\n".join(repr(r) for r in actual)))
        return
    for got, want in zip(actual, expected):
        if want[2] is None:  # a text that depends on where the test runs
            got = got[:2] + (None,) + got[3:]
        if got != want:
            fail("%s: %r\n  expected %r" % (what, got, want))


# ---- the steps

def start():
    program = subprocess.Popen([VORLE], cwd=WORK)
    try:
        wait_until(lambda: application() and top_level("Pellix example", "frame") and
                   "active" in states_of(top_level("Pellix example", "frame")), "Vorle on the accessibility bus")
    except Timeout:
        program.kill()
        program.wait()
        raise
    return program


def main_window_tree():
    frame = top_level("Pellix example", "frame")
    same_rows(rows(frame), MAIN_WINDOW, "the main window")
    expect_eq(picture().description, "No test yet: choose Run test to throw the dice", "the picture before a test")


def focus_moves_to(role, name, what):
    """Waits for the focus on the object, with the events a screen reader
    speaks it by (AT-SPI's focus: and the focused state set), and returns it."""
    seen = wait_for_events([("object:state-changed:focused", role, name, 1)], what)
    if not PRINT and not any(matches(e, ("focus:", role, name)) for e in seen):
        fail("%s: no focus: event for the %s %r among %r" % (what, role, name, seen))
    return find(top_level("Pellix example", "frame"), role, name)


def menu_walk():
    """File's menu walked with the keyboard: the focus on each lit item in
    turn, the popup's items showing while it is open, and the focus back on
    the window as the menu closes."""
    frame = top_level("Pellix example", "frame")
    take_events()
    key("alt+f")
    wait_for_events([("object:state-changed:focused", "menu", "File", 1),
                     ("object:state-changed:focused", "menu item", "Open...", 1)],
                    "Alt+F: the focus on File, then on its first item")
    file_menu = find(frame, "menu", "File")
    expect_eq([(item.name, "showing" in states_of(item)) for item in file_menu],
              [("Open...", True), ("Save", True), ("Save as...", True), ("", True), ("Exit", True)],
              "File's popup open: its items on the screen")
    expect_eq(states_of(find(frame, "menu item", "Open...")),
              "enabled focused selectable selected sensitive showing visible", "Open... lit")
    expect_eq("focused" in states_of(frame), False, "the frame has given the focus to the menu")
    key("Down")
    focus_moves_to("menu item", "Save", "Down: Save")
    key("Down")
    focus_moves_to("menu item", "Save as...", "Down: Save as...")
    key("Down")
    exit_item = focus_moves_to("menu item", "Exit", "Down over the separator: Exit")
    expect_eq(exit_item.queryAction().getKeyBinding(0), "x;<Alt>f:x;<Control>x", "Exit's keys")
    key("Escape")
    focus_moves_to("menu", "File", "Esc: the popup closes, File has the focus")
    expect_eq([("showing" in states_of(item)) for item in file_menu], [False] * 5, "File's popup closed")
    key("Escape")
    wait_for_events([("object:state-changed:focused", "frame", "Pellix example", 1)],
                    "Esc: the menu closes, the focus back on the window")
    expect_eq("focused" in states_of(frame), True, "the frame focused again")


def keyboard_steps():
    take_events()
    key("alt+r")
    wait_for_events([("window:activate", "dialog", "Run Test"),
                     ("object:state-changed:focused", "list", "Sides of die:", 1),
                     ("object:active-descendant-changed", "list", "Sides of die:", 1)],
                    "Alt+R: the dialog, then its list with its selected item (the second, 6)")
    dialog = wait_for_window("Run Test")
    same_rows(rows(dialog), RUN_TEST, "Run Test")
    relations = {r.getRelationType(): [r.getTarget(i).name for i in range(r.getNTargets())]
                 for r in find(dialog, "entry", "Times:").getRelationSet()}
    expect_eq(relations.get(pyatspi.RELATION_LABELLED_BY), ["Times:"], "the edit labelled by its label")
    group = {r.getRelationType(): [r.getTarget(i).name for i in range(r.getNTargets())]
             for r in find(dialog, "radio button", "Three").getRelationSet()}
    expect_eq(group.get(pyatspi.RELATION_MEMBER_OF), ["One", "Two", "Three", "Four"], "Three's group")

    key("Down")
    wait_for_events([("object:state-changed:selected", "list item", "8", 1),
                     ("object:selection-changed", "list", "Sides of die:"),
                     ("object:active-descendant-changed", "list", "Sides of die:", 2)],
                    "Down: the list's selection moves to 8")
    items = find(dialog, "list", "Sides of die:")
    expect_eq(items.querySelection().getSelectedChild(0).name, "8", "Down: 8 selected")

    key("Tab")
    wait_for_events([("object:state-changed:focused", "list", "Sides of die:", 0),
                     ("object:state-changed:focused", "radio button", "Two", 1)],
                    "Tab: from the list to the group's checked button")

    key("alt+t")
    wait_for_events([("object:state-changed:focused", "entry", "Times:", 1)], "Alt+T: the edit has the focus")
    text = find(dialog, "entry", "Times:").queryText()
    expect_eq((text.getText(0, -1), text.getNSelections(), text.getSelection(0)), ("100", 1, (0, 3)),
              "Alt+T: the edit's text, all of it selected")

    type_text("7")
    wait_for_events([("object:state-changed:enabled", "push button", "OK", 0),
                     ("object:text-changed:delete", "entry", "Times:"),
                     ("object:text-changed:insert", "entry", "Times:")],
                    "typing 7 over the selected 100: OK greys (too few rolls), the text changes")
    type_text("50")
    wait_for_events([("object:state-changed:enabled", "push button", "OK", 1)], "typing 750: OK usable again")

    key("Tab")
    wait_for_events([("object:state-changed:focused", "push button", "OK", 1)], "Tab: OK has the focus")

    key("Escape")
    wait_for_events([("window:activate", "frame", "Pellix example")], "Esc: the dialog ends, the main window active")
    wait_gone("Run Test")
    expect_eq(picture().description, "No test yet: choose Run test to throw the dice", "Esc ran no test")


def actions():
    key("alt+r")
    dialog = wait_for_window("Run Test")
    wait_until(lambda: "active" in states_of(dialog), "Run Test active")
    three = find(dialog, "radio button", "Three")
    act = three.queryAction()
    expect_eq([act.getName(i) for i in range(act.nActions)], ["toggle"], "Three's actions")
    take_events()
    act.doAction(0)
    # Told on the bus as a person's click is, without any other request or
    # input to wake the program.
    wait_for_events([("object:state-changed:checked", "radio button", "Two", 0),
                     ("object:state-changed:checked", "radio button", "Three", 1)],
                    "Three's action: the group's check moves, and the program says so")
    wait_until(lambda: "checked" in states_of(three), "Three checked by its action")
    expect_eq("checked" in states_of(find(dialog, "radio button", "Two")), False, "Two no longer checked")

    sides = find(dialog, "list", "Sides of die:")
    sides.querySelection().selectChild(4)
    wait_until(lambda: "selected" in states_of(sides.getChildAtIndex(4)), "12 selected through the list's selection")
    expect_eq(sides.getChildAtIndex(4).name, "12", "the fifth side count")

    times = find(dialog, "entry", "Times:")
    times.queryEditableText().setTextContents("250")
    wait_until(lambda: times.queryText().getText(0, -1) == "250", "Times set through its editable text")

    ok = find(dialog, "push button", "OK")
    ok.queryAction().doAction(0)
    wait_gone("Run Test")
    words = wait_until(lambda: picture().description.startswith("3 dice") and picture().description,
                       "OK pressed: the test runs and the picture says so")
    expect_eq(words.startswith("3 dice with 12 sides, 250 rolls: sums 3 to 36; most often "), True,
              "the picture's words after OK: " + words)


def save_as(name):
    key("alt+f")
    key("a")
    dialog = wait_for_window("File Save as")
    wait_until(lambda: "focused" in states_of(find(dialog, "entry", "Filename:")), "the name edit focused")
    same_rows(controls_of(dialog), FILE_SAVE_AS, "File Save as")
    type_text(name)
    key("Return")
    wait_gone("File Save as")
    return wait_until(lambda: saved_file(name), "the saved file %s" % name)


def histogram_against_file():
    path = save_as("rolls.vrl")
    words, total = words_for(path)
    expect_eq(total, 250, "the saved counts add up to the rolls")
    expect_eq(picture().description, words, "the picture's words are the saved counts")

    # Another test changes the words; opening the file brings them back.
    key("alt+r")
    dialog = wait_for_window("Run Test")
    wait_until(lambda: "active" in states_of(dialog), "Run Test active")
    key("alt+t")
    type_text("300")
    take_events()
    key("Return")
    wait_for_events([("window:activate", "frame", "Pellix example"),
                     ("object:state-changed:focused", "frame", "Pellix example", 1)],
                    "Enter: the test runs, the main window active again")
    wait_gone("Run Test")
    wait_until(lambda: " 300 rolls" in picture().description, "a second test of 300 rolls told in words")
    key("alt+f")
    key("o")
    dialog = wait_for_window("File Open")
    wait_until(lambda: "focused" in states_of(find(dialog, "entry", "Filename:")), "the name edit focused")
    same_rows(controls_of(dialog), FILE_OPEN, "File Open")
    listed = find(dialog, "list", "Files:")
    files = [listed.getChildAtIndex(i).name.lower() for i in range(listed.childCount)]
    if PRINT:
        folders = find(dialog, "list", "Directories:")
        print("directories: %r" % [folders.getChildAtIndex(i).name for i in range(folders.childCount)])
    expect_eq("rolls.vrl" in files, True, "the saved file among the files listed: %r" % files)
    type_text("rolls.vrl")
    key("Return")
    wait_gone("File Open")
    wait_until(lambda: picture().description == words, "the opened file's words: %r" % words)


def about_box():
    key("alt+h")
    key("a")
    dialog = wait_for_window("Help About")
    wait_until(lambda: "active" in states_of(dialog), "About active")
    same_rows(rows(dialog), ABOUT, "Help About")
    expect_eq(dialog.description, "", "the About box is no message box")
    key("Return")
    wait_gone("Help About")


def message_box():
    with open(os.path.join(WORK, "junk.vrl"), "wb") as f:
        f.write(b"not dice")
    key("alt+f")
    key("o")
    dialog = wait_for_window("File Open")
    wait_until(lambda: "focused" in states_of(find(dialog, "entry", "Filename:")), "the name edit focused")
    expect_eq(dialog.description, "", "File Open is no message box")
    type_text("junk.vrl")
    take_events()
    key("Return")
    wait_gone("File Open")
    box = wait_until(lambda: next((c for c in application() if c.getRoleName() == "dialog" and
                                   "active" in states_of(c)), None), "a message box")
    wait_for_events([("object:state-changed:focused", "push button", "OK", 1)], "the box's button has the focus")
    same_rows(rows(box), MESSAGE_BOX, "the message box")
    if PRINT:
        print("message box: %r says %r" % (box.name, box.description))
    else:
        expect_eq(box.description, "File JUNK.VRL is wrong type", "the message box's words as its description")
    key("Return")
    wait_until(lambda: "active" in states_of(top_level("Pellix example", "frame")), "back in the main window")


MESSAGE_BOX = [
    ("0", "dialog", "Pellix example", "active enabled modal sensitive showing visible"),
    ("0/0", "label", "File JUNK.VRL is wrong type", ENABLED),
    ("0/1", "push button", "OK", "enabled focusable focused is default sensitive showing visible"),
]


def stop(signum, frame):
    raise SystemExit("atspi_test: stopped by signal %d" % signum)


def main():
    # Stopped from outside, or stuck past any sane time, the program is
    # still ended (in the finally below) before this script ends.
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGALRM, stop)
    signal.alarm(240)
    for kind in EVENT_TYPES:
        pyatspi.Registry.registerEventListener(on_event, kind)
    program = start()
    try:
        steps = [main_window_tree, menu_walk, keyboard_steps, actions, histogram_against_file, about_box, message_box]
        for step in steps:
            print("-- " + step.__name__, flush=True)
            try:
                step()
            except Timeout as timeout:
                fail("%s: %s did not happen in %g s" % (step.__name__, timeout, DEADLINE))
                break
        key("ctrl+x")
        try:
            program.wait(timeout=DEADLINE)
            expect_eq(program.returncode, 0, "Vorle's exit status after Ctrl+X")
        except subprocess.TimeoutExpired:
            fail("Vorle did not end on Ctrl+X")
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
    if failures:
        print("%d failed" % len(failures))
        return 1
    print("all passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
