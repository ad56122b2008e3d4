/*
 * Watches the native X events of one window and takes over the drops its owner wants. An enter
 * message records the source and the kinds it offers, a leave forgets the source, and a wanted
 * drop from that same source starts a DropRead, which is handed to the owner. The event is then
 * rewritten in place, before Qt handles it. The DropRead owes its source one finished message,
 * sent when the read reports its outcome or, failing that, when it is destroyed.
 */
#include "DropTake.h"

#include "SelectionRead.h"
#include "Xcb.h"

#include <QCoreApplication>
#include <QWidget>

#include <cstdlib>
#include <cstring>

namespace {

// One drop's read, and the answer its source is owed: given when the read ends, however it
// ends.
class DropRead : public PeerRead {
public:
    DropRead(xcb_connection_t* connection, xcb_window_t source, xcb_window_t target,
             xcb_timestamp_t time, std::vector<xcb_atom_t> offered, PeerReadDone done)
        : connection_(connection), source_(source), target_(target) {
        read_ = std::make_unique<SelectionRead>(
            connection, InternAtom(connection, "XdndSelection"), time, std::move(offered),
            [this, done = std::move(done)](const PeerData& data) {
                // The source is told before done runs, since done may destroy this object, and the
                // destructor would then report a refusal for data that came.
                Tell(data.outcome == PeerData::Outcome::Color ||
                     data.outcome == PeerData::Outcome::Text ||
                     data.outcome == PeerData::Outcome::Files);
                done(data);
            },
            false, true);
    }
    // Has no effect once an outcome was told; a read given up early is refused here, so the source
    // still gets its answer.
    ~DropRead() override { Tell(false); }

private:
    void Tell(bool accepted) {
        if (told_)
            return;
        told_ = true;
        xcb_client_message_event_t finished{};
        finished.response_type = XCB_CLIENT_MESSAGE;
        finished.format = 32;
        finished.window = source_;
        finished.type = InternAtom(connection_, "XdndFinished");
        finished.data.data32[0] = target_;
        finished.data.data32[1] = accepted ? 1 : 0;
        finished.data.data32[2] = accepted ? InternAtom(connection_, "XdndActionCopy") : 0;
        xcb_send_event(connection_, 0, source_, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&finished));
        xcb_flush(connection_);
    }

    xcb_connection_t* connection_;
    xcb_window_t source_;
    xcb_window_t target_;
    bool told_ = false;
    std::unique_ptr<SelectionRead> read_;
};

} // namespace

DropTake::DropTake(QWidget& window, std::function<bool()> wanted,
                   std::function<void(std::unique_ptr<PeerRead>)> reading, PeerReadDone done)
    : connection_(XcbConnection()), window_(&window), wanted_(std::move(wanted)),
      reading_(std::move(reading)), done_(std::move(done)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

DropTake::~DropTake() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

void DropTake::Entered(const xcb_client_message_event_t& enter) {
    source_ = enter.data.data32[0];
    offered_.clear();
    if (enter.data.data32[1] & 1) {
        // More than three kinds: the list is on the source's window.
        xcb_get_property_reply_t* list = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, source_, InternAtom(connection_, "XdndTypeList"),
                             XCB_ATOM_ATOM, 0, 1024),
            nullptr);
        // The value's length is in bytes and an atom takes 4, so 20 bytes make 5 atoms. Without a
        // reply the list stays empty.
        if (list && list->format == 32) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(list));
            offered_.assign(atoms, atoms + xcb_get_property_value_length(list) / 4);
        }
        std::free(list);
    } else {
        for (int i = 2; i < 5; ++i)
            if (enter.data.data32[i] != XCB_ATOM_NONE)
                offered_.push_back(enter.data.data32[i]);
    }
}

bool DropTake::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t" || !window_ || !connection_)
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit marks an event sent by a client: a client message, 33, then arrives as 161, and
    // the mask brings it back to 33.
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
        return false;
    auto* client = reinterpret_cast<xcb_client_message_event_t*>(event);
    if (client->window != static_cast<xcb_window_t>(window_->winId()) || client->format != 32)
        return false;
    // Asked for with the first message, not while the window first shows.
    if (enter_ == XCB_ATOM_NONE) {
        enter_ = InternAtom(connection_, "XdndEnter");
        leave_ = InternAtom(connection_, "XdndLeave");
        drop_ = InternAtom(connection_, "XdndDrop");
    }
    if (client->type == enter_) {
        Entered(*client);
    } else if (client->type == leave_) {
        source_ = XCB_WINDOW_NONE;
    } else if (client->type == drop_ && client->data.data32[0] == source_ &&
               source_ != XCB_WINDOW_NONE && wanted_()) {
        // Source and time are copied out first, as the steps below wipe both the member and the
        // message's words.
        const xcb_window_t source = source_;
        const xcb_timestamp_t time = client->data.data32[2];
        // Qt ends its side of the drag as for a leave, and asks the source for nothing.
        client->type = leave_;
        // Word 0 stays, as a leave names its source there too.
        for (int i = 1; i < 5; ++i)
            client->data.data32[i] = 0;
        source_ = XCB_WINDOW_NONE;
        // The done callback is copied, since later drops need it again; the offered kinds belong
        // to this drop alone and are moved.
        reading_(std::make_unique<DropRead>(connection_, source, client->window, time,
                                            std::move(offered_), done_));
        offered_.clear();
    }
    // Nothing is filtered out: Qt still handles the event, a taken drop in its changed form.
    return false;
}
