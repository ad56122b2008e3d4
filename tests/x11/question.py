"""question.py ATSPI_DIR BUTTON: waits for a question box of korvena's and prints, on one line,
the extents on the screen of its button named BUTTON ("X Y W H"), then what the box says; fails
when no box comes or it has no such button."""
import sys

sys.path.insert(0, sys.argv[1])
import atspi  # noqa: E402

app = atspi.application()


def box():
    for role in ("alert", "dialog"):
        for found in atspi.find_all(app, role):
            if atspi.find(found, "push button", sys.argv[2]):
                return found
    return None


found = atspi.wait_for(box, what=f"a box with a button {sys.argv[2]!r}")
button = atspi.find(found, "push button", sys.argv[2])
labels = [label.name for label in atspi.find_all(found, "label") if label.name]
print(*atspi.extents(button), " | ".join(labels))
