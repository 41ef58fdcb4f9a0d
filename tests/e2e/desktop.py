# Drives and reads the real program from outside, as a user or a screen
# reader would: clicks through xdotool, pixels and windows through Xlib, and
# the controls' names, texts and states through the AT-SPI accessibility tree.
import subprocess
import time

import numpy as np
import pyatspi
from Xlib import X
from Xlib import display as xdisplay
from Xlib import protocol

TITLE = "Reconnaissance auditive de gammes"


def wait_until(condition, timeout, what, interval=0.01):
    """Polls `condition` until it returns a true value, which it returns."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(interval)


class Screen:
    """The X display: top-level windows, pixels, and close requests."""

    def __init__(self, name=None):
        """The display named (":91"), or that of $DISPLAY."""
        self.display = xdisplay.Display(name)
        self.root = self.display.screen().root

    def viewable_windows(self):
        """(window, x, y, width, height, override_redirect) of mapped top-levels."""
        found = []
        for window in self.root.query_tree().children:
            try:
                attributes = window.get_attributes()
                if attributes.map_state != X.IsViewable:
                    continue
                geometry = window.get_geometry()
            except Exception:  # the window went away meanwhile
                continue
            found.append((window, geometry.x, geometry.y, geometry.width, geometry.height,
                          bool(attributes.override_redirect)))
        return found

    def main_window(self, timeout=20):
        def find():
            for window, x, y, width, height, _ in self.viewable_windows():
                if window.get_wm_name() == TITLE:
                    return window, x, y, width, height
            return None
        return wait_until(find, timeout, "the program's window")

    def popups(self):
        """Mapped override-redirect windows big enough to be a menu."""
        return [(x, y, width, height)
                for _, x, y, width, height, override in self.viewable_windows()
                if override and width > 50 and height > 50]

    def pixels(self, x, y, width, height):
        """An array [row][column] of (r, g, b) for a screen rectangle."""
        image = self.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        data = np.frombuffer(image.data, dtype=np.uint8).reshape(height, width, 4)
        return data[:, :, 2::-1]  # BGRX in memory

    def request_close(self, window):
        """Asks the window to close, as a desktop's close button does."""
        protocols = self.display.intern_atom("WM_PROTOCOLS")
        delete = self.display.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
        self.display.flush()


def exit_status(process, timeout):
    """The program's exit status once it has ended. A program still running
    after `timeout` seconds has hung: every thread's stack is printed, so that
    the failure says where, and the test fails."""
    try:
        return process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        stacks = subprocess.run(
            ["gdb", "-p", str(process.pid), "-batch", "-nx", "-ex", "thread apply all bt"],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=60).stdout
        print(stacks)
        raise AssertionError("the program had not ended %d s after its exit" % timeout)


def click(x, y):
    """Clicks at a screen point; the button is released when this returns
    (without --delay xdotool sleeps 100 ms after the click)."""
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "--delay", "0", "1"],
                   check=True)


def press_key(key):
    subprocess.run(["xdotool", "key", key], check=True)


class Accessibility:
    """The accessibility tree of one process."""

    def __init__(self, pid, timeout=20):
        def find():
            for application in pyatspi.Registry.getDesktop(0):
                if application is not None and application.get_process_id() == pid:
                    return application
            return None
        self.application = wait_until(find, timeout, "the program on the accessibility bus",
                                      interval=0.1)

    def controls(self, role=None):
        found = []

        def walk(node):
            for child in node:
                if child is None:
                    continue
                if role is None or child.getRoleName() == role:
                    found.append(child)
                walk(child)
        walk(self.application)
        return found

    def control(self, role, name, timeout=5):
        return wait_until(lambda: next((c for c in self.controls(role) if c.name == name), None),
                          timeout, "a %s named %r" % (role, name))

    def label_starting(self, prefix, timeout=5):
        return wait_until(
            lambda: next((c for c in self.controls("label") if c.name.startswith(prefix)), None),
            timeout, "a label beginning with %r" % prefix)

    def label_at(self, x, y):
        """The label whose top-left corner is at (x, y) of the window."""
        origin = self.application[0].queryComponent().getPosition(pyatspi.DESKTOP_COORDS)
        for label in self.controls("label"):
            position = label.queryComponent().getPosition(pyatspi.DESKTOP_COORDS)
            if (position[0] - origin[0], position[1] - origin[1]) == (x, y):
                return label
        raise AssertionError("no label at %d, %d of the window" % (x, y))

    def dialogs(self):
        return [child for child in self.application
                if child is not None and child.getRoleName() in ("dialog", "alert")]


def fresh(accessible):
    """The accessible with its cached name and states dropped."""
    accessible.clear_cache()
    return accessible


def showing(accessible):
    return fresh(accessible).getState().contains(pyatspi.STATE_SHOWING)


def enabled(accessible):
    return fresh(accessible).getState().contains(pyatspi.STATE_ENABLED)


def text(accessible):
    return fresh(accessible).name
