// screen-pixel X Y [X Y ...]: prints the color the screen shows at each point of the root window,
// one "R,G,B" line per point, read from the X server: far quicker than a screenshot, so a test
// can look after every single pointer step.
#include <xcb/xcb.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const xcb_visualtype_t* RootVisual(const xcb_screen_t* screen) {
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem;
         xcb_depth_next(&depths))
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals))
            if (visuals.data->visual_id == screen->root_visual)
                return visuals.data;
    return nullptr;
}

// A channel of the pixel through its mask, scaled to 0..255.
int Channel(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const std::uint32_t top = mask >> shift;
    return static_cast<int>(((pixel & mask) >> shift) * 255 / top);
}

} // namespace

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
    const xcb_visualtype_t* visual = RootVisual(screen);
    if (!visual || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR) {
        std::fprintf(stderr, "screen-pixel: the root visual is not true color\n");
        return 1;
    }
    int status = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const auto x = static_cast<std::int16_t>(std::atoi(argv[i]));
        const auto y = static_cast<std::int16_t>(std::atoi(argv[i + 1]));
        xcb_get_image_reply_t* image = xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, x, y, 1, 1, ~0u),
            nullptr);
        if (!image) {
            std::fprintf(stderr, "screen-pixel: cannot read (%d, %d)\n", x, y);
            status = 1;
            continue;
        }
        std::uint32_t pixel = 0;
        const int length = xcb_get_image_data_length(image);
        std::memcpy(&pixel, xcb_get_image_data(image),
                    static_cast<std::size_t>(length < 4 ? length : 4));
        std::printf("%d,%d,%d\n", Channel(pixel, visual->red_mask),
                    Channel(pixel, visual->green_mask), Channel(pixel, visual->blue_mask));
        std::free(image);
    }
    xcb_disconnect(connection);
    return status;
}
