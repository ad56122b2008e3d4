// grab-holder: another program holding the pointer, as a menu or a screenshot tool does. Grabs
// it (the core grab, on the root window), prints "held" once the server has granted it, and
// keeps it until killed.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "grab-holder: cannot open the display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_grab_pointer_reply_t* grab = xcb_grab_pointer_reply(
        connection,
        xcb_grab_pointer(connection, 0, screen->root, XCB_EVENT_MASK_BUTTON_PRESS,
                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE, XCB_CURSOR_NONE,
                         XCB_CURRENT_TIME),
        nullptr);
    if (!grab || grab->status != XCB_GRAB_STATUS_SUCCESS) {
        std::fprintf(stderr, "grab-holder: the pointer grab was refused\n");
        return 1;
    }
    std::free(grab);
    std::printf("held\n");
    std::fflush(stdout);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection))
        std::free(event);
    return 0;
}
