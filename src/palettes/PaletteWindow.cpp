/*
 * Keeps one palette document, its slot grid, the status texts and the main window's color in step.
 * Edits go into the document, whose listener runs DocumentChanged to refresh what shows the slots.
 * Colors pass both ways through the port: HearMainColor writes a heard color into the linked slot,
 * Link and DocumentChanged send the slot's color out, and equality checks stop the echo. The owner
 * knows which window is linked, the grid which slot.
 */
#include "PaletteWindow.h"

#include "InputStroke.h"
#include "PaletteSettings.h"
#include "PaletteWindowOwner.h"
#include "SlotEditor.h"
#include "colormodel/TextForms.h"
#include "toolkit/accessibility/Announcer.h"
#include "toolkit/controls/PictureView.h"
#include "toolkit/controls/SlotGrid.h"
#include "toolkit/controls/StatusLine.h"
#include "toolkit/text/Latin1.h"
#include "toolkit/text/ShownName.h"
#include "transfer/PeerOutcome.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLayout>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>

#include <algorithm>
#include <utility>

PaletteWindow::PaletteWindow(PaletteWindowOwner& owner, ColorPort& port, PaletteDocument document)
    : owner_(owner), port_(port), document_(std::move(document)), grid_(new SlotGrid(this)),
      info_(new StatusLine(this)) {
    // An accepted close destroys the window, so the destructor is where its listeners and its
    // place with the owner are given back.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("PaletteWindow"));
    owner_.Add(*this);
    InputStroke::Get();
    // Read before any text is made, since Describe writes words and levels in this mode; later
    // changes of it arrive through HearMainColor.
    hex_ = port_.HexShown();
    setCentralWidget(grid_);
    setAcceptDrops(true);
    // Room for a slot's index, word and levels however narrow its slots (rows of 4) leave it.
    info_->setMinimumWidth(info_->fontMetrics().horizontalAdvance(
        QStringLiteral("Slot 255 (row 63, index 3): 32767, levels 31, 31, 31")));
    statusBar()->addWidget(info_, 1);
    comparison_ = new StatusLine(this);
    comparison_->setAccessibleName(QStringLiteral("Comparison"));
    comparison_->setMinimumWidth(comparison_->fontMetrics().horizontalAdvance(
        QStringLiteral("256 slots differ from a-long-name.pal, by up to 31 levels")));
    statusBar()->addPermanentWidget(comparison_);
    comparison_->hide();
    statusBar()->setSizeGripEnabled(true);
    announcer_ = new Announcer(*statusBar());
    info_->setAccessibleName(QStringLiteral("Slot"));
    grid_->SetDescriber([this](int slot) { return Describe(slot); });
    grid_->SetWords(Slots().words);
    BuildMenus();
    // Comes after the menus, because it ticks their rows and slot size actions by name; an action
    // not found is passed over silently.
    TakeRememberedView();
    BuildEditorBar();
    ConnectGrid();
    listener_ = port_.Listen([this](Levels color, bool hex) { HearMainColor(color, hex); });
    documentListener_ = document_.Listen([this] { DocumentChanged(); });

    // A build that writes the file does so in several steps; it is read once they settle.
    diskSettle_.setSingleShot(true);
    // Each signal starts the timer again, so the wait counts from the last one: signals at 0, 100
    // and 250 ms lead to one DiskChanged at 450 ms.
    diskSettle_.setInterval(200);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { diskSettle_.start(); });
    connect(&diskSettle_, &QTimer::timeout, this, &PaletteWindow::DiskChanged);
    // Written at most this long after the first change since the last write, however many
    // changes follow: a held key must not put it off.
    recoveryDue_.setSingleShot(true);
    recoveryDue_.setInterval(1500);
    connect(&recoveryDue_, &QTimer::timeout, this, &PaletteWindow::WriteRecovery);
    Watch();
    // The listener hears only later changes, so the first filling of caption, commands, status and
    // editor is run by hand, once all they use is made.
    DocumentChanged();
}

PaletteWindow::~PaletteWindow() {
    // Gone without a close that asked (the program ends because its window was destroyed): the
    // latest changes are kept too.
    if (Modified())
        WriteRecovery();
    else
        DropRecovery();
    document_.Unlisten(documentListener_);
    // A QPointer, null once the other window is destroyed, so a document that went with its window
    // is not called.
    if (compared_)
        compared_->Document().Unlisten(comparedListener_);
    port_.Unlisten(listener_);
    owner_.Remove(*this);
}

