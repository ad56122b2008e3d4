// Drops from other programs, read without waiting on their source. Qt reads a drop's data while
// it delivers the drop, waiting on the source, and then tells the source it was accepted
// whatever came. Here the drop message is seen first: Qt gets a leave in its place, the data is
// read as a selection with a deadline, and the source hears the drop accepted only when its data
// came.
#pragma once

#include "platform/WindowSystem.h"

#include <QAbstractNativeEventFilter>
#include <QPointer>

#include <xcb/xcb.h>

#include <vector>

class DropTake : public QAbstractNativeEventFilter, public WindowSystem::Watch {
public:
    DropTake(QWidget& window, std::function<bool()> wanted,
             std::function<void(std::unique_ptr<PeerRead>)> reading, PeerReadDone done);
    ~DropTake() override;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    void Entered(const xcb_client_message_event_t& enter);

    xcb_connection_t* connection_;
    QPointer<QWidget> window_;
    std::function<bool()> wanted_;
    std::function<void(std::unique_ptr<PeerRead>)> reading_;
    PeerReadDone done_;
    xcb_atom_t enter_ = XCB_ATOM_NONE, leave_ = XCB_ATOM_NONE, drop_ = XCB_ATOM_NONE;
    // The drag over the window now: its source and the kinds it offers.
    xcb_window_t source_ = XCB_WINDOW_NONE;
    std::vector<xcb_atom_t> offered_;
};
