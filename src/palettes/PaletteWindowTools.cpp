// The palette window's tools of a selection and of the whole palette: the current slot's editor,
// Adjust, Sort by, the duplicates found and merged, and the comparison with another window.
#include "PaletteWindow.h"

#include "AdjustDialog.h"
#include "InputStroke.h"
#include "PaletteWindowOwner.h"
#include "SlotEditor.h"
#include "toolkit/controls/ErrorBox.h"
#include "toolkit/controls/PictureView.h"
#include "toolkit/controls/SlotGrid.h"
#include "toolkit/controls/StatusLine.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QMenu>
#include <QToolBar>

namespace {

// Joins the slot numbers in the order they were found, so slots 3, 7 and 12 read "3, 7, 12".
QString SlotList(const std::vector<std::size_t>& found) {
    QStringList names;
    for (const std::size_t slot : found)
        names << QString::number(slot);
    return names.join(QStringLiteral(", "));
}

// A selection of one slot asks a whole-palette tool for the whole palette.
SlotRange WholeUnlessSelected(const SlotGrid& grid) {
    const SlotRange range = grid.Selection();
    if (range.count() > 1)
        return range;
    // Both ends belong to the range: a grid of 16 slots gives {0, 15}.
    return {0, static_cast<std::size_t>(grid.Count() - 1)};
}

} // namespace

// Builds the editor and ties its signals to the document. Words and levels go through EditCurrent,
// screen values have a path of their own, and the closing ShowCurrent fills the fields before the
// user has moved to any slot.
void PaletteWindow::BuildEditorBar() {
    editor_ = new SlotEditor(this);
    // A bar of its own above the slots: the grid stays the window's central widget.
    QToolBar* bar = addToolBar(QStringLiteral("Slot"));
    bar->setObjectName(QStringLiteral("slotEditorBar"));
    bar->setAccessibleName(QStringLiteral("Current slot"));
    bar->setMovable(false);
    bar->setFloatable(false);
    // QMainWindow offers the toggle actions of its tool bars in a context menu; with this one
    // invisible, the bar cannot be switched off from there.
    bar->toggleViewAction()->setVisible(false);
    bar->addWidget(editor_);
    connect(editor_, &SlotEditor::WordEntered, this,
            [this](std::uint16_t word) { EditCurrent(word); });
    // Steps are told apart by a fold key of slot and stroke: slot 5 in stroke 12 gives "editor 5
    // 12". A new stroke or another slot makes another key, and levels that were not stepped pass
    // an empty one.
    connect(editor_, &SlotEditor::LevelsEntered, this, [this](Levels l, bool stepped) {
        const int slot = grid_->Current();
        // A held arrow is one step, as a held key of the main window is.
        EditCurrent(static_cast<std::uint16_t>(ColorWord(l.red, l.green, l.blue)),
                    stepped ? "editor " + std::to_string(slot) + " " +
                                  std::to_string(InputStroke::Get().Id())
                            : std::string());
    });
    // Does not go through EditCurrent, which takes a finished 16-bit word: the three typed values
    // must reach the document unreduced.
    connect(editor_, &SlotEditor::ScreenEntered, this, [this](SlotEditor::Screen screen) {
        const int slot = grid_->Current();
        if (slot < 0 || slot >= grid_->Count())
            return;
        // As a screen pixel is read back (255 and 248 both give 31), and an 8-bit file keeps
        // the very values typed.
        const std::uint16_t before = Slots().words[static_cast<std::size_t>(slot)];
        document_.EditTyped(static_cast<std::size_t>(slot), {screen.red, screen.green, screen.blue},
                            "Change slot " + std::to_string(slot));
        // Compared only after the edit, because it is the document that turns the typed values
        // into a word; until then there is nothing to hold against `before`.
        if (Slots().words[static_cast<std::size_t>(slot)] == before)
            Say(QStringLiteral("Slot %1 holds that color already").arg(slot));
        else
            Say(Describe(slot));
    });
    connect(editor_, &SlotEditor::Refused, this, [](const QString& why) { ShowErrorBox(why); });
    connect(editor_, &SlotEditor::Left, this, [this] { grid_->setFocus(Qt::ShortcutFocusReason); });
    ShowCurrent();
}

