// One pixel of the root window as the X server holds it, in 8-bit channels, for the tests' small
// X clients that read what the screen shows.
#pragma once

#include <xcb/xcb.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

struct Rgb {
    int r = -1, g = -1, b = -1;
    bool operator==(const Rgb&) const = default;
};

// The screen's root visual; nullptr where it is not true color, which these reads cannot take.
inline const xcb_visualtype_t* TrueColorRootVisual(const xcb_screen_t* screen) {
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem;
         xcb_depth_next(&depths))
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals))
            if (visuals.data->visual_id == screen->root_visual)
                return visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR ? visuals.data : nullptr;
    return nullptr;
}

// A channel of the pixel through its mask, scaled to 0..255.
inline int Channel(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    return static_cast<int>(((pixel & mask) >> shift) * 255 / (mask >> shift));
}

// The pixel at (x, y) of the root window; nothing where the server does not give it.
inline std::optional<Rgb> RootPixel(xcb_connection_t* connection, const xcb_screen_t* screen,
                                    const xcb_visualtype_t* visual, int x, int y) {
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root,
                      static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 1, 1, ~0u),
        nullptr);
    if (!image)
        return std::nullopt;
    std::uint32_t pixel = 0;
    const int length = xcb_get_image_data_length(image);
    std::memcpy(&pixel, xcb_get_image_data(image),
                static_cast<std::size_t>(length < 4 ? length : 4));
    std::free(image);
    return Rgb{Channel(pixel, visual->red_mask), Channel(pixel, visual->green_mask),
               Channel(pixel, visual->blue_mask)};
}
