#include "PeerReader.h"

#include "PeerOutcome.h"
#include "platform/CurrentWindowSystem.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

namespace {

// Nothing returned where `done` has already heard, from the program's own clipboard or Qt's read.
std::unique_ptr<PeerRead> ReadClipboardData(PeerAsk ask, PeerReadDone done) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const bool selection = ask.from == PeerAsk::From::Selection;
    if (selection && !clipboard->supportsSelection()) {
        done(PeerData{});
        return nullptr;
    }
    const QClipboard::Mode mode = selection ? QClipboard::Selection : QClipboard::Clipboard;
    // The program's own copy needs no other program; elsewhere, no wait on the owner.
    if (!(selection ? clipboard->ownsSelection() : clipboard->ownsClipboard()))
        if (std::unique_ptr<PeerRead> read = CurrentWindowSystem().ReadClipboard(ask, done))
            return read;
    done(PeerDataOf(clipboard->mimeData(mode), ask.textOnly));
    return nullptr;
}

} // namespace

void PeerReader::ReadClipboard(PeerAsk ask, PeerReadDone done) {
    reading_ = ReadClipboardData(
        ask, [this, done = std::move(done)](const PeerData& data) { Finish(done, data); });
}

void PeerReader::WatchDrops(QWidget& window, DropTaker take) {
    if (drops_)
        return;
    drops_ = CurrentWindowSystem().TakeDrops(
        window,
        [this, take = std::move(take)] {
            // Kept for the read, whose outcome comes later from the event loop.
            dropDone_ = take();
            return static_cast<bool>(dropDone_);
        },
        [this](std::unique_ptr<PeerRead> read) { reading_ = std::move(read); },
        [this](const PeerData& data) { Finish(dropDone_, data); });
}

bool PeerReader::TakeDragEvent(QEvent& event, PeerReadDone done) {
    switch (event.type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto& drag = static_cast<QDropEvent&>(event);
        if (drag.mimeData()->hasColor() || drag.mimeData()->hasText() ||
            drag.mimeData()->hasUrls()) {
            drag.setDropAction(Qt::CopyAction);
            drag.accept();
        }
        return true;
    }
    case QEvent::Drop: {
        auto& drop = static_cast<QDropEvent&>(event);
        // Heard once the drop has been answered: a refused text brings a modal box.
        const PeerData data = PeerDataOf(drop.mimeData());
        drop.setDropAction(Qt::CopyAction);
        drop.accept();
        QTimer::singleShot(0, this, [this, done = std::move(done), data] { Finish(done, data); });
        return true;
    }
    default:
        return false;
    }
}

bool PeerReader::GiveUp() {
    if (!reading_)
        return false;
    reading_.reset();
    return true;
}

// A read's last act: what it heard is held here, since ending the read frees its own copy.
void PeerReader::Finish(PeerReadDone done, const PeerData& data) {
    const PeerData came = data;
    reading_.reset();
    if (done)
        done(came);
}
