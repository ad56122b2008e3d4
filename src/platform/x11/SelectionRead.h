// A read of an X selection (the clipboard, a drop's data) that never waits on its owner: the
// requests go out on Qt's connection, the answers come back through its event loop, chunked
// (INCR) transfers are followed, and a deadline ends the read however far it got. Qt's own
// read waits up to five seconds per request, with the window frozen.
#pragma once

#include "platform/WindowSystem.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <xcb/xcb.h>

#include <vector>

class SelectionRead : public QObject, public QAbstractNativeEventFilter, public PeerRead {
public:
    // Reads `selection` as of `time` (XCB_CURRENT_TIME for the clipboard). `offered` are the
    // kinds its owner is known to offer; empty, the owner is asked for its list first. With
    // `textOnly`, a color offered beside the text is passed over; with `files`, a list of files
    // (a file manager's drag) comes before either.
    SelectionRead(xcb_connection_t* connection, xcb_atom_t selection, xcb_timestamp_t time,
                  std::vector<xcb_atom_t> offered, PeerReadDone done, bool textOnly = false,
                  bool files = false);
    ~SelectionRead() override;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

    // Largest data taken: a color is a few bytes, a screenful of text a few thousand.
    static constexpr std::size_t kMaxBytes = 16 * 1024 * 1024;

private:
    void Ask(xcb_atom_t target);
    void Answered(const xcb_selection_notify_event_t& notify);
    void ChunkCame();
    void TryNext();
    void Decode(xcb_atom_t type, std::uint8_t format);
    void Finish(PeerData data);
    PeerData Outcome(PeerData::Outcome outcome) const;
    xcb_get_property_reply_t* TakeProperty();

    xcb_connection_t* connection_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    xcb_atom_t selection_;
    xcb_timestamp_t time_;
    xcb_atom_t property_;
    xcb_atom_t targets_;
    xcb_atom_t incr_;
    bool textOnly_;
    bool files_;
    // The kinds to try, best first, and the one asked for now.
    std::vector<xcb_atom_t> tries_;
    xcb_atom_t asked_ = XCB_ATOM_NONE;
    bool askedList_ = false;
    // A chunked transfer under way: its type and format, and what has come of it.
    bool chunked_ = false;
    xcb_atom_t chunkType_ = XCB_ATOM_NONE;
    std::uint8_t chunkFormat_ = 8;
    QByteArray data_;
    QTimer deadline_;
    PeerReadDone done_;
};

// The atoms of the kinds of data the program reads, best first: a color (unless `textOnly`),
// then text in the encodings owners use.
std::vector<xcb_atom_t> ReadableKinds(xcb_connection_t* connection, bool textOnly = false,
                                      bool files = false);
