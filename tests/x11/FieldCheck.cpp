// field-check SCREENSHOT.png LEFT TOP: checks that the screenshot shows the whole visible palette
// field, every pixel the screen color of its levels, with the window's client area at LEFT, TOP.
#include "colormodel/PaletteField.h"

#include <QImage>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: field-check SCREENSHOT.png LEFT TOP\n");
        return 2;
    }
    const QImage shot(QString::fromLocal8Bit(argv[1]));
    const int left = std::atoi(argv[2]);
    const int top = std::atoi(argv[3]) + 130;
    if (shot.isNull()) {
        std::fprintf(stderr, "field-check: cannot read %s\n", argv[1]);
        return 2;
    }
    int wrong = 0;
    for (int row = 0; row < 252; ++row)
        for (int column = 0; column < kPaletteColumns; ++column) {
            const Levels l = PaletteLevels(column, row);
            const QRgb expected = qRgb(l.red * 8, l.green * 8, l.blue * 8);
            const QRgb shown = shot.pixel(left + column, top + row) & 0xFFFFFF;
            if (shown != (expected & 0xFFFFFF) && wrong++ < 5)
                std::fprintf(stderr, "field-check: column %d row %d shows %06X, expected %06X\n",
                             column, row, shown, expected & 0xFFFFFF);
        }
    if (wrong > 0) {
        std::fprintf(stderr, "field-check: %d pixels differ\n", wrong);
        return 1;
    }
    return 0;
}
