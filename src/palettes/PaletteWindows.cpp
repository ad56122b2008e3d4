#include "PaletteWindows.h"

#include "ColorTransfer.h"
#include "PaletteWindow.h"
#include "Unit1.h"
#include "palette/Recovery.h"
#include "toolkit/controls/ErrorBox.h"
#include "toolkit/text/Latin1.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

// Asks before the main window closes where palettes are unsaved; closes them with it.
class MainClose : public QObject {
public:
    // Ends with the windows it asks about.
    MainClose(QWidget& top, PaletteWindows& windows) : QObject(&windows), windows_(windows) {
        top.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Close)
            return false;
        if (windows_.CloseAll())
            return false;
        event->ignore();
        return true;
    }

private:
    PaletteWindows& windows_;
};

// A window's frame where it is or would be: the window manager may not have framed a window
// just shown, whose frame is then taken to be as wide as the main window's; where that is not
// framed either (at the start), as wide as window managers' frames are, a title bar and thin
// borders, rather than none.
QRect FrameOf(const QWidget& window, const QWidget& top) {
    if (window.frameGeometry() != window.geometry())
        return window.frameGeometry();
    const QRect inner = top.geometry(), outer = top.frameGeometry();
    if (inner == outer)
        return window.geometry().adjusted(-4, -32, 4, 4);
    return window.geometry().adjusted(outer.left() - inner.left(), outer.top() - inner.top(),
                                      outer.right() - inner.right(),
                                      outer.bottom() - inner.bottom());
}

// Puts the window's frame at `at`. A window not framed yet is placed by its own corner, to which
// the window manager adds its frame: it goes as far in as the frame will reach.
void MoveFrame(QWidget& window, QPoint at, const QWidget& top) {
    if (window.frameGeometry() == window.geometry())
        at += window.geometry().topLeft() - FrameOf(window, top).topLeft();
    window.move(at);
}

// Beside the main window: on its right where the screen has room, else on its left, else as
// near its right as the screen allows; where the frame of that size goes (a window's position
// is its frame's).
QPoint BesideMain(QSize frame, const QWidget& top) {
    const QRect main = FrameOf(top, top);
    const int gap = 12;
    QPoint at = main.topRight() + QPoint(gap, 0);
    if (const QScreen* screen = top.screen()) {
        const QRect room = screen->availableGeometry();
        const int width = frame.width();
        const int height = frame.height();
        if (at.x() + width > room.right() + 1 && main.left() - gap - width >= room.left())
            at.setX(main.left() - gap - width);
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - width)));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - height)));
    }
    return at;
}

// New windows, in turn: beside the main window where that covers no window already there,
// else where it covers neither the main window nor any palette window (right of one of them,
// or below), within the work area; where there is no such room, where it hides least of the
// others' title bars. `others` are the palette windows open before them.
void Place(const std::vector<QWidget*>& windows, const std::vector<QWidget*>& others,
           const QWidget& top) {
    std::vector<QRect> placed{FrameOf(top, top)};
    for (const QWidget* other : others)
        if (other->isVisible())
            placed.push_back(FrameOf(*other, top));
    const QScreen* screen = top.screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    const int gap = 12;
    const int title = std::max(32, top.geometry().top() - top.frameGeometry().top());
    const auto open = [&](const QRect& frame) {
        return (room.isNull() || room.contains(frame)) &&
               std::none_of(placed.begin(), placed.end(),
                            [&](const QRect& other) { return other.intersects(frame); });
    };
    for (QWidget* window : windows) {
        const QSize size = FrameOf(*window, top).size();
        std::optional<QPoint> spot;
        if (const QPoint beside = BesideMain(size, top); open(QRect(beside, size)) || room.isNull())
            spot = beside;
        // The newest first: windows opened together run along the screen, then down it.
        for (auto it = placed.rbegin(); it != placed.rend() && !spot; ++it)
            for (const QPoint corner : {QPoint(it->right() + 1 + gap, it->top()),
                                        QPoint(it->left(), it->bottom() + 1 + gap)})
                if (open(QRect(corner, size))) {
                    spot = corner;
                    break;
                }
        if (!spot) {
            // No room left: the place that hides least of the title bars, then least of the
            // windows, scanned from the work area's top left.
            const auto covered = [&](const QRect& frame) {
                std::int64_t titles = 0, windows = 0;
                for (const QRect& other : placed) {
                    const QRect bar(other.topLeft(), QSize(other.width(), title));
                    const QRect a = bar.intersected(frame), b = other.intersected(frame);
                    titles += static_cast<std::int64_t>(a.width()) * a.height();
                    windows += static_cast<std::int64_t>(b.width()) * b.height();
                }
                return titles * 1000000 + windows;
            };
            std::int64_t least = -1;
            const int right = std::max(room.left(), room.right() + 1 - size.width());
            const int bottom = std::max(room.top(), room.bottom() + 1 - size.height());
            for (int y = room.top(); y <= bottom; y += 8)
                for (int x = room.left(); x <= right; x += 8)
                    if (const std::int64_t score = covered(QRect(QPoint(x, y), size));
                        least < 0 || score < least) {
                        least = score;
                        spot = QPoint(x, y);
                    }
        }
        MoveFrame(*window, *spot, top);
        placed.emplace_back(*spot, size);
    }
}

} // namespace

