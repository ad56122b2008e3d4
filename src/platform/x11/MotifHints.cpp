/*
 * Replaces a window's _MOTIF_WM_HINTS property so that its frame offers moving and closing, with a
 * border, a title and a menu.
 */
#include "MotifHints.h"

#include "Xcb.h"

#include <array>
#include <cstdint>

namespace {

// The Motif window manager hints, as window managers read them from _MOTIF_WM_HINTS.
constexpr std::uint32_t kHintsFunctions = 1u << 0;
constexpr std::uint32_t kHintsDecorations = 1u << 1;
constexpr std::uint32_t kFunctionMove = 1u << 2;
constexpr std::uint32_t kFunctionClose = 1u << 5;
constexpr std::uint32_t kDecorationBorder = 1u << 1;
constexpr std::uint32_t kDecorationTitle = 1u << 3;
constexpr std::uint32_t kDecorationMenu = 1u << 4;

} // namespace

void SetMoveAndCloseHints(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_atom_t atom = InternAtom(connection, "_MOTIF_WM_HINTS");
    if (atom == XCB_ATOM_NONE)
        return;
    // The words are flags, functions, decorations, input mode and status: 1 | 2 = 3, 4 | 32 = 36
    // and 2 | 8 | 16 = 26. The last two are zero and not flagged as set.
    const std::array<std::uint32_t, 5> hints{
        kHintsFunctions | kHintsDecorations, kFunctionMove | kFunctionClose,
        kDecorationBorder | kDecorationTitle | kDecorationMenu, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom, atom, 32, hints.size(),
                        hints.data());
    xcb_flush(connection);
}
