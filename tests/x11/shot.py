"""Checks on a crop of the screen, read as an 8-bit PPM from standard input
(import -window root -crop WxH+X+Y -depth 8 ppm:-).

  shot.py ink-runs   prints how many separate runs of inked columns lie inside a text field's
                     frame (one frame pixel on every side): one per character for glyphs that do
                     not touch; "cut" when ink reaches the frame, where a glyph would be clipped.
  shot.py colorless  prints the largest spread between the channels of a pixel: near 0 for a
                     face of greys, large where an icon or any color shows.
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


if __name__ == "__main__":
    check = {"ink-runs": ink_runs, "colorless": colorless}[sys.argv[1]]
    print(check(*read_ppm(sys.stdin.buffer.read())))