// May be called before the editor exists, and then does nothing. With no current slot, or one past
// the end of the grid, the editor keeps what it last showed.
void PaletteWindow::ShowCurrent() {
    if (!editor_)
        return;
    const int slot = grid_->Current();
    if (slot < 0 || slot >= grid_->Count())
        return;
    editor_->Show(slot, Slots().words[static_cast<std::size_t>(slot)], hex_);
}

// Writes one word into the current slot. `fold` is handed on to the document as it comes, and a
// word the slot already holds is only reported, so it makes no edit.
void PaletteWindow::EditCurrent(std::uint16_t word, const std::string& fold) {
    const int slot = grid_->Current();
    if (slot < 0 || slot >= grid_->Count())
        return;
    if (Slots().words[static_cast<std::size_t>(slot)] == word) {
        Say(QStringLiteral("Slot %1 holds that color already").arg(slot));
        return;
    }
    // The linked slot's new color reaches the main window from DocumentChanged, through its one
    // way in.
    document_.Edit(palette_edit::SetWord(Slots(), static_cast<std::size_t>(slot), word),
                   "Change slot " + std::to_string(slot), fold);
    Say(Describe(slot));
}

// Both items are checkable, and Qt flips the check before it reports the item as triggered.
// SelectDuplicates and SelectUnused therefore read isChecked() as the state the user now wants,
// not the one before the click.
void PaletteWindow::BuildSelectMenu(QMenu& select) {
    QAction* duplicates = AddCommand(select, "duplicates", QStringLiteral("&Duplicates"), {},
                                     [this] { SelectDuplicates(); });
    duplicates->setCheckable(true);
    QAction* unused =
        AddCommand(select, "unused", QStringLiteral("&Unused"), {}, [this] { SelectUnused(); });
    unused->setCheckable(true);
}

void PaletteWindow::BuildWindowMenu(QMenu& window) {
    QMenu* compare = window.addMenu(QStringLiteral("&Compare with"));
    compare->menuAction()->setObjectName(QStringLiteral("compareWith"));
    // The other windows as they are when the menu opens.
    connect(compare, &QMenu::aboutToShow, this, [this, compare] {
        // Clearing first keeps the list from growing at each opening, and drops the items of
        // windows that have closed since.
        compare->clear();
        auto* group = new QActionGroup(compare);
        QAction* none =
            compare->addAction(QStringLiteral("&None"), this, [this] { CompareWith(nullptr); });
        none->setCheckable(true);
        none->setChecked(!compared_);
        group->addAction(none);
        for (PaletteWindow* other : owner_.All()) {
            if (other == this)
                continue;
            // The item holds a QPointer because the window may be destroyed while the menu still
            // lists it; the pointer is then null and choosing the item does nothing.
            QAction* item =
                compare->addAction(other->FileName(), this, [this, o = QPointer(other)] {
                    if (o)
                        CompareWith(o);
                });
            item->setCheckable(true);
            item->setChecked(other == compared_);
            group->addAction(item);
        }
    });
}

