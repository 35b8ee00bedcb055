#!/usr/bin/python3
"""Time from a key press to its focus event on the accessibility bus, and
to the frame that shows it, for Vorle (already running, its main window
active) on the X server of $DISPLAY with no window manager.

  a11y_latency.py ROUNDS
  prints one line per press: key=alt+r focus_ms=... frame_ms=...

Alt+R opens Run Test: the focus event is the list's, the frame is the
dialog's first one on the server (its centre no longer black). Esc closes
it: the focus event is the main window's, the frame is the one without the
dialog. Keys go in through XTEST; the bus and the server are watched in one
loop that never sleeps, so that neither is seen late.
"""
import ctypes
import ctypes.util
import sys
import time

import pyatspi
from gi.repository import GLib

x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                           ctypes.POINTER(ctypes.c_uint)]
x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XGetPixel.restype = ctypes.c_ulong
x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]


class Attributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(Attributes)]
IS_VIEWABLE = 2
Z_PIXMAP = 2

# A window can go between the listing of the root's children and the
# question about it: such an error means only that it is gone.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
ignore_errors = ERROR_HANDLER(lambda display, event: 0)
x11.XSetErrorHandler.argtypes = [ERROR_HANDLER]
x11.XSetErrorHandler(ignore_errors)

display = x11.XOpenDisplay(None)
root = x11.XDefaultRootWindow(display)


def shown_window(title):
    """The viewable top-level window of this name and its centre pixel."""
    root_return, parent = ctypes.c_ulong(), ctypes.c_ulong()
    children = ctypes.POINTER(ctypes.c_ulong)()
    count = ctypes.c_uint()
    if not x11.XQueryTree(display, root, ctypes.byref(root_return), ctypes.byref(parent), ctypes.byref(children),
                          ctypes.byref(count)):
        return None
    found = None
    for i in range(count.value):
        name = ctypes.c_char_p()
        if x11.XFetchName(display, children[i], ctypes.byref(name)) and name.value:
            matched = name.value.decode("latin-1") == title
            x11.XFree(name)
            if not matched:
                continue
            a = Attributes()
            if x11.XGetWindowAttributes(display, children[i], ctypes.byref(a)) and a.map_state == IS_VIEWABLE:
                image = x11.XGetImage(display, children[i], a.width // 2, a.height // 2, 1, 1, 0xFFFFFFFF, Z_PIXMAP)
                if image:
                    found = x11.XGetPixel(image, 0, 0) & 0xFFFFFF
                    # XDestroyImage is a macro; the one-pixel image is left
                    # to the end of the run.
    if children:
        x11.XFree(children)
    return found


def press(*names):
    codes = [x11.XKeysymToKeycode(display, x11.XStringToKeysym(n.encode())) for n in names]
    for code in codes:
        xtst.XTestFakeKeyEvent(display, code, 1, 0)
    for code in reversed(codes):
        xtst.XTestFakeKeyEvent(display, code, 0, 0)
    x11.XFlush(display)


focus_events = []


def on_focus(event):
    if event.detail1 == 1:
        focus_events.append((time.monotonic(), event))


context = GLib.MainContext.default()


def measure(keys, focus_role, frame_done, deadline=20.0):
    del focus_events[:]
    start = time.monotonic()
    press(*keys)
    focus_at = frame_at = None
    while (focus_at is None or frame_at is None) and time.monotonic() - start < deadline:
        context.iteration(False)
        while focus_events and focus_at is None:
            at, event = focus_events.pop(0)
            try:
                if event.source.getRoleName() == focus_role:
                    focus_at = at
            except Exception:
                pass
        if frame_at is None and frame_done():
            frame_at = time.monotonic()
    if focus_at is None or frame_at is None:
        raise SystemExit("a11y_latency: %s: no %s" % ("+".join(keys), "focus event" if focus_at is None else "frame"))
    return (focus_at - start) * 1000, (frame_at - start) * 1000


def main():
    rounds = int(sys.argv[1])
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    end = time.monotonic() + 30
    while shown_window("Pellix example") is None and time.monotonic() < end:
        context.iteration(False)
    time.sleep(0.5)  # the start-up's own events are over
    for _ in range(rounds):
        focus, frame = measure(("Alt_L", "r"), "list", lambda: (shown_window("Run Test") or 0) != 0)
        print("key=alt+r focus_ms=%.2f frame_ms=%.2f" % (focus, frame), flush=True)
        time.sleep(0.2)
        focus, frame = measure(("Escape",), "frame", lambda: shown_window("Run Test") is None)
        print("key=esc focus_ms=%.2f frame_ms=%.2f" % (focus, frame), flush=True)
        time.sleep(0.2)


if __name__ == "__main__":
    main()
