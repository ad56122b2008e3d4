"""slot_marks.py ATSPI_DIR CAPTION slots SHOT.ppm:STATES...
    Judges the slots of korvena's palette window of that caption (at a scale of 1) on each
    screenshot (import -window root -depth 8 ppm), where each slot is the list item AT-SPI places
    on the screen. STATES says what the shot should mark, as "current=1,selected=1-4,linked=10"
    (any of them, "-" for none). For every slot of every shot: its frame, read across its edge at
    every point around it, holds a pixel of at least 3:1 contrast with the slot's own color and one
    with the window's background (read where the row's slots end). For the slots the shot marks:
    the two lines inside where the plain frame ends contrast with the slot's color at least 3:1
    over at least two fifths of their length, where a plain slot shows its own color. Slots of one
    color in different states are told apart: the colors of their lines (the slot's own color
    counted as one) differ. Prints "ok" or each problem, one a line.

slot_marks.py ATSPI_DIR CAPTION status SHOT.ppm
    Prints the name AT-SPI reads of the status line of that window's status bar, then judges the
    line's pixels on the shot: no ink in its last two columns (a glyph cut at its edge), and its
    last three marks dots, each at most 3 pixels wide and tall and low on the line, as "…" draws
    them. Prints "ok" or the problem on the second line."""
import sys

sys.path.insert(0, sys.argv[1])
import atspi  # noqa: E402

caption, check = sys.argv[2], sys.argv[3]


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = data.split(maxsplit=4)
    assert fields[0] == b"P6" and fields[3] == b"255", "an 8-bit PPM is expected"
    width = int(fields[1])
    pixels = fields[4]
    return lambda x, y: tuple(pixels[3 * (y * width + x):3 * (y * width + x) + 3])


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


app = atspi.application()
frame = atspi.wait_for(
    lambda: next((w for w in atspi.descendants(app)
                  if w.getRoleName() == "frame" and w.name.replace("*", "") == caption), None),
    what=repr(caption))


def parse_states(text):
    states = {}
    for part in filter(None, text.split(",")):
        if part == "-":
            continue
        kind, slots = part.split("=")
        first, _, last = slots.partition("-")
        for slot in range(int(first), int(last or first) + 1):
            states.setdefault(slot, set()).add(kind)
    return states


def judge_slots(shots):
    grid = atspi.wait_for(lambda: atspi.find(frame, "list", "Slots"), what="the list 'Slots'")
    cells = [atspi.extents(item) for item in grid]
    problems = []
    seen = {}  # (color, fingerprint) -> state, and color -> {state: fingerprint}
    for shot in shots:
        path, _, states_text = shot.partition(":")
        pixel = read_ppm(path)
        states = parse_states(states_text)
        # Where the row's slots end, two cells on: the window's background.
        x, y, w, h = cells[-1]
        background = pixel(x + 2 * w + w // 2, y + h // 2)
        for slot, (x, y, w, h) in enumerate(cells):
            state = "+".join(sorted(states.get(slot, {"plain"})))
            # The cell less the window's pixel between neighbours at its top and left.
            sx, sy, side = x + 1, y + 1, min(w, h) - 1
            color = pixel(sx + side // 2, sy + side // 2)
            where = f"{path.rsplit('/', 1)[-1]}: slot {slot} ({state}, {color})"

            # (depth, position along the edge) -> the pixel, for the four edges.
            def at(depth, pos, edge):
                return [pixel(sx + pos, sy + depth), pixel(sx + pos, sy + side - 1 - depth),
                         pixel(sx + depth, sy + pos), pixel(sx + side - 1 - depth, sy + pos)][edge]

            for edge in range(4):
                # Clear of the corners, where the line across is the other edge's line along.
                for pos in range(4, side - 4):
                    across = [at(d, pos, edge) for d in range(4)]
                    if max(contrast(p, color) for p in across) < 3:
                        problems.append(f"{where}: no frame to tell it from its color at edge "
                                        f"{edge}, {pos}: {across}")
                        break
                    if max(contrast(p, background) for p in across) < 3:
                        problems.append(f"{where}: no frame to tell it from the window "
                                        f"{background} at edge {edge}, {pos}: {across}")
                        break
            if state != "plain":
                inner = [at(d, pos, edge) for d in (2, 3) for edge in range(4)
                         for pos in range(4, side - 4)]
                seen_share = sum(contrast(p, color) >= 3 for p in inner) / len(inner)
                if seen_share < 0.4:
                    problems.append(f"{where}: its mark shows on {seen_share:.0%} of its lines")
            # The middle of the top edge, clear of a first slot's checks: each depth's colors.
            middle = range(side * 2 // 5, side * 3 // 5)
            fingerprint = tuple(
                frozenset("own" if p == color else p for p in (at(d, pos, 0) for pos in middle))
                for d in range(8))
            earlier = seen.setdefault(color, {})
            for other, print_ in earlier.items():
                if other != state and print_ == fingerprint:
                    problems.append(f"{where}: drawn as a {other} slot of its color is")
            earlier.setdefault(state, fingerprint)
    print("\n".join(problems) or "ok")


def judge_status(path):
    pixel = read_ppm(path)
    bar = atspi.wait_for(lambda: atspi.find(frame, "status bar"), what="its status bar")
    line = atspi.wait_for(lambda: atspi.find(bar, "label"), what="the status bar's line")
    print(line.name)
    x, y, w, h = atspi.extents(line)

    def inked(px, py):
        return max(pixel(px, py)) < 110

    columns = [any(inked(x + c, y + r) for r in range(h)) for c in range(w)]
    if columns[-1] or columns[-2]:
        print("ink reaches the line's right edge")
        return
    groups = []
    for c, ink in enumerate(columns):
        if ink and groups and groups[-1][1] == c - 1:
            groups[-1][1] = c
        elif ink:
            groups.append([c, c])
    rows = [r for r in range(h) if any(inked(x + c, y + r) for c in range(w))]
    top, bottom = min(rows), max(rows)
    for first, last in groups[-3:]:
        ink_rows = [r for r in range(h) if any(inked(x + c, y + r) for c in range(first, last + 1))]
        if last - first + 1 > 3 or len(ink_rows) > 3 or min(ink_rows) < (top + bottom) / 2:
            print(f"the line does not end in three dots: its last marks are {groups[-3:]}")
            return
    print("ok")


if check == "slots":
    judge_slots(sys.argv[4:])
else:
    judge_status(sys.argv[4])