// Previews on the grid while the dialog is open and edits the document once, after it is accepted.
// The range and the slots are taken at the start and serve both the preview and the final edit.
void PaletteWindow::Adjust() {
    const SlotRange range = grid_->Selection();
    const PaletteSlots before = Slots();
    AdjustDialog dialog(this, SlotsName(range));
    // Each preview starts from `before`, not from the colors on show, so changes do not pile up: a
    // value moved to 3 and then to 5 shows the effect of 5, not of 8.
    dialog.changed = [&] {
        ShowColors(
            palette_edit::Adjust(before, range, dialog.Value(), dialog.TransparentToo()).words);
    };
    // exec() runs an event loop of its own, so the document can change before it returns. That is
    // why Slots() is held against `before` further down.
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Whatever the answer, the slots show the document again: Cancel leaves it as it was.
    ShowColors(Slots().words);
    if (!ok)
        return;
    // Read again from the disk meanwhile: what was previewed is not of these slots.
    if (!(Slots() == before)) {
        ShowErrorBox(QStringLiteral("The palette changed while Adjust was open; nothing was "
                                    "adjusted."));
        return;
    }
    PaletteSlots next =
        palette_edit::Adjust(before, range, dialog.Value(), dialog.TransparentToo());
    // Counted here because the next statement moves `next` away. Each comparison adds 0 or 1.
    std::size_t changed = 0;
    for (std::size_t i = 0; i < next.size(); ++i)
        changed += next.words[i] != before.words[i];
    Edit(std::move(next), QStringLiteral("Adjust ") + SlotsName(range));
    Say(QStringLiteral("Adjusted %1: %2 of them changed").arg(SlotsName(range)).arg(changed));
}

// The key's number picks its name, so kNames must keep the order of SortKey and have an entry for
// each of its values.
void PaletteWindow::Sort(SortKey key) {
    static const char* const kNames[] = {"hue", "saturation", "brightness", "luminance", "word"};
    SortBy(palette_edit::SortKeys(Slots(), key),
           QString::fromLatin1(kNames[static_cast<int>(key)]));
}

void PaletteWindow::SortByUse() {
    const PictureView* picture = Picture();
    if (!picture) {
        ShowErrorBox(QStringLiteral("Show a picture to sort the slots by how many of its pixels "
                                    "use each."));
        return;
    }
    // One key for each slot of the whole palette, indexed by slot number, although SortBy sorts
    // only the selection.
    std::vector<std::int64_t> keys(Slots().size());
    for (std::size_t slot = 0; slot < keys.size(); ++slot)
        keys[slot] = picture->UsedBy(static_cast<int>(slot));
    SortBy(keys, QStringLiteral("use"));
}

void PaletteWindow::SortBy(const std::vector<std::int64_t>& keys, const QString& name) {
    const SlotRange range = grid_->Selection();
    if (range.count() < 2) {
        ShowErrorBox(QStringLiteral("Select two slots or more to sort them."));
        return;
    }
    // Shift held as the item is chosen turns the order the Descending item sets.
    const bool shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    // The two cancel out: Descending checked with Shift held sorts ascending, and unchecked with
    // Shift held sorts descending.
    const bool descending = descending_->isChecked() != shift;
    // EditMoving runs this twice, on the colors and on tagged slots, to learn where each slot
    // went. Both runs must move slots alike, so the keys are worked out beforehand and never from
    // the slots passed in.
    const auto sort = [&](PaletteSlots s) {
        return palette_edit::SortByKeys(std::move(s), range, keys, descending);
    };
    const QString order = descending ? QStringLiteral("descending") : QStringLiteral("ascending");
    // Tried on a copy first: a sort that changes nothing ends here, before EditMoving could ask
    // about the picture's pixels.
    if (sort(Slots()) == Slots()) {
        Say(QStringLiteral("%1 are in %2 order of %3 already").arg(SlotsName(range), order, name));
        return;
    }
    // False means the user cancelled that question; the document is unchanged and nothing is
    // announced.
    if (!EditMoving(sort, QStringLiteral("Sort ") + SlotsName(range)))
        return;
    Say(QStringLiteral("Sorted %1 by %2, %3").arg(SlotsName(range), name, order));
}

