// drag-source MODE WINDOW X Y [TEXT]: a drag from a program of the test's own, well-behaved or
// not, dropped on WINDOW at (X, Y) of the screen through the XDND protocol itself. It offers
// text, prints "dropped" once it has sent the drop, answers the request for the data as MODE
// says (good: TEXT; silent: never; die: exits without a word; files: as a file manager, TEXT a
// text/uri-list offered before the text, which then holds its lines without "file://"), and
// then prints what the target said: "finished accepted=0|1", or "no finish" after five seconds.
#include "XcbAtom.h"
#include "XcbMessages.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

xcb_connection_t* connection;

void Send(xcb_window_t to, xcb_atom_t type, std::uint32_t d0, std::uint32_t d1, std::uint32_t d2,
          std::uint32_t d3, std::uint32_t d4) {
    SendClientMessage(connection, to, type, {d0, d1, d2, d3, d4});
}

// The next event, waiting up to `ms`; nullptr when none came.
xcb_generic_event_t* Next(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (true) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(connection))
            return event;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0 || xcb_connection_has_error(connection))
            return nullptr;
        pollfd in{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&in, 1, static_cast<int>(left));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: drag-source MODE WINDOW X Y [TEXT]\n");
        return 2;
    }
    const std::string mode = argv[1];
    const auto target = static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0));
    const auto x = static_cast<std::uint32_t>(std::atoi(argv[3]));
    const auto y = static_cast<std::uint32_t>(std::atoi(argv[4]));
    const std::string text = argc > 5 ? argv[5] : "$1234";
    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "drag-source: cannot open the display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t source = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, source, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t selection = Atom(connection, "XdndSelection");
    const xcb_atom_t utf8 = Atom(connection, "UTF8_STRING");
    const xcb_atom_t plain = Atom(connection, "text/plain;charset=utf-8");
    const xcb_atom_t copy = Atom(connection, "XdndActionCopy");
    const xcb_atom_t status = Atom(connection, "XdndStatus");
    const xcb_atom_t finished = Atom(connection, "XdndFinished");
    const xcb_atom_t uris = Atom(connection, "text/uri-list");
    xcb_set_selection_owner(connection, source, selection, XCB_CURRENT_TIME);

    if (mode == "files")
        Send(target, Atom(connection, "XdndEnter"), source, 5u << 24, uris, plain, utf8);
    else
        Send(target, Atom(connection, "XdndEnter"), source, 5u << 24, plain, utf8, XCB_ATOM_STRING);
    Send(target, Atom(connection, "XdndPosition"), source, 0, (x << 16) | y, XCB_CURRENT_TIME,
         copy);
    bool accepted = false;
    while (xcb_generic_event_t* event = Next(3000)) {
        const bool answer = (event->response_type & 0x7F) == XCB_CLIENT_MESSAGE &&
                            reinterpret_cast<xcb_client_message_event_t*>(event)->type == status;
        if (answer)
            accepted = reinterpret_cast<xcb_client_message_event_t*>(event)->data.data32[1] & 1;
        std::free(event);
        if (answer)
            break;
    }
    if (!accepted) {
        std::printf("not accepted over the window\n");
        xcb_disconnect(connection);
        return 1;
    }
    Send(target, Atom(connection, "XdndDrop"), source, 0, XCB_CURRENT_TIME, 0, 0);
    std::printf("dropped\n");
    std::fflush(stdout);
    while (xcb_generic_event_t* event = Next(5000)) {
        const int type = event->response_type & 0x7F;
        if (type == XCB_SELECTION_REQUEST) {
            const auto request = *reinterpret_cast<xcb_selection_request_event_t*>(event);
            std::free(event);
            std::printf("asked\n");
            std::fflush(stdout);
            if (mode == "die") {
                xcb_disconnect(connection);
                return 0;
            }
            if (mode == "silent")
                continue;
            std::string answer = text;
            if (mode == "files" && request.target != uris) {
                answer.clear();
                for (std::size_t at = 0; at < text.size();) {
                    std::size_t end = text.find('\n', at);
                    if (end == std::string::npos)
                        end = text.size();
                    std::string line = text.substr(at, end - at);
                    if (line.rfind("file://", 0) == 0)
                        line.erase(0, 7);
                    answer += line + "\n";
                    at = end + 1;
                }
            }
            std::printf("asked for %s\n", request.target == uris ? "uris" : "text");
            std::fflush(stdout);
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor,
                                request.property, request.target, 8,
                                static_cast<std::uint32_t>(answer.size()), answer.data());
            AnswerSelection(connection, request, request.property);
            continue;
        }
        if (type == XCB_CLIENT_MESSAGE &&
            reinterpret_cast<xcb_client_message_event_t*>(event)->type == finished) {
            std::printf("finished accepted=%u\n",
                        reinterpret_cast<xcb_client_message_event_t*>(event)->data.data32[1] & 1);
            std::free(event);
            xcb_disconnect(connection);
            return 0;
        }
        std::free(event);
    }
    std::printf("no finish\n");
    xcb_disconnect(connection);
    return 0;
}
