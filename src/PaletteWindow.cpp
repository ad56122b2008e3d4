/*
 * Shows a palette's slots in a window of its own, edits them with undo, and reads and writes
 * palette files. Slot changes go through Edit into history_, and Refresh then brings the grid, the
 * menus and the caption in line with it. One slot among all the windows can be linked to the main
 * window: its color goes out through port_.SetColor and comes back through HearMainColor, and both
 * directions compare first so that no echo runs between them. TakePalette replaces the whole
 * content, while a save leaves the history in place and marks it saved.
 */
#include "PaletteWindow.h"

#include "ColorTransfer.h"
#include "Unit1.h"
#include "colormodel/PaletteText.h"
#include "colormodel/TextForms.h"
#include "platform/CurrentWindowSystem.h"
#include "toolkit/accessibility/Announcer.h"
#include "toolkit/controls/ErrorBox.h"
#include "toolkit/controls/SlotGrid.h"
#include "toolkit/files/PaletteIo.h"
#include "toolkit/text/Latin1.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>

#include <algorithm>

namespace {

constexpr std::size_t kReadLimit = 4 * 1024 * 1024;

// The constructor appends a window and the destructor erases it, so back() is the newest one
// alive. Code that closes windows or runs dialogs in a loop over this list should loop over a
// copy.
std::vector<PaletteWindow*>& Windows() {
    static std::vector<PaletteWindow*> windows;
    return windows;
}

// The one window whose slot the main window edits, if any.
PaletteWindow* linkedWindow = nullptr;

// Which stroke of input is under way: a key pressed (its repeats while it is held are the same
// stroke), a button pressed (with whatever a drag or a held button does until the next press), a
// wheel turned. The colors the main window keeps in one stroke fold into one undo step.
class InputStroke : public QObject {
public:
    // Needs qApp, so the first call must come after the application object exists. The one
    // instance is never deleted.
    static InputStroke& Get() {
        static InputStroke* stroke = [] {
            auto* s = new InputStroke;
            qApp->installEventFilter(s);
            return s;
        }();
        return *stroke;
    }
    unsigned Id() const { return id_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            // A repeat keeps the current id, so holding an arrow key on a level makes one undo
            // step.
            if (static_cast<QKeyEvent*>(event)->isAutoRepeat())
                break;
            [[fallthrough]];
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel: {
            // One event reaches the filter once for each object it passes on its way, with
            // the same moment each time; a stroke is counted at its first.
            const quint64 time = static_cast<QInputEvent*>(event)->timestamp();
            // A key press stamped 5000 raises the id at the first object and leaves it alone at
            // the next, where time and type are the same. An event without a timestamp (0) counts
            // each time, as it cannot be told from another.
            if (time == 0 || time != lastTime_ || event->type() != lastType_)
                ++id_;
            lastTime_ = time;
            lastType_ = event->type();
            break;
        }
        default:
            break;
        }
        // Only counts; the events go on untouched.
        return false;
    }

private:
    unsigned id_ = 0;
    quint64 lastTime_ = 0;
    QEvent::Type lastType_ = QEvent::None;
};

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString Quoted(const QString& name) {
    return QStringLiteral("'%1'").arg(name);
}

QString FormatTitle(PaletteFormat format) {
    switch (format) {
    case PaletteFormat::Jasc:
        return QStringLiteral("JASC-PAL");
    case PaletteFormat::Gimp:
        return QStringLiteral("GIMP palette");
    case PaletteFormat::Raw:
        return QStringLiteral("raw 15-bit words");
    case PaletteFormat::Act:
        return QStringLiteral("color table");
    case PaletteFormat::Riff:
        return QStringLiteral("RIFF palette");
    }
    return {};
}

// Changes are numbered from the first color of the pasted text; adding the slot the paste began at
// gives the palette's numbers. A change at 2 in a paste at slot 16 is reported for slot 18.
std::vector<PaletteChange> Shifted(std::vector<PaletteChange> changes, std::size_t by) {
    for (PaletteChange& change : changes)
        change.slot += by;
    return changes;
}

// Asks before the main window closes where palettes are unsaved; closes them with it.
class MainClose : public QObject {
public:
    // The main window is the parent and deletes this object.
    explicit MainClose(QWidget& top) : QObject(&top) { top.installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Close)
            return false;
        if (PaletteWindow::CloseAll())
            return false;
        // The close is refused and the event stops here, so the main window does not see it.
        event->ignore();
        return true;
    }
};

// Beside the main window: on its right where the screen has room, else on its left, else as
// near its right as the screen allows.
void PlaceBeside(QWidget& window, const QWidget& top) {
    const QRect main = top.frameGeometry();
    const int gap = 12;
    QPoint at = main.topRight() + QPoint(gap, 0);
    if (const QScreen* screen = top.screen()) {
        const QRect room = screen->availableGeometry();
        const int width = window.frameGeometry().width();
        const int height = window.frameGeometry().height();
        // QRect::right() is the last column inside, hence the + 1. Take a screen of columns 0 to
        // 799, a main window from 100 to 499 and a palette 300 wide: the right side would begin at
        // 511 and end past the screen, and the left side at -212, so 511 stays for now and the
        // clamp below brings it to 500.
        if (at.x() + width > room.right() + 1 && main.left() - gap - width >= room.left())
            at.setX(main.left() - gap - width);
        // The inner max keeps the clamp's bounds in order when the window is larger than the
        // screen; it then sits at the left edge, and likewise at the top.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - width)));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - height)));
    }
    window.move(at);
}

} // namespace

