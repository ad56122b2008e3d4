#include "SelectionRead.h"

#include "Xcb.h"
#include "platform/UriList.h"

#include <QCoreApplication>
#include <QRgba64>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

constexpr const char* kColorKind = "application/x-color";
constexpr const char* kFilesKind = "text/uri-list";

} // namespace

std::vector<xcb_atom_t> ReadableKinds(xcb_connection_t* connection, bool textOnly, bool files) {
    std::vector<xcb_atom_t> kinds;
    if (files)
        if (const xcb_atom_t atom = InternAtom(connection, kFilesKind); atom != XCB_ATOM_NONE)
            kinds.push_back(atom);
    for (const char* name :
         {kColorKind, "UTF8_STRING", "text/plain;charset=utf-8", "STRING", "TEXT", "text/plain"})
        if (!(textOnly && std::strcmp(name, kColorKind) == 0))
            if (const xcb_atom_t atom = InternAtom(connection, name); atom != XCB_ATOM_NONE)
                kinds.push_back(atom);
    return kinds;
}

SelectionRead::SelectionRead(xcb_connection_t* connection, xcb_atom_t selection,
                             xcb_timestamp_t time, std::vector<xcb_atom_t> offered,
                             PeerReadDone done, bool textOnly, bool files)
    : connection_(connection), selection_(selection), time_(time),
      property_(InternAtom(connection, "KORVENA_TRANSFER")),
      targets_(InternAtom(connection, "TARGETS")), incr_(InternAtom(connection, "INCR")),
      textOnly_(textOnly), files_(files), done_(std::move(done)) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    window_ = xcb_generate_id(connection);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window_, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    QCoreApplication::instance()->installNativeEventFilter(this);
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] {
        Finish(Outcome(chunked_ ? PeerData::Outcome::Cut : PeerData::Outcome::NoAnswer));
    });
    deadline_.start(kPeerDeadlineMs);

    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    if (!owned) {
        Finish(Outcome(PeerData::Outcome::Nothing));
        return;
    }
    if (offered.empty()) {
        askedList_ = true;
        Ask(targets_);
        return;
    }
    for (const xcb_atom_t kind : ReadableKinds(connection, textOnly_, files_))
        if (std::find(offered.begin(), offered.end(), kind) != offered.end())
            tries_.push_back(kind);
    TryNext();
}

SelectionRead::~SelectionRead() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
    xcb_destroy_window(connection_, window_);
    xcb_flush(connection_);
}

PeerData SelectionRead::Outcome(PeerData::Outcome outcome) const {
    PeerData data;
    data.outcome = outcome;
    return data;
}

void SelectionRead::Ask(xcb_atom_t target) {
    asked_ = target;
    xcb_convert_selection(connection_, window_, selection_, target, property_, time_);
    xcb_flush(connection_);
}

void SelectionRead::TryNext() {
    if (tries_.empty()) {
        Finish(Outcome(PeerData::Outcome::NoText));
        return;
    }
    const xcb_atom_t next = tries_.front();
    tries_.erase(tries_.begin());
    Ask(next);
}

xcb_get_property_reply_t* SelectionRead::TakeProperty() {
    // One 32-bit unit more than the most taken, so that bytes_after tells of anything beyond.
    const auto units = static_cast<std::uint32_t>(kMaxBytes / 4 + 1);
    return xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 1, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, units),
        nullptr);
}

