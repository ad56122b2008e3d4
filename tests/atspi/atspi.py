"""What a screen reader sees of korvena, read through AT-SPI (python3-pyatspi)."""
import time

import pyatspi


def wait_for(find, timeout=10.0, what="it"):
    """Calls find until it answers something other than None, for up to timeout seconds."""
    end = time.monotonic() + timeout
    while True:
        try:
            found = find()
        except Exception:  # the tree changes under the walk while windows come and go
            found = None
        if found is not None:
            return found
        if time.monotonic() > end:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.05)


def application(name="Korvena", timeout=10.0):
    def find():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        return None

    return wait_for(find, timeout, f"the application {name!r}")


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(node, role=None, name=None):
    """The first descendant with this role name ("push button") and accessible name, or None."""
    for d in descendants(node):
        if (role is None or d.getRoleName() == role) and (name is None or d.name == name):
            return d
    return None


def find_all(node, role):
    return [d for d in descendants(node) if d.getRoleName() == role]


def extents(node):
    """x, y, width, height on the screen."""
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height