// Hooks the palettes to the main window: the question before it closes, the menu command, and the
// files given at the start. Files that fail do not stop the others; their messages are returned to
// the caller and not shown here.
QStringList PaletteWindow::Attach(TForm1& form, QWidget& top, const QStringList& files) {
    new MainClose(top);
    form.Transfer().AddCommand(QStringLiteral("Palette window"), QKeySequence(Qt::CTRL | Qt::Key_L),
                               [&form, &top] {
                                   // The command brings back the newest window if there is one,
                                   // and makes a new one only when none is open.
                                   if (!Windows().empty()) {
                                       PaletteWindow* last = Windows().back();
                                       last->show();
                                       last->raise();
                                       last->activateWindow();
                                       return;
                                   }
                                   PaletteWindow* window = OpenNew(form);
                                   PlaceBeside(*window, top);
                               });
    QStringList problems;
    for (const QString& path : files) {
        const QString problem = OpenFile(form, path);
        // A file with several palettes opens several windows with the same path, so the list is
        // searched and each of them is placed.
        if (!problem.isEmpty())
            problems << problem;
        else
            for (PaletteWindow* window : Windows())
                if (window->Path() == path)
                    PlaceBeside(*window, top);
    }
    return problems;
}

PaletteWindow::PaletteWindow(ColorPort& port)
    : port_(port), grid_(new SlotGrid(this)), info_(new QLabel(this)) {
    // The windows have no parent; closing one is what deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("PaletteWindow"));
    Windows().push_back(this);
    // Installs the stroke counter now, so that it has seen the input that leads to the first
    // linked edit.
    InputStroke::Get();
    hex_ = port_.HexShown();
    setCentralWidget(grid_);
    // Room for a slot's index, word and levels however narrow its slots (rows of 4) leave it.
    info_->setMinimumWidth(info_->fontMetrics().horizontalAdvance(
        QStringLiteral("Slot 255 (row 63, index 3): 32767, levels 31, 31, 31")));
    statusBar()->addWidget(info_, 1);
    statusBar()->setSizeGripEnabled(true);
    announcer_ = new Announcer(*statusBar());
    info_->setAccessibleName(QStringLiteral("Slot"));
    grid_->SetDescriber([this](int slot) { return Describe(slot); });
    grid_->SetWords(Slots().words);
    // Ends in a Refresh, which uses the grid, the info label and hex_, so these have to be set up
    // before it.
    BuildMenus();

    connect(grid_, &SlotGrid::Activated, this, &PaletteWindow::Link);
    connect(grid_, &SlotGrid::Released, this, [this] {
        // First, a paste still waiting on another program is given up; the slots stay.
        if (reading_) {
            reading_.reset();
            Say(QStringLiteral("Paste given up"));
            return;
        }
        // The grid reports a release whether or not a slot is linked, so only a real link is
        // undone and announced.
        if (LinkedSlot() >= 0) {
            Unlink();
            Say(QStringLiteral("Unlinked: the main window changes no slot"));
        }
    });
    connect(grid_, &SlotGrid::CurrentChanged, this, [this] { UpdateInfo(); });
    connect(grid_, &SlotGrid::HoverChanged, this, [this] { UpdateInfo(); });
    connect(grid_, &SlotGrid::MoveRequested, this, &PaletteWindow::Move);
    connect(grid_, &SlotGrid::Dropped, this, [this](int slot, const QMimeData& data) {
        PeerData dropped = PeerDataOf(&data);
        // Slots from another palette window: all of them, as their text has them, not only the
        // first one's color.
        if (data.hasFormat(QString::fromLatin1(SlotGrid::kSlotsMime)) && data.hasText()) {
            dropped.outcome = PeerData::Outcome::Text;
            dropped.text = data.text();
        }
        TakeDrop(slot, dropped);
    });
    // The callback holds `this`, so the number is kept for the destructor to end the listening.
    listener_ = port_.Listen([this](Levels color, bool hex) { HearMainColor(color, hex); });

    // A build that writes the file does so in several steps; it is read once they settle.
    diskSettle_.setSingleShot(true);
    diskSettle_.setInterval(200);
    // Each change starts the 200 ms anew: writes at 0, 50 and 100 ms lead to one reading at about
    // 300 ms.
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { diskSettle_.start(); });
    connect(&diskSettle_, &QTimer::timeout, this, &PaletteWindow::DiskChanged);

    // palette_ starts with the same slots as the history, which from here on holds the edited
    // state; a save puts the two together again.
    palette_.words = Slots().words;
    palette_.names = Slots().names;
    UpdateCaption();
    UpdateInfo();
}

void PaletteWindow::showEvent(QShowEvent* event) {
    // The first time, as large as its slots ask, as far as the screen it opens on has room.
    if (!sized_) {
        // Later shows keep the size the user gave the window, and the drop watch is set up just
        // once.
        sized_ = true;
        FitToSlots();
        drops_ = CurrentWindowSystem().TakeDrops(
            *this,
            [this] {
                // The slot is noted when the drop is asked about, because the data may arrive
                // later, when the pointer has moved on.
                dropSlot_ = grid_->DropSlot();
                return dropSlot_ >= 0;
            },
            [this](std::unique_ptr<PeerRead> read) { dropReading_ = std::move(read); },
            [this](const PeerData& data) {
                const PeerData came = data;
                // Ends the read before the drop is handled, since that may open a box; the copy
                // above keeps the data past it.
                dropReading_.reset();
                TakeDrop(dropSlot_, came);
            });
    }
    QMainWindow::showEvent(event);
}

// As large as its slots ask, as far as its screen has room: when it first shows, and when the
// slots are laid out anew.
void PaletteWindow::FitToSlots() {
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown)
        return;
    // At most nine tenths of the free area: 1920 by 1040 allows 1728 by 936.
    const QSize room = shown->availableGeometry().size() * 9 / 10;
    // Makes the layout compute again, so that sizeHint reflects a new number of columns and not
    // the former one.
    if (QLayout* own = layout())
        own->activate();
    QSize wanted = sizeHint();
    wanted.setWidth(std::max(wanted.width(), info_->minimumWidth() + 24));
    // The order matters: the minimum size is applied last and wins over the screen limit.
    resize(wanted.boundedTo(room).expandedTo(minimumSizeHint()));
}

