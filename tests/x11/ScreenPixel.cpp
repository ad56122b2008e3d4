// screen-pixel X Y [X Y ...]: prints the color the screen shows at each point of the root window,
// one "R,G,B" line per point, read from the X server: far quicker than a screenshot, so a test
// can look after every single pointer step.
#include "RootPixel.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: screen-pixel X Y [X Y ...]\n");
        return 2;
    }
    int number = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &number);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "screen-pixel: cannot open the display\n");
        return 1;
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < number && screens.rem; ++i)
        xcb_screen_next(&screens);
    const xcb_screen_t* screen = screens.data;
    const xcb_visualtype_t* visual = TrueColorRootVisual(screen);
    if (!visual) {
        std::fprintf(stderr, "screen-pixel: the root visual is not true color\n");
        return 1;
    }
    int status = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const int x = std::atoi(argv[i]);
        const int y = std::atoi(argv[i + 1]);
        const std::optional<Rgb> pixel = RootPixel(connection, screen, visual, x, y);
        if (!pixel) {
            std::fprintf(stderr, "screen-pixel: cannot read (%d, %d)\n", x, y);
            status = 1;
            continue;
        }
        std::printf("%d,%d,%d\n", pixel->r, pixel->g, pixel->b);
    }
    xcb_disconnect(connection);
    return status;
}
