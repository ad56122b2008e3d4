// The X connection Qt runs on, and the atom of a name on it, for the X11 pieces.
#pragma once

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Qt's own connection; nullptr where Qt runs on another platform.
inline xcb_connection_t* XcbConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// XCB_ATOM_NONE where the server does not answer. An atom lives as long as the server, so each
// name is asked once a connection.
inline xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    struct Known {
        xcb_connection_t* connection;
        std::string name;
        xcb_atom_t atom;
    };
    static std::vector<Known> known;
    for (const Known& k : known)
        if (k.connection == connection && k.name == name)
            return k.atom;
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    if (atom != XCB_ATOM_NONE)
        known.push_back({connection, name, atom});
    return atom;
}
