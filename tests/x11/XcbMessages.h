// What the tests' small X clients send other clients: a client message, and the answer to a
// request for a selection.
#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdint>

// A 32-bit client message of `type` to `to`, flushed.
inline void SendClientMessage(xcb_connection_t* connection, xcb_window_t to, xcb_atom_t type,
                              const std::array<std::uint32_t, 5>& data) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = to;
    event.type = type;
    for (std::size_t i = 0; i < data.size(); ++i)
        event.data.data32[i] = data[i];
    xcb_send_event(connection, 0, to, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

// Tells the requestor its data is in `property`, or with XCB_ATOM_NONE that none comes; flushed.
inline void AnswerSelection(xcb_connection_t* connection,
                            const xcb_selection_request_event_t& request, xcb_atom_t property) {
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    xcb_flush(connection);
}