PaletteWindows::PaletteWindows(ColorPort& port) : port_(port) {}

PaletteWindows::~PaletteWindows() {
    // Before the main window they listen to.
    for (PaletteWindow* window : std::vector<PaletteWindow*>(windows_))
        delete window;
}

void PaletteWindows::Attach(TForm1& form, QWidget& top) {
    new MainClose(top, *this);
    top_ = &top;
    form.Transfer().SetFilesDropped(
        [this](const std::vector<std::string>& files) { OpenDropped(files); });
#if QT_CONFIG(sessionmanager)
    // The session ending (a logout) asks as a close does; where it may not ask, the recovery
    // files keep the work.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        const bool unsaved = std::any_of(windows_.begin(), windows_.end(),
                                         [](const PaletteWindow* w) { return w->Modified(); });
        if (!unsaved || !manager.allowsInteraction())
            return;
        const bool closed = CloseAll();
        manager.release();
        if (!closed)
            manager.cancel();
    });
#endif
    form.AddCommand(QStringLiteral("Palette window"), QKeySequence(Qt::CTRL | Qt::Key_L),
                    [this, &top] {
                        if (!windows_.empty()) {
                            PaletteWindow* last = windows_.back();
                            last->show();
                            last->raise();
                            last->activateWindow();
                            return;
                        }
                        PlaceNew({OpenNew()}, top);
                    });
}

QStringList PaletteWindows::OpenBeside(QWidget& top, const std::vector<std::string>& files) {
    QStringList problems;
    const std::size_t before = windows_.size();
    for (const std::string& path : files)
        if (const QString problem = OpenFile(path); !problem.isEmpty())
            problems << problem;
    PlaceNew({windows_.begin() + static_cast<std::ptrdiff_t>(before), windows_.end()}, top);
    return problems;
}

