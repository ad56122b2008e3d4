"""slots.py ATSPI_DIR: prints what a screen reader reads of korvena's palette window: each slot
of its list, one a line, as "NAME" with " [focused]" after the focused one."""
import sys

sys.path.insert(0, sys.argv[1])
import atspi  # noqa: E402
import pyatspi  # noqa: E402

app = atspi.application()
slots = atspi.wait_for(lambda: atspi.find(app, "list", "Slots"), what="the list 'Slots'")
for item in slots:
    focused = item.getState().contains(pyatspi.STATE_FOCUSED)
    print(item.name + (" [focused]" if focused else ""))
