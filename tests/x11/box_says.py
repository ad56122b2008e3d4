"""box_says.py ATSPI_DIR [SECONDS]: waits up to SECONDS (5) for korvena's error box and prints
what it says, or "none" when no box came."""
import sys

sys.path.insert(0, sys.argv[1])
import atspi  # noqa: E402

app = atspi.application()
try:
    box = atspi.wait_for(lambda: atspi.find(app, "alert", "Error"),
                         timeout=float(sys.argv[2]) if len(sys.argv) > 2 else 5.0)
except AssertionError:
    print("none")
    sys.exit(0)
labels = [label.name for label in atspi.find_all(box, "label") if label.name]
print(" | ".join(labels))