// Takes out every pointer to this window held elsewhere: the port's callback, the link and the
// list. One left behind would be used after the window is gone.
PaletteWindow::~PaletteWindow() {
    port_.Unlisten(listener_);
    if (linkedWindow == this)
        linkedWindow = nullptr;
    std::erase(Windows(), this);
}

// This is the live list, which changes as windows open and close.
const std::vector<PaletteWindow*>& PaletteWindow::All() {
    return Windows();
}

PaletteWindow* PaletteWindow::OpenNew(ColorPort& port) {
    auto* window = new PaletteWindow(port);
    window->show();
    return window;
}

// Loads before showing, so a file that cannot be read never flashes up a window. Returns the
// problem, or an empty string.
QString PaletteWindow::OpenFile(ColorPort& port, const QString& path) {
    auto* window = new PaletteWindow(port);
    const QString problem = window->Load(path);
    if (!problem.isEmpty()) {
        // The window was never shown, but closing it still deletes it.
        window->close();
        return problem;
    }
    window->show();
    return {};
}

// Works in two passes, so that a Cancel at any window leaves all of them open. Files saved in the
// first pass stay saved even then.
bool PaletteWindow::CloseAll() {
    for (PaletteWindow* window : std::vector<PaletteWindow*>(Windows()))
        if (!window->MayClose())
            return false;
    for (PaletteWindow* window : std::vector<PaletteWindow*>(Windows())) {
        // Asked already: closes without asking again.
        window->history_.MarkSaved();
        // Modified() looks at both the history and this flag, so both are cleared to keep
        // closeEvent from asking.
        window->wideningChanged_ = false;
        window->close();
    }
    return true;
}

// Looks a command up by the name given in BuildMenus, comparing the characters and not the
// pointers. Refresh depends on the names "undo" and "redo"; an unknown name gives null.
QAction* PaletteWindow::Command(const char* name) const {
    for (const auto& [n, action] : commands_)
        if (qstrcmp(n, name) == 0)
            return action;
    return nullptr;
}