void PaletteWindows::OfferRecovery(QWidget& top) {
    std::vector<LeftRecovery> left = ClaimLeftRecoveries(RecoveryFolder());
    if (left.empty())
        return;
    QStringList names;
    for (const LeftRecovery& one : left) {
        if (!one.read.document) {
            names << QStringLiteral("'%1', which cannot be read: it %2")
                         .arg(QFile::decodeName(QByteArray::fromStdString(one.file.Path())),
                              Latin1(one.read.error));
            continue;
        }
        const std::string& path = one.read.document->Path();
        names << (path.empty() ? QStringLiteral("an untitled palette")
                               : QStringLiteral("'%1'").arg(
                                     QFile::decodeName(QByteArray::fromStdString(path))));
    }
    QMessageBox box(
        QMessageBox::Warning, QStringLiteral("Unsaved palettes - Korvena"),
        QStringLiteral("Korvena ended without saving %1 %2:\n\n%3\n\nOpen %4 to "
                       "save %5, discard %5, or keep %5 for the next start?")
            .arg(left.size() == 1 ? QStringLiteral("this") : QStringLiteral("these"),
                 left.size() == 1 ? QStringLiteral("palette") : QStringLiteral("palettes"),
                 names.join(QLatin1Char('\n')),
                 left.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"),
                 left.size() == 1 ? QStringLiteral("it") : QStringLiteral("them")),
        QMessageBox::NoButton, &top);
    QPushButton* open = box.addButton(QStringLiteral("&Open"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("&Discard"), QMessageBox::DestructiveRole);
    QPushButton* later = box.addButton(QStringLiteral("&Later"), QMessageBox::RejectRole);
    box.setDefaultButton(open);
    box.setEscapeButton(later);
    box.exec();
    if (box.clickedButton() == discard) {
        for (LeftRecovery& one : left)
            one.file.Remove();
        return;
    }
    if (box.clickedButton() != open)
        return;
    // What cannot be read stays for a later start, and for whoever wants to look at it.
    std::vector<QWidget*> opened;
    for (LeftRecovery& one : left) {
        if (!one.read.document)
            continue;
        auto* window = new PaletteWindow(*this, port_, std::move(*one.read.document));
        window->KeepRecoveryIn(std::move(one.file));
        window->show();
        opened.push_back(window);
    }
    PlaceNew(opened, top);
}

void PaletteWindows::PlaceNew(const std::vector<QWidget*>& fresh, const QWidget& top) {
    std::vector<QWidget*> others;
    for (PaletteWindow* window : windows_)
        if (std::find(fresh.begin(), fresh.end(), window) == fresh.end())
            others.push_back(window);
    Place(fresh, others, top);
}

PaletteWindow* PaletteWindows::OpenNew() {
    auto* window = new PaletteWindow(*this, port_);
    window->show();
    return window;
}

PaletteWindow* PaletteWindows::OpenDocument(PaletteDocument document) {
    auto* window = new PaletteWindow(*this, port_, std::move(document));
    window->show();
    return window;
}

void PaletteWindows::OpenDropped(const std::vector<std::string>& files) {
    QStringList problems;
    if (top_) {
        problems = OpenBeside(*top_, files);
    } else {
        for (const std::string& path : files)
            if (const QString problem = OpenFile(path); !problem.isEmpty())
                problems << problem;
    }
    // After the drop has been answered, as every box a drop brings.
    if (!problems.isEmpty())
        QTimer::singleShot(0, this, [problems] { ShowErrorBox(problems.join(QLatin1Char('\n'))); });
}

QString PaletteWindows::OpenFile(const QString& path) {
    return OpenFile(QFile::encodeName(path).toStdString());
}

QString PaletteWindows::OpenFile(const std::string& localPath) {
    auto* window = new PaletteWindow(*this, port_);
    const QString problem = window->Load(localPath);
    if (!problem.isEmpty()) {
        window->close();
        return problem;
    }
    window->show();
    return {};
}

bool PaletteWindows::CloseAll() {
    for (PaletteWindow* window : std::vector<PaletteWindow*>(windows_))
        if (!window->MayClose())
            return false;
    for (PaletteWindow* window : std::vector<PaletteWindow*>(windows_)) {
        // Asked already: closes without asking again.
        window->Document().Abandon();
        window->close();
    }
    return true;
}

void PaletteWindows::TakeLink(PaletteWindow& window) {
    if (linked_ && linked_ != &window)
        linked_->Unlink();
    linked_ = &window;
}

void PaletteWindows::DropLink(PaletteWindow& window) {
    if (linked_ == &window)
        linked_ = nullptr;
}

void PaletteWindows::Add(PaletteWindow& window) {
    windows_.push_back(&window);
}

void PaletteWindows::Remove(PaletteWindow& window) {
    DropLink(window);
    std::erase(windows_, &window);
}