void PaletteWindow::SelectUnused() {
    QAction* item = Command("unused");
    const PictureView* picture = Picture();
    if (!item->isChecked() || !picture) {
        item->setChecked(false);
        // Only this command's own marks are taken away; marks of duplicates or of a comparison
        // stay when there is no picture to go by.
        if (marks_ == Marks::Unused)
            marks_ = Marks::None;
        UpdateMarks();
        Say(picture ? QStringLiteral("Unused slots no longer marked")
                    : QStringLiteral("No picture is shown to tell the unused slots"));
        return;
    }
    CompareWith(nullptr);
    // setChecked does not trigger the action, so SelectDuplicates does not run and marks_ is left
    // to the lines below.
    Command("duplicates")->setChecked(false);
    item->setChecked(true);
    marks_ = Marks::Unused;
    UpdateMarks();
    // Moves to the first unused slot; when the picture uses them all, the selection stays where it
    // was.
    for (std::size_t slot = 0; slot < Slots().size(); ++slot)
        if (picture->UsedBy(static_cast<int>(slot)) == 0) {
            grid_->Select(static_cast<int>(slot));
            break;
        }
    // UpdateMarks has just written this text, so what is announced and what the window shows are
    // the same.
    Say(comparison_->Text());
}

void PaletteWindow::SelectDuplicates() {
    QAction* item = Command("duplicates");
    if (!item->isChecked()) {
        marks_ = Marks::None;
        UpdateMarks();
        Say(QStringLiteral("Duplicates no longer marked"));
        return;
    }
    // Ends a comparison before the mode changes, so that its listener does not stay on the other
    // document.
    CompareWith(nullptr);
    if (QAction* unused = Command("unused"))
        unused->setChecked(false);
    item->setChecked(true);
    marks_ = Marks::Duplicates;
    UpdateMarks();
    // Later repeats are what is listed, not the first holder of a color: with the same color in
    // slots 0 and 2, slot 2 is the duplicate.
    const std::vector<std::size_t> found =
        palette_edit::Duplicates(Slots(), {0, Slots().size() - 1});
    if (found.empty()) {
        Say(QStringLiteral("No slot repeats an earlier slot's color"));
        return;
    }
    grid_->Select(static_cast<int>(found.front()));
    Say(comparison_->Text());
}

void PaletteWindow::MergeDuplicates() {
    const SlotRange range = WholeUnlessSelected(*grid_);
    std::size_t removed = 0;
    const auto merge = [range, &removed](PaletteSlots s) {
        return palette_edit::MergeDuplicates(std::move(s), range, &removed);
    };
    // A trial run on a copy, its result dropped: it is wanted only for the count in `removed`, so
    // that a range without duplicates brings neither a question nor an edit.
    merge(Slots());
    if (removed == 0) {
        Say(QStringLiteral("No duplicates in %1").arg(SlotsName(range)));
        return;
    }
    if (!EditMoving(merge, QStringLiteral("Merge duplicates of ") + SlotsName(range)))
        return;
    // The palette may be shorter now, so the start of the range is held to the last slot left: a
    // start of 12 with 12 slots remaining selects 11.
    grid_->Select(static_cast<int>(std::min(range.first, Slots().size() - 1)));
    Say(QStringLiteral("Merged %1 duplicates; %2 slots").arg(removed).arg(grid_->Count()));
}

// Null ends the comparison, and so does the window itself. The marks are brought up to date on
// either path.
void PaletteWindow::CompareWith(PaletteWindow* other) {
    if (other == this)
        other = nullptr;
    // The listener's number belongs to the old window's document, so it must be given back before
    // compared_ and comparedListener_ are overwritten.
    if (compared_)
        compared_->Document().Unlisten(comparedListener_);
    compared_ = other;
    comparedListener_ = 0;
    if (other) {
        comparedListener_ = other->Document().Listen([this] { UpdateMarks(); });
        // Gone, it is compared with no longer; its listener went with its document.
        connect(other, &QObject::destroyed, this, [this] {
            if (marks_ == Marks::Comparison) {
                marks_ = Marks::None;
                UpdateMarks();
            }
        });
        marks_ = Marks::Comparison;
        if (QAction* duplicates = Command("duplicates"))
            duplicates->setChecked(false);
    } else if (marks_ == Marks::Comparison) {
        // Only comparison marks end here. Marks of duplicates or unused slots survive a
        // CompareWith(nullptr).
        marks_ = Marks::None;
    }
    UpdateMarks();
    if (other)
        Say(ComparisonText());
}