// Makes the menus and records their actions by name in commands_. It ends in Refresh, which sets
// the texts and states that depend on the palette.
void PaletteWindow::BuildMenus() {
    const auto add = [this](QMenu* menu, const char* name, const QString& text,
                            const QList<QKeySequence>& keys, auto run) {
        QAction* action = menu->addAction(text, this, run);
        action->setShortcuts(keys);
        // The grid has the focus; the window's keys work from anywhere in it.
        action->setShortcutContext(Qt::WindowShortcut);
        commands_.emplace_back(name, action);
        return action;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    // Moved by 30 pixels each way so that the new window does not cover this one exactly.
    add(file, "new", QStringLiteral("&New palette window"), {QKeySequence::New},
        [this] { OpenNew(port_)->move(pos() + QPoint(30, 30)); });
    add(file, "open", QStringLiteral("&Open..."), {QKeySequence::Open}, [this] { OpenAnother(); });
    add(file, "save", QStringLiteral("&Save"), {QKeySequence::Save}, [this] { Save(); });
    add(file, "saveAs", QStringLiteral("Save &as..."),
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, [this] { SaveAs(); });
    QMenu* widen = file->addMenu(QStringLiteral("&Widening when saving"));
    auto* widenings = new QActionGroup(this);
    const std::pair<Widening, QString> kinds[] = {
        {Widening::Scaled, QStringLiteral("level * 255 / 31 (white is 255)")},
        {Widening::Times8, QStringLiteral("level * 8 (white is 248)")},
        {Widening::Times8Top, QStringLiteral("level * 8 plus its top bits (white is 255)")},
    };
    for (const auto& [kind, text] : kinds) {
        // The item keeps its own copy of the kind, as the loop's variable is gone by the time it
        // is chosen.
        QAction* action = widen->addAction(text, this, [this, w = kind] { SetWidening(w); });
        action->setCheckable(true);
        // Refresh compares this number with the palette's widening to find the item to check.
        action->setData(static_cast<int>(kind));
        widenings->addAction(action);
        widenings_.push_back(action);
        commands_.emplace_back(kind == Widening::Scaled   ? "widenScaled"
                               : kind == Widening::Times8 ? "widenTimes8"
                                                          : "widenTop",
                               action);
    }
    file->addSeparator();
    add(file, "close", QStringLiteral("&Close"), {QKeySequence::Close}, [this] { close(); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    add(edit, "undo", QStringLiteral("&Undo"), {QKeySequence::Undo}, [this] {
        // Read before the step is taken back, because afterwards the label names the step before
        // it.
        const QString label = Latin1(history_.UndoLabel());
        if (history_.Undo()) {
            Refresh();
            Say(QStringLiteral("Undone: ") + label);
        }
    });
    add(edit, "redo", QStringLiteral("&Redo"),
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
        [this] {
            const QString label = Latin1(history_.RedoLabel());
            if (history_.Redo()) {
                Refresh();
                Say(QStringLiteral("Redone: ") + label);
            }
        });
    edit->addSeparator();
    add(edit, "cut", QStringLiteral("Cu&t"), {QKeySequence::Cut}, [this] { Cut(); });
    // -1 stands for plain words in the main window's number form; the forms of the submenu pass
    // their own number.
    add(edit, "copy", QStringLiteral("&Copy"), {QKeySequence::Copy}, [this] { CopyAs(-1); });
    QMenu* copyAs = edit->addMenu(QStringLiteral("Copy &as"));
    for (const ColorForm form : PaletteForms())
        copyAs->addAction(Latin1(std::string(Row(form).paletteLabel)), this,
                          [this, form] { CopyAs(static_cast<int>(form)); });
    add(edit, "paste", QStringLiteral("&Paste"), {QKeySequence::Paste}, [this] { Paste(); });
    add(edit, "delete", QStringLiteral("&Delete slots"), {QKeySequence::Delete},
        [this] { Delete(); });
    add(edit, "insert", QStringLiteral("&Insert the main window's color"),
        {QKeySequence(Qt::Key_Insert)}, [this] { InsertSlot(); });
    add(edit, "duplicate", QStringLiteral("D&uplicate"), {QKeySequence(Qt::CTRL | Qt::Key_D)},
        [this] { Duplicate(); });
    edit->addSeparator();
    add(edit, "selectAll", QStringLiteral("Select &all"), {QKeySequence::SelectAll},
        [this] { SelectAll(); });
    add(edit, "ramp", QStringLiteral("&Fill with a ramp"), {QKeySequence(Qt::CTRL | Qt::Key_R)},
        [this] { Ramp(); });
    add(edit, "count", QStringLiteral("&Number of slots..."), {QKeySequence(Qt::CTRL | Qt::Key_K)},
        [this] { SetCount(); });
    edit->addSeparator();
    add(edit, "unlink", QStringLiteral("Un&link from the main window"), {}, [this] { Unlink(); });

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    auto* rows = new QActionGroup(this);
    for (const int columns : {16, 4}) {
        QAction* action =
            add(view, columns == 16 ? "rows16" : "rows4",
                columns == 16 ? QStringLiteral("Rows of &16") : QStringLiteral("Rows of &4"), {},
                [this, columns] {
                    // The window is fitted again to the new shape, and the info line is written
                    // anew because a slot's row and index depend on the columns.
                    grid_->SetColumns(columns);
                    FitToSlots();
                    UpdateInfo();
                });
        action->setCheckable(true);
        action->setChecked(columns == 16);
        rows->addAction(action);
    }
    Refresh();
}

QString PaletteWindow::FileName() const {
    if (path_.isEmpty())
        return QStringLiteral("Untitled palette");
    QString name = QFileInfo(path_).fileName();
    // Only windows that share a file show the palette's title, so that their captions can be told
    // apart.
    if (!palette_.title.empty() && half_)
        name += QStringLiteral(" (%1)").arg(Latin1(palette_.title));
    return name;
}

void PaletteWindow::UpdateCaption() {
    // Qt replaces [*] with the modified mark, or with nothing, according to setWindowModified.
    const QString title = FileName() + QStringLiteral("[*] - Korvena palette");
    if (title != windowTitle())
        setWindowTitle(title);
    if (Modified() != isWindowModified())
        setWindowModified(Modified());
}

// The widening is no step of the history, so undo does not touch it and it needs a flag of its
// own.
bool PaletteWindow::Modified() const {
    return history_.Modified() || wideningChanged_;
}

// The grid's linked slot counts only while this window holds the link; -1 otherwise.
int PaletteWindow::LinkedSlot() const {
    return linkedWindow == this ? grid_->Linked() : -1;
}

// Serves both the info line and the grid's describer. A slot outside the palette, such as -1 for
// none, gives an empty text. Row and index follow the view: slot 21 is row 1, index 5 in rows of
// 16, and row 5, index 1 in rows of 4.
QString PaletteWindow::Describe(int slot) const {
    const auto& words = Slots().words;
    if (slot < 0 || static_cast<std::size_t>(slot) >= words.size())
        return {};
    const int word = words[static_cast<std::size_t>(slot)];
    const Levels l = SplitWord(word);
    const int columns = grid_->Columns();
    QString text = QStringLiteral("Slot %1 (row %2, index %3): %4, levels %5, %6, %7")
                       .arg(slot)
                       .arg(slot / columns)
                       .arg(slot % columns)
                       .arg(Latin1(WordText(word, hex_)), Latin1(LevelText(l.red, hex_)),
                            Latin1(LevelText(l.green, hex_)), Latin1(LevelText(l.blue, hex_)));
    // Counted in sixteens whatever the view shows: 0, 16, 32 and so on, also in rows of 4.
    if (slot % 16 == 0)
        text += QStringLiteral(", transparent");
    if (slot == LinkedSlot())
        text += QStringLiteral(", linked");
    // Names one equal slot, an earlier one if there is one. With the words 7, 9, 7, slot 2 finds
    // slot 0; slot 0 finds itself first, so the search goes on behind it and finds slot 2.
    const auto same = std::find(words.begin(), words.end(), word);
    if (same - words.begin() != slot)
        text += QStringLiteral("; the same as slot %1").arg(same - words.begin());
    else if (std::find(same + 1, words.end(), word) != words.end())
        text += QStringLiteral("; the same as slot %1")
                    .arg(std::find(same + 1, words.end(), word) - words.begin());
    return text;
}

QString PaletteWindow::Info() const {
    return info_->text();
}

void PaletteWindow::UpdateInfo() {
    // The slot under the pointer goes before the current one, which shows again when the pointer
    // leaves.
    const int slot = grid_->Hovered() >= 0 ? grid_->Hovered() : grid_->Current();
    const QString text = Describe(slot);
    if (text != info_->text())
        info_->setText(text);
}

void PaletteWindow::Say(const QString& text) {
    announcer_->Say(text);
}

// Brings all that is shown in line with the history. It has to run after each change of the slots,
// and it may be called when nothing has changed.
void PaletteWindow::Refresh() {
    // Comes first, because the grid may have no linked slot once the words are replaced; the test
    // below then drops the link.
    grid_->SetWords(Slots().words);
    if (linkedWindow == this && grid_->Linked() < 0)
        linkedWindow = nullptr;
    // The linked slot changed here (an undo, a paste): the main window shows what it holds now.
    const int linked = LinkedSlot();
    if (linked >= 0) {
        const Levels held = SplitWord(Slots().words[static_cast<std::size_t>(linked)]);
        // This comparison ends the round trip. After an edit from the main window the colors are
        // equal and nothing is sent. After an undo they differ, the color is sent, and
        // HearMainColor finds the slot already holding that word.
        if (!(held == port_.Color()))
            port_.SetColor(held, ColorPort::Hex::Keep);
    }
    // Set only when they change: a held key makes hundreds of edits of one step.
    const auto name = [](QAction* action, bool enabled, const QString& text) {
        if (action->isEnabled() != enabled)
            action->setEnabled(enabled);
        if (action->text() != text)
            action->setText(text);
    };
    if (QAction* undo = Command("undo")) {
        name(undo, history_.CanUndo(),
             history_.CanUndo() ? QStringLiteral("&Undo ") + Latin1(history_.UndoLabel())
                                : QStringLiteral("&Undo"));
        name(Command("redo"), history_.CanRedo(),
             history_.CanRedo() ? QStringLiteral("&Redo ") + Latin1(history_.RedoLabel())
                                : QStringLiteral("&Redo"));
    }
    for (QAction* action : widenings_)
        if (action->data().toInt() == static_cast<int>(palette_.widening))
            action->setChecked(true);
    grid_->TellChanged(grid_->Current());
    UpdateCaption();
    UpdateInfo();
}

// The way for each slot change apart from undo, redo and loading a palette. `fold` is the key by
// which successive changes can join into one undo step.
void PaletteWindow::Edit(PaletteSlots next, const QString& label, const std::string& fold) {
    history_.Apply(std::move(next), label.toStdString(), fold);
    Refresh();
}

QString PaletteWindow::SlotsName(SlotRange range) const {
    if (range.count() == 1)
        return QStringLiteral("slot %1").arg(range.first);
    return QStringLiteral("slots %1-%2").arg(range.first).arg(range.last);
}

void PaletteWindow::Link(int slot) {
    if (slot < 0 || slot >= grid_->Count())
        return;
    // The other window lets go first; there is at most one linked slot in the program.
    if (linkedWindow && linkedWindow != this)
        linkedWindow->Unlink();
    linkedWindow = this;
    // A color change after this starts an undo step of its own and does not join one made before
    // the link.
    history_.EndFold();
    // Has to come before SetColor. If slot 3 was linked and slot 5 is being linked, the port's
    // listeners would otherwise still find slot 3 linked and write slot 5's color into it.
    grid_->SetLinked(slot);
    port_.SetColor(SplitWord(Slots().words[static_cast<std::size_t>(slot)]), ColorPort::Hex::Keep);
    UpdateInfo();
    grid_->TellChanged(slot);
    Say(QStringLiteral("Slot %1 linked to the main window").arg(slot));
}

void PaletteWindow::Unlink() {
    // Also called on windows that hold no link, so another window's link is left alone.
    if (linkedWindow == this)
        linkedWindow = nullptr;
    grid_->SetLinked(-1);
    UpdateInfo();
}

// Takes the main window's color into the linked slot and follows its number form. hex_ is set
// first, because the refresh after an edit already writes its texts with it.
void PaletteWindow::HearMainColor(Levels color, bool hex) {
    const bool modeChanged = hex != hex_;
    hex_ = hex;
    const int slot = LinkedSlot();
    if (slot >= 0) {
        const auto word = static_cast<std::uint16_t>(ColorWord(color.red, color.green, color.blue));
        if (Slots().words[static_cast<std::size_t>(slot)] != word) {
            // The last argument is the fold key, made of slot and stroke: changes with "link 5 12"
            // belong to slot 5 in stroke 12. The next key press or click changes the number and so
            // begins a new step.
            Edit(palette_edit::SetWord(Slots(), static_cast<std::size_t>(slot), word),
                 QStringLiteral("Change slot %1").arg(slot),
                 "link " + std::to_string(slot) + " " + std::to_string(InputStroke::Get().Id()));
            // Edit has refreshed the info line, with the new number form too.
            return;
        }
    }
    if (modeChanged)
        UpdateInfo();
}

void PaletteWindow::closeEvent(QCloseEvent* event) {
    if (MayClose())
        event->accept();
    else
        event->ignore();
}

// True means that the window may go. With Save chosen it depends on the save: a cancelled dialog
// or a failed write keeps the window open with its changes.
bool PaletteWindow::MayClose() {
    if (!Modified())
        return true;
    QMessageBox box(
        QMessageBox::Warning, QStringLiteral("Korvena"),
        QStringLiteral("Save the changes to %1 before closing it?").arg(Quoted(FileName())),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Save);
    // With several palettes open, shows which one the question is about.
    raise();
    switch (box.exec()) {
    case QMessageBox::Save:
        return Save();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

// Replaces this window's palette with a file's. Returns the problem, or an empty string, which
// also covers the user choosing to keep the unsaved changes.
QString PaletteWindow::Load(const QString& path) {
    const QString name = Quoted(path);
    const FileBytes file = ReadWholeFile(LocalPath(path), kReadLimit);
    if (!file.error.empty())
        return name + QLatin1Char(' ') + Latin1(file.error) + QLatin1Char('.');
    PaletteRead read = ReadPalette(file.bytes, LocalPath(QFileInfo(path).fileName()));
    if (!read.error.empty())
        return name + QLatin1Char(' ') + Latin1(read.error) + QLatin1Char('.');
    // Asked only after the file has been read without error, so a bad file costs neither a
    // question nor the present palette.
    if (!MayClose())
        return {};
    TakePalette(std::move(read.palettes.front()), path, file.bytes);
    // A whole palette memory: this window takes its first half, one of its own the second.
    for (std::size_t i = 1; i < read.palettes.size(); ++i) {
        // Set after TakePalette, which clears it. It makes Save ask for a name, as writing one
        // half to the shared path would replace the whole file.
        half_ = true;
        auto* half = new PaletteWindow(port_);
        // Passed without the file's bytes, so this window neither watches the file nor compares
        // with it.
        half->TakePalette(std::move(read.palettes[i]), path, {});
        half->half_ = true;
        // TakePalette wrote the caption while half_ was still false, so the title in brackets is
        // added now.
        half->UpdateCaption();
        half->show();
    }
    UpdateCaption();
    if (!read.changes.empty()) {
        QMessageBox::information(
            this, QStringLiteral("Korvena"),
            QStringLiteral("%1 holds what a 15-bit palette cannot keep exactly: %2.")
                .arg(name, Latin1(DescribeChanges(read.changes))));
    }
    return {};
}

// Makes a palette just read the window's whole content, with a fresh history and the first slot
// selected. Unsaved changes are not asked about here; callers do that first.
void PaletteWindow::TakePalette(Palette palette, const QString& path,
                                const std::string& diskBytes) {
    // Has to happen while path_ still names the old file.
    if (!path_.isEmpty())
        watcher_.removePath(path_);
    // Without this, the Refresh below would send the new palette's color at the linked slot to the
    // main window.
    Unlink();
    palette_ = std::move(palette);
    path_ = path;
    half_ = false;
    diskBytes_ = diskBytes;
    wideningChanged_ = false;
    history_.Reset(PaletteSlots{palette_.words, palette_.names});
    // Empty bytes mean that the window does not stand for the whole file, so it is not watched.
    if (!path_.isEmpty() && !diskBytes.empty())
        watcher_.addPath(path_);
    grid_->Select(0);
    Refresh();
}

void PaletteWindow::SetWidening(Widening widening) {
    if (palette_.widening == widening)
        return;
    palette_.widening = widening;
    // Compared with what the file was read with: for a file read as Scaled, Times8 sets the flag
    // and going back to Scaled clears it. Without source bytes there is nothing to go back to, so
    // a change always counts.
    wideningChanged_ = widening != palette_.source.widening || palette_.source.bytes.empty();
    UpdateCaption();
}

bool PaletteWindow::Save() {
    // Without a name, or as one part of a file, there is no path to write to directly, so the
    // dialog asks for one.
    if (path_.isEmpty() || half_)
        return SaveAs();
    return SaveAs(path_);
}

// An empty path asks for one. Returns true only once the file has been written; a refusal or a
// failure before that leaves palette_, path_ and the history as they were.
bool PaletteWindow::SaveAs(QString path) {
    if (path.isEmpty()) {
        QFileDialog dialog(this, QStringLiteral("Save palette"),
                           path_.isEmpty() ? QString() : QFileInfo(path_).path());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setNameFilters({QStringLiteral("JASC-PAL (*.pal)"),
                               QStringLiteral("GIMP palette (*.gpl)"),
                               QStringLiteral("Raw 15-bit words (*.bin *.gbapal)"),
                               QStringLiteral("Color table (*.act)")});
        dialog.setDefaultSuffix(QStringLiteral("pal"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        path = dialog.selectedFiles().front();
    }
    const bool sameFile = path == path_ && !half_;
    // The work is done on a copy, so that stopping at any question changes nothing in the window.
    Palette out = palette_;
    out.words = Slots().words;
    out.names = Slots().names;
    if (!sameFile) {
        // A new name asks for its own format; what was read of another file is not its layout.
        if (const auto format = FormatForName(LocalPath(path)))
            out.format = *format;
        if (out.format != palette_.source.format || path != path_)
            out.source = Palette::Source{};
        // A part's title is dropped with the split; the file's base name takes its place below, so
        // hero.gpl becomes "hero".
        if (half_)
            out.title.clear();
        // A GIMP palette is listed by its name; the file's own serves where it had none.
        if (out.title.empty())
            out.title = QFileInfo(path).completeBaseName().toStdString();
    }
    const QString name = Quoted(QFileInfo(path).fileName());
    std::vector<PaletteChange> changes;
    const std::string bytes = WritePalette(out, &changes);
    // Asked before anything is written, with Cancel as the default answer.
    if (!changes.empty()) {
        const auto answer = QMessageBox::question(
            this, QStringLiteral("Korvena"),
            QStringLiteral("Saving %1 as %2 cannot keep everything: %3. Save it anyway?")
                .arg(name, FormatTitle(out.format), Latin1(DescribeChanges(changes))),
            QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer != QMessageBox::Save)
            return false;
    }
    // Another program changed the file since it was read: its changes would be lost.
    if (sameFile && !diskBytes_.empty()) {
        const FileBytes now = ReadWholeFile(LocalPath(path), kReadLimit);
        // A file that can no longer be read, for instance because it was deleted, holds no changes
        // to lose and brings no question.
        if (now.error.empty() && now.bytes != diskBytes_) {
            const auto answer = QMessageBox::question(
                this, QStringLiteral("Korvena"),
                QStringLiteral("%1 has changed on disk since it was read. Save over it?").arg(name),
                QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Cancel);
            if (answer != QMessageBox::Save)
                return false;
        }
    }
    // Stopped during the write, so that the window's own save is not reported as a change from
    // outside.
    watcher_.removePath(path_);
    if (const std::string why = SaveAtomically(LocalPath(path), bytes); !why.empty()) {
        // The old file is still the one this window stands for, so its watch is put back.
        if (!path_.isEmpty() && !diskBytes_.empty())
            watcher_.addPath(path_);
        ShowErrorBox(QStringLiteral("%1 was not saved: it %2.").arg(name, Latin1(why)));
        return false;
    }
    // What was written is now what the file holds, and the layout the next save keeps.
    PaletteRead back = ReadPalette(bytes, LocalPath(QFileInfo(path).fileName()));
    // Falls back on what was meant to be written if the bytes do not read back as a palette.
    Palette saved = back.palettes.empty() ? out : std::move(back.palettes.front());
    // Widening and names come from the window, because a format may not carry them and reading
    // back would then lose them.
    saved.widening = out.widening;
    saved.names = out.names;
    palette_ = std::move(saved);
    path_ = path;
    half_ = false;
    // What later checks compare with: a disk notice for these same bytes is ignored in
    // DiskChanged.
    diskBytes_ = bytes;
    wideningChanged_ = false;
    // The history is kept and not reset, so steps from before the save can still be undone.
    history_.MarkSaved();
    watcher_.addPath(path_);
    Refresh();
    Say(QStringLiteral("Saved %1").arg(name));
    return true;
}

void PaletteWindow::OpenAnother() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open palette"), path_.isEmpty() ? QString() : QFileInfo(path_).path(),
        QStringLiteral("Palettes (*.pal *.gpl *.act *.bin *.gbapal);;All files (*)"), nullptr,
        QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return;
    // An empty result also covers a refusal in Load, which needs no box.
    if (const QString problem = Load(path); !problem.isEmpty())
        ShowErrorBox(problem);
}

// Reads the file again after it changed on disk. A file that cannot be read, or holds no palette
// at the moment, leaves the window as it is until the next change.
void PaletteWindow::DiskChanged() {
    if (path_.isEmpty() || asking_)
        return;
    // A file replaced by a rename is watched anew.
    if (!watcher_.files().contains(path_) && QFileInfo::exists(path_))
        watcher_.addPath(path_);
    const FileBytes now = ReadWholeFile(LocalPath(path_), kReadLimit);
    // Equal bytes mean a notice without a real change, such as a touched file.
    if (!now.error.empty() || now.bytes == diskBytes_)
        return;
    PaletteRead read = ReadPalette(now.bytes, LocalPath(QFileInfo(path_).fileName()));
    if (!read.error.empty())
        return;
    if (Modified()) {
        // The box runs an event loop in which the timer can fire again; the flag keeps a second
        // question from opening over the first.
        asking_ = true;
        const auto answer = QMessageBox::question(
            this, QStringLiteral("Korvena"),
            QStringLiteral("%1 has changed on disk. Read it again and lose the changes made here?")
                .arg(Quoted(FileName())),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        asking_ = false;
        if (answer != QMessageBox::Yes) {
            // Asked once for this change; a later save asks before it writes over it.
            return;
        }
    }
    // Remembered because TakePalette selects slot 0. The link to the main window is not restored.
    const int current = grid_->Current();
    TakePalette(std::move(read.palettes.front()), path_, now.bytes);
    grid_->Select(current);
    Say(QStringLiteral("%1 read again: it changed on disk").arg(Quoted(FileName())));
}

void PaletteWindow::CopyAs(int form) {
    // Copies the selected slots, in the order they have in the palette.
    const std::vector<std::uint16_t> words = palette_edit::Words(Slots(), grid_->Selection());
    QString text;
    if (form < 0) {
        // The words in the main window's number form, one a line: what both windows paste.
        QStringList lines;
        for (const std::uint16_t word : words)
            lines << Latin1(WordText(word, hex_));
        text = lines.join(QLatin1Char('\n'));
    } else {
        text = Latin1(FormatPalette(static_cast<ColorForm>(form), words));
    }
    QGuiApplication::clipboard()->setText(text);
    Say(QStringLiteral("Copied %1").arg(SlotsName(grid_->Selection())));
}

void PaletteWindow::Cut() {
    CopyAs(-1);
    // Only the delete is a step of the history; undoing it leaves the clipboard as it is.
    Delete();
}

void PaletteWindow::Paste() {
    // Fixed when the paste is asked for, so that moving the selection while the owner is slow does
    // not move the target.
    const int at = grid_->Current() < 0 ? 0 : static_cast<int>(grid_->Selection().first);
    reading_ = ReadClipboardData([this, at](const PeerData& data) {
        const PeerData came = data;
        reading_.reset();
        if (came.outcome == PeerData::Outcome::Color) {
            // Dividing by 8 takes 0 to 255 down to 0 to 31: 255 gives 31 and 200 gives 25. The
            // color then goes on as a hex word through PasteText, so it has the same undo step and
            // messages as a text.
            const Levels l{came.color.red() / 8, came.color.green() / 8, came.color.blue() / 8};
            PasteText(Latin1(WordText(ColorWord(l.red, l.green, l.blue), true)), at,
                      QStringLiteral("The clipboard"));
        } else if (came.outcome == PeerData::Outcome::Text) {
            PasteText(came.text, at, QStringLiteral("The clipboard"));
        } else {
            ShowErrorBox(TransferProblem(came.outcome, true));
        }
    });
}

// Overwrites slots from `at` on with the colors found in the text. If none is found nothing
// changes; otherwise the paste is made first and whatever was lost or not understood is told
// afterwards.
void PaletteWindow::PasteText(const QString& text, int at, const QString& what) {
    const PaletteText read = ParsePaletteText(text.toStdString());
    if (read.words.empty()) {
        QString message = what + QStringLiteral(" holds no palette");
        // The first unread part is enough to show what was wrong with the text.
        if (!read.unread.empty())
            message += QStringLiteral(" (") + Latin1(read.unread.front()) + QLatin1Char(')');
        ShowErrorBox(message + QLatin1Char('.'));
        return;
    }
    std::size_t dropped = 0;
    PaletteSlots next =
        palette_edit::Overwrite(Slots(), static_cast<std::size_t>(at), read.words, &dropped);
    // The last slot is included in the range: 10 words at slot 250 leave 4 that do not fit, and
    // 250 + 10 - 4 - 1 = 255, so the range is 250 to 255.
    const SlotRange range{static_cast<std::size_t>(at),
                          static_cast<std::size_t>(at) + read.words.size() - dropped - 1};
    Edit(std::move(next), QStringLiteral("Paste into ") + SlotsName(range));
    grid_->Select(at, range);
    Say(QStringLiteral("Pasted %1 colors into %2").arg(range.count()).arg(SlotsName(range)));
    QStringList notes;
    if (dropped > 0)
        notes
            << QStringLiteral("%1 colors did not fit in 256 slots and were left out").arg(dropped);
    if (!read.unread.empty()) {
        QStringList parts;
        for (const std::string& part : read.unread)
            parts << Latin1(part);
        notes << QStringLiteral("not read: ") + parts.join(QStringLiteral("; "));
    }
    if (!read.changes.empty())
        notes << Latin1(DescribeChanges(Shifted(read.changes, static_cast<std::size_t>(at))));
    // One box for all the notes, shown after the edit, so Undo takes the paste back if the losses
    // matter.
    if (!notes.isEmpty())
        ShowErrorBox(QStringLiteral("Pasted into %1, but: %2.")
                         .arg(SlotsName(range), notes.join(QStringLiteral("; "))));
}

void PaletteWindow::Delete() {
    // Taken as a copy before the edit, since the grid's selection may change with the slots and
    // the messages need the old range.
    const SlotRange range = grid_->Selection();
    Edit(palette_edit::Remove(Slots(), range), QStringLiteral("Delete ") + SlotsName(range));
    grid_->Select(static_cast<int>(range.first));
    Say(QStringLiteral("Deleted %1; %2 slots").arg(SlotsName(range)).arg(grid_->Count()));
}

void PaletteWindow::InsertSlot() {
    const Levels color = port_.Color();
    const std::uint16_t word[] = {
        static_cast<std::uint16_t>(ColorWord(color.red, color.green, color.blue))};
    const auto at = static_cast<std::size_t>(grid_->Current());
    // Checked before the edit, so a full palette gets no undo step.
    if (Slots().size() >= kMaxPaletteSlots) {
        ShowErrorBox(QStringLiteral("The palette holds 256 slots, as many as a palette can."));
        return;
    }
    Edit(palette_edit::Insert(Slots(), at, word), QStringLiteral("Insert slot %1").arg(at));
    grid_->Select(static_cast<int>(at));
    Say(QStringLiteral("Inserted slot %1").arg(at));
}

void PaletteWindow::Duplicate() {
    const SlotRange range = grid_->Selection();
    SlotRange placed;
    // A copying move to the place right behind the range: slots 4-7 go to 8. `placed` receives
    // where the copy landed.
    PaletteSlots next = palette_edit::Move(Slots(), range, range.last + 1, true, &placed);
    // A copy that was made would have added slots, so an equal size means there was no room.
    if (next.size() == Slots().size()) {
        ShowErrorBox(QStringLiteral("The palette holds 256 slots, as many as a palette can."));
        return;
    }
    Edit(std::move(next), QStringLiteral("Duplicate ") + SlotsName(range));
    grid_->Select(static_cast<int>(placed.first), placed);
    Say(QStringLiteral("Duplicated %1 as %2").arg(SlotsName(range), SlotsName(placed)));
}

void PaletteWindow::Ramp() {
    const SlotRange range = grid_->Selection();
    // With fewer than three slots there is nothing between the first and the last to fill.
    if (range.count() < 3) {
        ShowErrorBox(QStringLiteral("Select three slots or more: the ramp runs between the "
                                    "first and the last."));
        return;
    }
    Edit(palette_edit::Ramp(Slots(), range), QStringLiteral("Ramp ") + SlotsName(range));
    Say(QStringLiteral("Filled %1 with a ramp").arg(SlotsName(range)));
}

void PaletteWindow::SetCount() {
    bool ok = false;
    const int count = QInputDialog::getInt(this, QStringLiteral("Number of slots"),
                                           QStringLiteral("Slots (1 to 256):"), grid_->Count(), 1,
                                           static_cast<int>(kMaxPaletteSlots), 1, &ok);
    // The same number again would only add an empty step to the history.
    if (!ok || count == grid_->Count())
        return;
    Edit(palette_edit::Resize(Slots(), static_cast<std::size_t>(count)),
         QStringLiteral("Set %1 slots").arg(count));
    Say(QStringLiteral("%1 slots").arg(count));
}

void PaletteWindow::SelectAll() {
    // The last slot becomes the current one and the range runs from 0 to it, both ends included: 0
    // to 255 in a full palette.
    grid_->Select(grid_->Count() - 1, SlotRange{0, static_cast<std::size_t>(grid_->Count() - 1)});
    Say(QStringLiteral("Selected all %1 slots").arg(grid_->Count()));
}

void PaletteWindow::TakeDrop(int slot, const PeerData& dropped) {
    // The data may come some time after the drop was accepted, and by then the slot may be gone.
    if (slot < 0 || slot >= grid_->Count())
        return;
    if (dropped.outcome == PeerData::Outcome::Color) {
        const QColor c = dropped.color;
        // The same division by 8 as in Paste, but a single color sets just this slot without going
        // through text.
        const auto word =
            static_cast<std::uint16_t>(ColorWord(c.red() / 8, c.green() / 8, c.blue() / 8));
        Edit(palette_edit::SetWord(Slots(), static_cast<std::size_t>(slot), word),
             QStringLiteral("Drop on slot %1").arg(slot));
        grid_->Select(slot);
        Say(QStringLiteral("Dropped on slot %1").arg(slot));
        return;
    }
    if (dropped.outcome == PeerData::Outcome::Text) {
        // Several colors fill the slots from the one dropped on, in the way a paste does.
        PasteText(dropped.text, slot, QStringLiteral("The dragged text"));
        return;
    }
    ShowErrorBox(TransferProblem(dropped.outcome, false));
}

void PaletteWindow::Move(SlotRange range, int to, bool copy) {
    SlotRange placed;
    PaletteSlots next =
        palette_edit::Move(Slots(), range, static_cast<std::size_t>(to), copy, &placed);
    // A range dropped back on its own place makes no undo step and no announcement.
    if (next == Slots())
        return;
    Edit(std::move(next),
         (copy ? QStringLiteral("Copy ") : QStringLiteral("Move ")) + SlotsName(range));
    // The selection follows the slots to where they landed, which need not be `to`, as `placed`
    // comes from the move itself.
    grid_->Select(static_cast<int>(placed.first), placed);
    Say(QStringLiteral("%1 %2 to %3")
            .arg(copy ? QStringLiteral("Copied") : QStringLiteral("Moved"), SlotsName(range),
                 SlotsName(placed)));
}
