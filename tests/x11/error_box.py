"""error_box.py: waits for korvena's error box and prints, for its only button, its name and its
extents on the screen ("NAME X Y W H"); fails when the box is missing, has a message other than
"Please Input Number!" or has any number of buttons but one."""
import sys

sys.path.insert(0, sys.argv[1])
import atspi  # noqa: E402

app = atspi.application()
box = atspi.wait_for(lambda: atspi.find(app, "alert", "Error"), what="the alert 'Error'")
assert atspi.find(box, "label", "Please Input Number!"), "the box has no 'Please Input Number!'"
buttons = atspi.find_all(box, "push button")
assert len(buttons) == 1, f"the box has {len(buttons)} buttons: {[b.name for b in buttons]}"
print(buttons[0].name, *atspi.extents(buttons[0]))
