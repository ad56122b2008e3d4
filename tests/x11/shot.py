"""Checks on a crop of the screen, read as an 8-bit PPM from standard input
(import -window root -crop WxH+X+Y -depth 8 ppm:-).

  shot.py ink-runs   prints how many separate runs of inked columns lie inside a text field's
                     frame (one frame pixel on every side): one per character for glyphs that do
                     not touch; "cut" when ink reaches the frame, where a glyph would be clipped.
  shot.py colorless  prints the largest spread between the channels of a pixel: near 0 for a
                     face of greys, large where an icon or any color shows.
  shot.py find R,G,B [RUN]  prints "X Y" of the first pixel of exactly that color, row by row, that
                     starts a run of RUN such pixels (1 unless told), or "none".
  shot.py row X Y N  prints the colors of N pixels from (X, Y) rightwards, one "R,G,B" a line;
  shot.py column X Y N  the same downwards.
  shot.py ink-groups GAP  prints "START END" for each group of columns holding dark ink (as text
                     on a light bar), columns less than GAP apart counting as one group.
"""
import sys


def read_ppm(data):
    fields = data.split(maxsplit=4)
    assert fields[0] == b"P6" and fields[3] == b"255", "an 8-bit PPM is expected"
    width, height = int(fields[1]), int(fields[2])
    pixels = fields[4]
    return width, height, lambda x, y: tuple(pixels[3 * (y * width + x):3 * (y * width + x) + 3])


def ink_runs(width, height, pixel):
    # Text is bright on the field's black; the frame's rows and corners are left out.
    def inked(x):
        return any(max(pixel(x, y)) > 80 for y in range(2, height - 2))

    columns = [inked(x) for x in range(1, width - 1)]
    if columns[0] or columns[-1]:
        return "cut"
    return sum(1 for i, c in enumerate(columns) if c and (i == 0 or not columns[i - 1]))


def colorless(width, height, pixel):
    return max(max(p) - min(p) for p in (pixel(x, y) for y in range(height) for x in range(width)))


def find(width, height, pixel, color, run="1"):
    wanted = tuple(int(c) for c in color.split(","))
    run = int(run)
    for y in range(height):
        for x in range(width - run + 1):
            if all(pixel(x + i, y) == wanted for i in range(run)):
                return f"{x} {y}"
    return "none"


def line(width, height, pixel, x, y, n, dx, dy):
    return "\n".join(",".join(map(str, pixel(int(x) + i * dx, int(y) + i * dy)))
                     for i in range(int(n)))


def ink_groups(width, height, pixel, gap):
    inked = [x for x in range(width) if any(max(pixel(x, y)) < 110 for y in range(height))]
    groups = []
    for x in inked:
        if groups and x - groups[-1][1] < int(gap):
            groups[-1][1] = x
        else:
            groups.append([x, x])
    return "\n".join(f"{a} {b}" for a, b in groups)


if __name__ == "__main__":
    checks = {
        "ink-runs": ink_runs,
        "colorless": colorless,
        "find": find,
        "row": lambda w, h, p, x, y, n: line(w, h, p, x, y, n, 1, 0),
        "column": lambda w, h, p, x, y, n: line(w, h, p, x, y, n, 0, 1),
        "ink-groups": ink_groups,
    }
    print(checks[sys.argv[1]](*read_ppm(sys.stdin.buffer.read()), *sys.argv[2:]))
