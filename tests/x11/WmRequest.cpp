// wm-request WINDOW_ID maximize|fullscreen: asks the window manager, as a pager or a keyboard
// shortcut would, to maximize the window or make it full screen (_NET_WM_STATE to the root).
#include "XcbAtom.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Builds one client message about the window and sends it to the root of the display's default
// screen, where a window manager listens. The exit code tells whether the X server took the
// request, not whether a manager acted on it.
int main(int argc, char** argv) {
    const bool maximize = argc == 3 && std::strcmp(argv[2], "maximize") == 0;
    const bool fullscreen = argc == 3 && std::strcmp(argv[2], "fullscreen") == 0;
    if (!maximize && !fullscreen) {
        std::fprintf(stderr, "usage: wm-request WINDOW_ID maximize|fullscreen\n");
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "wm-request: cannot open the display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // A display such as ":0.1" gives screen number 1, so one step reaches its root.
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    event.type = Atom(connection, "_NET_WM_STATE");
    event.data.data32[0] = 1; // add
    // One message can change two states, so both directions are maximized together; full screen
    // needs one and leaves the second 0.
    event.data.data32[1] =
        Atom(connection, maximize ? "_NET_WM_STATE_MAXIMIZED_VERT" : "_NET_WM_STATE_FULLSCREEN");
    event.data.data32[2] = maximize ? Atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ") : 0;
    event.data.data32[3] = 1; // from an application
    // These masks deliver the event to the clients that selected them on the root, the window
    // manager among them.
    const xcb_void_cookie_t cookie = xcb_send_event_checked(connection, 0, screens.data->root,
                                                            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT |
                                                                XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                                                            reinterpret_cast<const char*>(&event));
    // Waits for the server's verdict, so the request has been handled before the disconnect.
    xcb_generic_error_t* error = xcb_request_check(connection, cookie);
    const bool sent = error == nullptr;
    std::free(error);
    xcb_disconnect(connection);
    return sent ? 0 : 1;
}