// Builds the sentence in parts, for example "3 slots differ from NAME, by up to 5 levels; it has
// 32 slots". The levels are left out when they are 0, and the slot count when both palettes are
// the same length.
QString PaletteWindow::ComparisonText() const {
    if (marks_ != Marks::Comparison || !compared_)
        return {};
    const palette_edit::Comparison c = palette_edit::Compare(Slots(), compared_->Slots());
    const QString name = compared_->FileName();
    if (c.differing.empty())
        return QStringLiteral("The same colors as %1").arg(name);
    QString text =
        c.differing.size() == 1
            ? QStringLiteral("1 slot differs from %1").arg(name)
            : QStringLiteral("%1 slots differ from %2").arg(c.differing.size()).arg(name);
    if (c.mostLevels > 0)
        text += QStringLiteral(", by up to %1 level%2")
                    .arg(c.mostLevels)
                    .arg(c.mostLevels == 1 ? QString() : QStringLiteral("s"));
    if (compared_->Slots().size() != Slots().size())
        text += QStringLiteral("; it has %1 slots").arg(compared_->Slots().size());
    return text;
}

// Turns marks_ into the marks on the grid and the line of text. Callers set marks_ first and then
// call this; everything is worked out afresh from the current slots, so it can be called again
// after any change.
void PaletteWindow::UpdateMarks() {
    if (marks_ == Marks::Comparison && !compared_)
        marks_ = Marks::None;
    // With Marks::None both stay empty, which clears the grid's marks and hides the line.
    std::vector<bool> marked;
    QString said;
    if (marks_ == Marks::Duplicates) {
        const std::vector<std::size_t> found =
            palette_edit::Duplicates(Slots(), {0, Slots().size() - 1});
        marked.resize(Slots().size());
        for (const std::size_t slot : found)
            marked[slot] = true;
        said =
            found.empty() ? QStringLiteral("No duplicates")
            : found.size() == 1
                ? QStringLiteral("1 duplicate: slot %1").arg(found.front())
                : QStringLiteral("%1 duplicates: slots %2").arg(found.size()).arg(SlotList(found));
    } else if (marks_ == Marks::Unused) {
        std::vector<std::size_t> found;
        if (const PictureView* picture = Picture())
            for (std::size_t slot = 0; slot < Slots().size(); ++slot)
                if (picture->UsedBy(static_cast<int>(slot)) == 0)
                    found.push_back(slot);
        marked.resize(Slots().size());
        for (const std::size_t slot : found)
            marked[slot] = true;
        said = found.empty()       ? QStringLiteral("Every slot is used by the picture")
               : found.size() == 1 ? QStringLiteral("1 unused slot: slot %1").arg(found.front())
                                   : QStringLiteral("%1 unused slots: slots %2")
                                         .arg(found.size())
                                         .arg(SlotList(found));
    } else if (marks_ == Marks::Comparison) {
        const palette_edit::Comparison c = palette_edit::Compare(Slots(), compared_->Slots());
        marked.resize(Slots().size());
        // A differing slot past the end of this palette has no place to be marked: slot 20 is
        // passed over when there are 16 here.
        for (const std::size_t slot : c.differing)
            if (slot < marked.size())
                marked[slot] = true;
        said = ComparisonText();
    }
    grid_->SetMarked(std::move(marked));
    comparison_->SetText(said);
    comparison_->setVisible(!said.isEmpty());
    // Both lines whole: the window grows as far as the two need.
    const int room = info_->minimumWidth() + comparison_->minimumWidth() + 40;
    // Widens only, and only while there is text: with minimum widths of 200 and 260 the room is
    // 500, so a window of 450 grows to 500 and one of 620 stays. It does not shrink back when the
    // text goes.
    if (!said.isEmpty() && width() < room)
        resize(room, height());
    UpdateInfo();
}