void PaletteWindow::ConnectGrid() {
    connect(grid_, &SlotGrid::Activated, this, &PaletteWindow::Link);
    // One release does one thing: while a paste is waiting the link stays, and only another
    // release ends it.
    connect(grid_, &SlotGrid::Released, this, [this] {
        // First, a paste still waiting on another program is given up; the slots stay.
        if (paste_.GiveUp()) {
            Say(QStringLiteral("Paste given up"));
            return;
        }
        if (LinkedSlot() >= 0) {
            Unlink();
            Say(QStringLiteral("Unlinked: the main window changes no slot"));
        }
    });
    connect(grid_, &SlotGrid::CurrentChanged, this, [this] {
        UpdateMarked();
        UpdateInfo();
        ShowCurrent();
    });
    // Unlike a change of the current slot, hovering leaves the editor alone: it goes on showing
    // the current slot while the status line follows the pointer.
    connect(grid_, &SlotGrid::HoverChanged, this, [this] {
        UpdateMarked();
        UpdateInfo();
    });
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
}

void PaletteWindow::showEvent(QShowEvent* event) {
    // The first time, as large as its slots ask, as far as the screen it opens on has room.
    if (!sized_) {
        sized_ = true;
        FitToSlots();
        drops_.WatchDrops(*this, [this]() -> PeerReadDone {
            const int slot = grid_->DropSlot();
            // The exchange stands first so that the flag is cleared at each drop; behind the || it
            // would be skipped whenever the grid itself has files, and stay set for the next drag.
            const bool files = std::exchange(fileDrag_, false) || grid_->DragHasFiles();
            if (slot < 0 && !files)
                return nullptr;
            // The slot is fixed at the drop and carried in the function, since the pointer may be
            // elsewhere when the data arrives. It is -1 for files dropped outside the slots.
            return [this, slot](const PeerData& data) { TakeDrop(slot, data); };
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
    // Nine tenths of the free area: 1920 x 1080 leaves at most 1728 x 972.
    const QSize room = shown->availableGeometry().size() * 9 / 10;
    // Without this the size hint could still be that of the layout before the slots changed.
    if (QLayout* own = layout())
        own->activate();
    QSize wanted = sizeHint();
    wanted.setWidth(std::max(wanted.width(), info_->minimumWidth() + 24));
    // The order decides who wins: the screen's bound is applied first, then the minimum size, so
    // on a very small screen the window exceeds the bound rather than its own minimum.
    resize(wanted.boundedTo(room).expandedTo(minimumSizeHint()));
    // DocumentChanged compares with this, so an edit that keeps the count of rows leaves the
    // user's window size alone.
    fittedRows_ = grid_->Rows();
}

void PaletteWindow::SetSlotSize(int side) {
    grid_->SetPreferredCell(side);
    for (const char* name : {"slotSmall", "slotMedium", "slotLarge"})
        if (QAction* action = Command(name); action && action->data().toInt() == side)
            action->setChecked(true);
    // Before the first show only the cell size is set; showEvent does the fitting then.
    if (sized_)
        FitToSlots();
}

void PaletteWindow::TakeRememberedView() {
    const palette_settings::View view = palette_settings::ReadView();
    grid_->SetColumns(view.columns);
    if (QAction* rows = Command(view.columns == 4 ? "rows4" : "rows16"))
        rows->setChecked(true);
    SetSlotSize(view.slotSize == palette_settings::SlotSize::Small   ? kSmallSlot
                : view.slotSize == palette_settings::SlotSize::Large ? kLargeSlot
                                                                     : kMediumSlot);
    SetScreenModel(view.model);
}

void PaletteWindow::TellSettings(const QString& problem) {
    if (problem.isEmpty())
        return;
    Say(problem);
    info_->SetText(problem);
    // With the key forgotten, the next UpdateInfo writes its text even for the same slot; an equal
    // key would leave the problem standing there.
    shownInfo_ = {};
}

// For showing: bytes that are no valid text do not survive the decoding, so whatever must reach
// the file itself goes by document_.Path().
QString PaletteWindow::Path() const {
    return QFile::decodeName(QByteArray::fromStdString(document_.Path()));
}

QString PaletteWindow::FileName() const {
    if (document_.Path().empty())
        return QStringLiteral("Untitled palette");
    const std::string& path = document_.Path();
    // For "/tmp/a.pal" the last slash is at 4 and the name starts at 5. Without a slash, npos + 1
    // wraps to 0 and the whole path is the name.
    QString name = ShownName(std::string_view(path).substr(path.rfind('/') + 1));
    if (!document_.Title().empty() && document_.Half())
        name += QStringLiteral(" (%1)").arg(Latin1(document_.Title()));
    return name;
}

void PaletteWindow::UpdateCaption() {
    const std::tuple<std::string, std::string, bool> made{document_.Path(), document_.Title(),
                                                          document_.Half()};
    if (shownCaption_ != made) {
        shownCaption_ = made;
        // Qt shows the "[*]" as a mark while the window is set modified and as nothing otherwise,
        // so the title need not be made anew when only that state changes.
        const QString title = FileName() + QStringLiteral("[*] - Korvena palette");
        if (title != windowTitle())
            setWindowTitle(title);
    }
    if (Modified() != isWindowModified())
        setWindowModified(Modified());
}

int PaletteWindow::LinkedSlot() const {
    // The grid's number counts only while the owner names this window as the linked one; otherwise
    // no slot here is linked, whatever the grid holds.
    return owner_.Linked() == this ? grid_->Linked() : -1;
}

QString PaletteWindow::Describe(int slot) const {
    const auto& words = Slots().words;
    if (slot < 0 || static_cast<std::size_t>(slot) >= words.size())
        return {};
    const int word = words[static_cast<std::size_t>(slot)];
    const Levels l = SplitWord(word);
    const int columns = grid_->Columns();
    // Row and index follow the columns shown: slot 37 is row 2, index 5 in rows of 16, but row 9,
    // index 1 in rows of 4.
    QString text = QStringLiteral("Slot %1 (row %2, index %3): %4, levels %5, %6, %7")
                       .arg(slot)
                       .arg(slot / columns)
                       .arg(slot % columns)
                       .arg(Latin1(WordText(word, hex_)), Latin1(LevelText(l.red, hex_)),
                            Latin1(LevelText(l.green, hex_)), Latin1(LevelText(l.blue, hex_)));
    // Goes by 16 slots even where the grid shows rows of 4: slot 4 starts a row there and is not
    // called transparent.
    if (slot % 16 == 0)
        text += QStringLiteral(", transparent");
    if (slot == LinkedSlot())
        text += QStringLiteral(", linked");
    if (marks_ == Marks::Comparison && compared_ && grid_->Marked(slot)) {
        const auto& theirs = compared_->Slots().words;
        if (static_cast<std::size_t>(slot) < theirs.size())
            text += QStringLiteral(", %1 levels from %2")
                        .arg(palette_edit::LevelDistance(static_cast<std::uint16_t>(word),
                                                         theirs[static_cast<std::size_t>(slot)]))
                        .arg(compared_->FileName());
        else
            text += QStringLiteral(", not in %1").arg(compared_->FileName());
    }
    // Names the earliest other slot of the same word. With slots 3, 8 and 12 alike, slot 3 names
    // 8, while 8 and 12 both name 3. The search cannot fail, as it finds at least the slot itself.
    const auto same = std::find(words.begin(), words.end(), word);
    if (same - words.begin() != slot)
        text += QStringLiteral("; the same as slot %1").arg(same - words.begin());
    else if (std::find(same + 1, words.end(), word) != words.end())
        text += QStringLiteral("; the same as slot %1")
                    .arg(std::find(same + 1, words.end(), word) - words.begin());
    if (const PictureView* picture = Picture()) {
        const int used = picture->UsedBy(slot);
        text += used == 0   ? QStringLiteral("; used by no pixel")
                : used == 1 ? QStringLiteral("; used by 1 pixel")
                            : QStringLiteral("; used by %1 pixels").arg(used);
    }
    return text;
}

QString PaletteWindow::Info() const {
    return info_->Text();
}

// Holds as plain numbers what Describe would put into words, so UpdateInfo can tell cheaply
// whether the text would change. Anything added to Describe's text needs its value here too, or
// equal keys would leave the old text standing. For a slot out of range, slot stays -1, matching
// Describe's empty text.
PaletteWindow::InfoKey PaletteWindow::KeyOfInfo(int slot) const {
    const auto& words = Slots().words;
    InfoKey key;
    key.count = words.size();
    key.hex = hex_;
    key.columns = grid_->Columns();
    if (slot < 0 || static_cast<std::size_t>(slot) >= words.size())
        return key;
    key.slot = slot;
    key.word = words[static_cast<std::size_t>(slot)];
    key.linked = slot == LinkedSlot();
    key.used = Picture() ? Picture()->UsedBy(slot) : -1;
    if (marks_ == Marks::Comparison && compared_ && grid_->Marked(slot)) {
        const auto& theirs = compared_->Slots().words;
        // Words are 16 bits without sign, so -2 and -1 cannot be taken for one.
        key.compared = static_cast<std::size_t>(slot) < theirs.size()
                           ? theirs[static_cast<std::size_t>(slot)]
                           : -2;
    }
    // The slot the text names as the same color, as Describe finds it.
    const auto first = std::find(words.begin(), words.end(), key.word);
    const auto same =
        first - words.begin() != slot ? first : std::find(first + 1, words.end(), key.word);
    key.same = same == words.end() ? -1 : same - words.begin();
    return key;
}

void PaletteWindow::UpdateInfo() {
    // A pixel under the pointer, or the picture's keyboard pixel, says its slot.
    if (const QString pixel = PictureInfo(); !pixel.isEmpty()) {
        // Once the pixel is left, the slot's key may be the same as before; forgetting it makes
        // the slot's text replace the pixel's.
        shownInfo_.reset();
        if (pixel != info_->Text())
            info_->SetText(pixel);
        return;
    }
    // The slot under the pointer goes before the current one, which speaks again when the pointer
    // leaves.
    const int slot = grid_->Hovered() >= 0 ? grid_->Hovered() : grid_->Current();
    const InfoKey key = KeyOfInfo(slot);
    if (shownInfo_ == key)
        return;
    shownInfo_ = key;
    info_->SetText(Describe(slot));
}

void PaletteWindow::Say(const QString& text) {
    announcer_->Say(text);
}

void PaletteWindow::ShowColors(const std::vector<std::uint16_t>& words) {
    grid_->SetWords(words);
    // The picture follows the slots as shown, the Adjust dialog's preview as well as the document.
    if (PictureView* picture = Picture()) {
        picture->SetWords(words);
        // One flag for each slot now shown, made anew here because the count of slots may differ
        // from the last call's.
        std::vector<bool> unused(words.size());
        for (std::size_t i = 0; i < unused.size(); ++i)
            unused[i] = picture->UsedBy(static_cast<int>(i)) == 0;
        grid_->SetUnused(std::move(unused));
        UpdateMarked();
    }
}

// Runs after each change of the document, and once from the constructor. The picture comes first
// so that ShowColors can give it the slots' words; the grid has its new words before the link is
// checked and the texts are made, which read the grid and the document together.
void PaletteWindow::DocumentChanged() {
    UpdatePicture();
    ShowColors(Slots().words);
    // Another count of rows (a file read, a paste that grew the palette, a new slot count):
    // the window fits the slots again rather than squeeze them into its old size.
    if (sized_ && isVisible() && grid_->Rows() != fittedRows_)
        FitToSlots();
    // When the grid has no linked slot left, the owner must not go on naming this window as the
    // linked one.
    if (owner_.Linked() == this && grid_->Linked() < 0)
        owner_.DropLink(*this);
    // The linked slot changed here (an undo, a paste): the main window shows what it holds now.
    const int linked = LinkedSlot();
    if (linked >= 0) {
        const Levels held = SplitWord(Slots().words[static_cast<std::size_t>(linked)]);
        // Ends the round trip: a color heard from the main window is edited into the slot and
        // leads back here, where both are already equal and nothing is sent again.
        if (!(held == port_.Color()))
            port_.SetColor(held, ColorPort::Hex::Keep);
    }
    UpdateCommands();
    grid_->TellChanged(grid_->Current());
    UpdateCaption();
    UpdateInfo();
    ShowCurrent();
    if (marks_ != Marks::None)
        UpdateMarks();
    RecoveryChanged();
}

void PaletteWindow::UpdateCommands() {
    // Set only when they change: a held key makes hundreds of edits of one step.
    const auto name = [](QAction* action, bool enabled, const QString& text) {
        if (action->isEnabled() != enabled)
            action->setEnabled(enabled);
        if (action->text() != text)
            action->setText(text);
    };
    const std::pair<std::string, std::string> labels{
        document_.CanUndo() ? std::string(document_.UndoLabel()) : std::string(),
        document_.CanRedo() ? std::string(document_.RedoLabel()) : std::string()};
    // Null both when the labels are unchanged and when there is no such command. The first call
    // gets through even with two empty labels, because an optional without a value equals no pair.
    QAction* undo = shownCommands_ == labels ? nullptr : Command("undo");
    if (undo) {
        shownCommands_ = labels;
        name(undo, document_.CanUndo(),
             document_.CanUndo() ? QStringLiteral("&Undo ") + Latin1(document_.UndoLabel())
                                 : QStringLiteral("&Undo"));
        name(Command("redo"), document_.CanRedo(),
             document_.CanRedo() ? QStringLiteral("&Redo ") + Latin1(document_.RedoLabel())
                                 : QStringLiteral("&Redo"));
    }
    for (QAction* action : widenings_)
        if (action->data().toInt() == static_cast<int>(document_.SaveWidening()) &&
            !action->isChecked())
            action->setChecked(true);
}

// Callers need not refresh the window afterwards: that comes through the document's listener.
void PaletteWindow::Edit(PaletteSlots next, const QString& label, const std::string& fold) {
    document_.Edit(std::move(next), label.toStdString(), fold);
}

void PaletteWindow::Undo() {
    // Taken before the undo, after which the document's label would be that of another step; Redo
    // does the same.
    const QString label = Latin1(document_.UndoLabel());
    if (document_.Undo())
        Say(QStringLiteral("Undone: ") + label);
}

void PaletteWindow::Redo() {
    const QString label = Latin1(document_.RedoLabel());
    if (document_.Redo())
        Say(QStringLiteral("Redone: ") + label);
}

QString PaletteWindow::SlotsName(SlotRange range) const {
    if (range.count() == 1)
        return QStringLiteral("slot %1").arg(range.first);
    return QStringLiteral("slots %1-%2").arg(range.first).arg(range.last);
}

void PaletteWindow::Link(int slot) {
    if (slot < 0 || slot >= grid_->Count())
        return;
    owner_.TakeLink(*this);
    // The color changes that follow start a step of their own in the history, even where slot and
    // stroke would give the same fold key as before.
    document_.EndFold();
    // Has to come before the color is sent. Going from slot 3 to slot 8, HearMainColor would
    // otherwise still find 3 linked and write slot 8's color into it.
    grid_->SetLinked(slot);
    port_.SetColor(SplitWord(Slots().words[static_cast<std::size_t>(slot)]), ColorPort::Hex::Keep);
    UpdateInfo();
    grid_->TellChanged(slot);
    Say(QStringLiteral("Slot %1 linked to the main window").arg(slot));
}

// Both halves of the link go, the owner's window and the grid's slot. The slot and the main window
// keep their colors.
void PaletteWindow::Unlink() {
    owner_.DropLink(*this);
    grid_->SetLinked(-1);
    UpdateInfo();
}

void PaletteWindow::HearMainColor(Levels color, bool hex) {
    const bool modeChanged = hex != hex_;
    hex_ = hex;
    const int slot = LinkedSlot();
    if (slot >= 0) {
        const auto word = static_cast<std::uint16_t>(ColorWord(color.red, color.green, color.blue));
        // An equal word makes no edit, so a color this window itself sent, or a mere change of hex
        // mode, adds nothing to the history.
        if (Slots().words[static_cast<std::size_t>(slot)] != word) {
            // Labelled in plain C++: a held key makes hundreds of these.
            document_.Edit(palette_edit::SetWord(Slots(), static_cast<std::size_t>(slot), word),
                           "Change slot " + std::to_string(slot),
                           "link " + std::to_string(slot) + " " +
                               std::to_string(InputStroke::Get().Id()));
            // A changed hex mode is not lost here: hex_ is already set, and the edit's
            // DocumentChanged updates the status and the editor with it.
            return;
        }
    }
    if (modeChanged) {
        UpdateInfo();
        ShowCurrent();
    }
}

void PaletteWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Set either way, so a drag without files also clears what an earlier one left.
    fileDrag_ = event->mimeData()->hasUrls();
    if (fileDrag_)
        event->acceptProposedAction();
}

void PaletteWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (!fileDrag_)
        return;
    // A copy even where the source proposes a move: a move would tell the file manager that it may
    // remove its files.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void PaletteWindow::dragLeaveEvent(QDragLeaveEvent*) {
    fileDrag_ = false;
}

void PaletteWindow::dropEvent(QDropEvent* event) {
    if (!std::exchange(fileDrag_, false))
        return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // -1 stands for the window as a whole, as no slot was dropped on.
    TakeDrop(-1, PeerDataOf(event->mimeData()));
}

void PaletteWindow::closeEvent(QCloseEvent* event) {
    // MayClose may ask the user; ignoring the event keeps the window open, as after Cancel. Once
    // accepted, the window is deleted, so no pointer to it may be kept past its close.
    if (MayClose())
        event->accept();
    else
        event->ignore();
}
