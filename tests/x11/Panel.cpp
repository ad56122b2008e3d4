// panel HEIGHT: a dock along the bottom of the screen, HEIGHT pixels tall, that reserves its
// strip with _NET_WM_STRUT_PARTIAL as a desktop's panel does, so the window manager's work area
// ends above it. It stays until it is killed.
#include "XcbAtom.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
    const int height = argc == 2 ? std::atoi(argv[1]) : 0;
    if (height <= 0) {
        std::fprintf(stderr, "usage: panel HEIGHT\n");
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "panel: cannot open the display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t panel = xcb_generate_id(connection);
    const std::uint32_t background = screen->white_pixel;
    const auto top = static_cast<std::int16_t>(screen->height_in_pixels - height);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, panel, screen->root, 0, top,
                      screen->width_in_pixels, static_cast<std::uint16_t>(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                      &background);
    const xcb_atom_t dock = Atom(connection, "_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, panel,
                        Atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dock);
    // left, right, top, bottom, then the start and end of each strip.
    const std::uint32_t strut[12] = {
        0, 0, 0, static_cast<std::uint32_t>(height),
        0, 0, 0, 0,
        0, 0, 0, static_cast<std::uint32_t>(screen->width_in_pixels - 1)};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, panel,
                        Atom(connection, "_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, 12,
                        strut);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, panel, Atom(connection, "_NET_WM_STRUT"),
                        XCB_ATOM_CARDINAL, 32, 4, strut);
    xcb_map_window(connection, panel);
    xcb_flush(connection);
    pause();
}