void SelectionRead::Answered(const xcb_selection_notify_event_t& notify) {
    if (notify.property == XCB_ATOM_NONE) {
        if (askedList_) {
            // An owner that keeps no list may still give its text when asked for it.
            askedList_ = false;
            tries_ = ReadableKinds(connection_, textOnly_, files_);
        }
        TryNext();
        return;
    }
    xcb_get_property_reply_t* reply = TakeProperty();
    if (!reply) {
        TryNext();
        return;
    }
    const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply));
    const auto* value = static_cast<const char*>(xcb_get_property_value(reply));
    const xcb_atom_t type = reply->type;
    const std::uint8_t format = reply->format;
    const bool more = reply->bytes_after > 0;
    if (type == incr_) {
        // The property is gone with the read above, which tells the owner to send the first
        // chunk.
        std::free(reply);
        chunked_ = true;
        chunkType_ = XCB_ATOM_NONE;
        data_.clear();
        return;
    }
    data_ = QByteArray(value, static_cast<qsizetype>(length));
    std::free(reply);
    if (askedList_) {
        askedList_ = false;
        std::vector<xcb_atom_t> offered(data_.size() / 4);
        if (format == 32 && !offered.empty())
            std::memcpy(offered.data(), data_.constData(), offered.size() * 4);
        for (const xcb_atom_t kind : ReadableKinds(connection_, textOnly_, files_))
            if (std::find(offered.begin(), offered.end(), kind) != offered.end())
                tries_.push_back(kind);
        TryNext();
        return;
    }
    if (more) {
        Finish(Outcome(PeerData::Outcome::TooLarge));
        return;
    }
    Decode(type, format);
}

void SelectionRead::ChunkCame() {
    xcb_get_property_reply_t* reply = TakeProperty();
    if (!reply)
        return;
    const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply));
    if (chunkType_ == XCB_ATOM_NONE) {
        chunkType_ = reply->type;
        chunkFormat_ = reply->format;
    }
    const bool more = reply->bytes_after > 0;
    if (length > 0)
        data_.append(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<qsizetype>(length));
    std::free(reply);
    if (more || static_cast<std::size_t>(data_.size()) > kMaxBytes) {
        Finish(Outcome(PeerData::Outcome::TooLarge));
        return;
    }
    if (length == 0) {
        // The empty chunk ends the transfer.
        chunked_ = false;
        Decode(chunkType_, chunkFormat_);
    }
}

void SelectionRead::Decode(xcb_atom_t type, std::uint8_t format) {
    PeerData data;
    if (asked_ == InternAtom(connection_, kColorKind)) {
        // Four 16-bit channels, red, green, blue and alpha, which the server has already put in
        // this client's byte order.
        if (format != 16 || data_.size() < 8) {
            TryNext();
            return;
        }
        std::uint16_t channel[4];
        std::memcpy(channel, data_.constData(), sizeof channel);
        data.outcome = PeerData::Outcome::Color;
        data.color = QColor(QRgba64::fromRgba64(channel[0], channel[1], channel[2], channel[3]));
        Finish(data);
        return;
    }
    if (format != 8 || data_.isEmpty()) {
        TryNext();
        return;
    }
    if (asked_ == InternAtom(connection_, kFilesKind)) {
        // A list that names no local file (a link from a browser) is read as its text instead.
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        UriFiles files = LocalFiles(std::string_view(data_.constData(), data_.size()), host);
        if (files.paths.empty()) {
            TryNext();
            return;
        }
        data.outcome = PeerData::Outcome::Files;
        data.files = std::move(files.paths);
        Finish(data);
        return;
    }
    const bool latin1 = asked_ == XCB_ATOM_STRING || type == XCB_ATOM_STRING;
    data.outcome = PeerData::Outcome::Text;
    data.text = latin1 ? QString::fromLatin1(data_) : QString::fromUtf8(data_);
    Finish(data);
}

void SelectionRead::Finish(PeerData data) {
    if (!done_)
        return;
    deadline_.stop();
    QCoreApplication::instance()->removeNativeEventFilter(this);
    data_.clear();
    // Heard from the event loop, never from inside Qt's dispatch of an X event or before the
    // read's maker has it.
    QTimer::singleShot(0, this, [this, data = std::move(data)] {
        const PeerReadDone done = std::move(done_);
        done_ = nullptr;
        done(data);
    });
}

bool SelectionRead::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t" || !done_)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7F) {
    case XCB_SELECTION_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
        if (notify->requestor != window_)
            return false;
        if (!chunked_)
            Answered(*notify);
        return true;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (property->window != window_)
            return false;
        if (chunked_ && property->atom == property_ && property->state == XCB_PROPERTY_NEW_VALUE)
            ChunkCame();
        return true;
    }
    default:
        return false;
    }
}
