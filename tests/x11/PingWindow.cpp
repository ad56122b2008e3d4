// ping-window WINDOW SECONDS: how long a window takes to answer, as a window manager asks it
// (_NET_WM_PING, which a client answers from its event loop). Pings every 10 ms for SECONDS
// and prints "LONGEST_MS ANSWERED SENT": the longest any ping waited (one never answered counts
// until the end), and how many were answered of those sent.
#include "XcbAtom.h"
#include "XcbMessages.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ping-window WINDOW SECONDS\n");
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const double seconds = std::atof(argv[2]);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "ping-window: cannot open the display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // Answers go to the root window, for its structure's or its children's listeners; a manager
    // may already hold the redirect, so only those.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t protocols = Atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t ping = Atom(connection, "_NET_WM_PING");

    std::map<std::uint32_t, Clock::time_point> waiting;
    double longest = 0;
    int answered = 0, sent = 0;
    const Clock::time_point start = Clock::now();
    const auto end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    Clock::time_point next = start;
    const int fd = xcb_get_file_descriptor(connection);
    while (Clock::now() < end) {
        if (Clock::now() >= next) {
            // The sequence number stands for the timestamp a manager puts there.
            SendClientMessage(connection, window, protocols,
                              {ping, static_cast<std::uint32_t>(++sent), window, 0, 0});
            waiting[static_cast<std::uint32_t>(sent)] = Clock::now();
            next += std::chrono::milliseconds(10);
        }
        pollfd in{fd, POLLIN, 0};
        poll(&in, 1, 5);
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                const auto* reply = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (reply->type == protocols && reply->data.data32[0] == ping) {
                    const auto it = waiting.find(reply->data.data32[1]);
                    if (it != waiting.end()) {
                        const double took = Ms(Clock::now() - it->second);
                        if (took > longest)
                            longest = took;
                        ++answered;
                        waiting.erase(it);
                    }
                }
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection))
            break;
    }
    for (const auto& [_, when] : waiting)
        if (Ms(Clock::now() - when) > longest)
            longest = Ms(Clock::now() - when);
    std::printf("%.0f %d %d\n", longest, answered, sent);
    xcb_disconnect(connection);
    return 0;
}
