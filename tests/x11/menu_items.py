"""menu_items.py ATSPI_DIR ITEM: prints, one a line, the names of the items of korvena's shown
menu that has an item named ITEM, as a screen reader reads them; waits up to ten seconds for
such a menu and fails when none shows."""
import sys

sys.path.insert(0, sys.argv[1])
import atspi  # noqa: E402
import pyatspi  # noqa: E402

app = atspi.application()


def shown_menu():
    for node in atspi.descendants(app):
        if node.getRoleName() not in ("menu", "popup menu"):
            continue
        items = [child for child in node if child is not None]
        if not any(child.name == sys.argv[2] for child in items):
            continue
        if not items or not items[0].getState().contains(pyatspi.STATE_SHOWING):
            continue
        return [child.name for child in items if child.getRoleName() == "menu item"]
    return None


for name in atspi.wait_for(shown_menu, what=f"a menu with an item {sys.argv[2]!r}"):
    print(name)
