// pointer-sweep SWATCH_X SWATCH_Y [click SKIP_R,G,B REF_X REF_Y]: reads "X Y" lines, device
// pixels of the screen, from standard input, and notes what the screen shows at each before the
// pointer moves (or at PROBE_X PROBE_Y where a line goes on with them: a slot's frame picks the
// color its middle shows); then, for each, moves the pointer there with XTest as a real pointer
// moves, and waits until the swatch at (SWATCH_X, SWATCH_Y) shows that color as a pick takes it
// (each channel to a multiple of 8, as the 15-bit format keeps it). With click, it clicks there
// instead, passing over the pixels that showed SKIP; before each, it clicks the reference pixel
// (REF_X, REF_Y) and waits for the swatch to show that, so that a click that picked the same
// color as the one before cannot pass unseen. Stops at the
// first pixel the swatch does not take within two seconds, names it and exits 1; else prints how
// many pixels it checked. One connection for the whole sweep: a test can walk thousands of
// pixels a second.
#include "RootPixel.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <vector>

namespace {

xcb_connection_t* connection;
const xcb_screen_t* screen;
const xcb_visualtype_t* visual;

Rgb PixelAt(int x, int y) {
    return RootPixel(connection, screen, visual, x, y).value_or(Rgb{});
}

} // namespace

int main(int argc, char** argv) {
    const bool click = argc == 7 && std::string_view(argv[3]) == "click";
    if (argc != 3 && !click) {
        std::fprintf(
            stderr,
            "usage: pointer-sweep SWATCH_X SWATCH_Y [click SKIP_R,G,B REF_X REF_Y] < points\n");
        return 2;
    }
    const int swatchX = std::atoi(argv[1]);
    const int swatchY = std::atoi(argv[2]);
    Rgb skip{-1, -1, -1};
    if (click && std::sscanf(argv[4], "%d,%d,%d", &skip.r, &skip.g, &skip.b) != 3) {
        std::fprintf(stderr, "pointer-sweep: SKIP is R,G,B\n");
        return 2;
    }
    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "pointer-sweep: cannot open the display\n");
        return 1;
    }
    screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    visual = TrueColorRootVisual(screen);
    if (!visual) {
        std::fprintf(stderr, "pointer-sweep: the root visual is not true color\n");
        return 1;
    }
    // Every pixel is read before the pointer moves at all: a compositor that draws its own
    // cursor into the screen would otherwise show the cursor there.
    struct Point {
        int x, y;
        Rgb want;
    };
    std::vector<Point> points;
    char text[128];
    while (std::fgets(text, sizeof text, stdin)) {
        int x = 0;
        int y = 0;
        int probeX = 0;
        int probeY = 0;
        const int read = std::sscanf(text, "%d %d %d %d", &x, &y, &probeX, &probeY);
        if (read < 2)
            break;
        if (read < 4) {
            probeX = x;
            probeY = y;
        }
        const Rgb shown = PixelAt(probeX, probeY);
        const Rgb taken{shown.r / 8 * 8, shown.g / 8 * 8, shown.b / 8 * 8};
        if (!(click && taken == skip))
            points.push_back({x, y, taken});
    }
    // Into the window beside the first pixel: on Wayland, entering a surface is no motion yet.
    if (!points.empty()) {
        xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen->root,
                            static_cast<std::int16_t>(points.front().x + 1),
                            static_cast<std::int16_t>(points.front().y), 0);
        xcb_flush(connection);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    const int refX = click ? std::atoi(argv[5]) : 0;
    const int refY = click ? std::atoi(argv[6]) : 0;
    const Rgb shownRef = PixelAt(refX, refY);
    const Rgb ref{shownRef.r / 8 * 8, shownRef.g / 8 * 8, shownRef.b / 8 * 8};
    const auto clickAt = [](int x, int y) {
        xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen->root,
                            static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
        xcb_test_fake_input(connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, screen->root, 0, 0,
                            0);
        xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, screen->root, 0, 0,
                            0);
        xcb_flush(connection);
    };
    const auto shows = [&](const Rgb& want) {
        Rgb got;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while ((got = PixelAt(swatchX, swatchY)) != want &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        return got;
    };
    int checked = 0;
    for (const auto& [x, y, want] : points) {
        if (click && want != ref) {
            clickAt(refX, refY);
            if (const Rgb got = shows(ref); got != ref) {
                std::fprintf(stderr, "the reference (%d, %d) shows %d,%d,%d; the swatch %d,%d,%d\n",
                             refX, refY, ref.r, ref.g, ref.b, got.r, got.g, got.b);
                return 1;
            }
        }
        if (click) {
            clickAt(x, y);
        } else {
            xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen->root,
                                static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
            xcb_flush(connection);
        }
        const Rgb got = shows(want);
        if (got != want) {
            std::fprintf(stderr,
                         "at device (%d, %d) the screen shows %d,%d,%d as a pick takes it; the "
                         "swatch %d,%d,%d\n",
                         x, y, want.r, want.g, want.b, got.r, got.g, got.b);
            return 1;
        }
        ++checked;
    }
    std::printf("%d\n", checked);
    return 0;
}
