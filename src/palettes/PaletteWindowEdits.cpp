// The palette window's edits of its slots: the clipboard, drops, and the commands of the Edit
// menu, each one step of the document's history.
#include "PaletteWindow.h"

#include "PaletteWindowOwner.h"
#include "colormodel/PaletteRules.h"
#include "colormodel/TextForms.h"
#include "colormodel/Widening.h"
#include "palette/PaletteText.h"
#include "toolkit/controls/ErrorBox.h"
#include "toolkit/controls/SlotGrid.h"
#include "toolkit/text/Latin1.h"
#include "transfer/PeerOutcome.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>

namespace {

// The color's alpha is dropped: a half transparent red gives the same word as a solid one.
std::uint16_t WordOf(const QColor& color) {
    return WordOfBytes(color.red(), color.green(), color.blue());
}

// Said by InsertSlot and Duplicate, which both find the palette full before they make a history
// step.
const QString kFull = QStringLiteral("The palette holds 256 slots, as many as a palette can.");

} // namespace

// A negative form stands for the plain list of words, as Copy and Cut ask for it. Any other value
// is cast straight to a ColorForm, so a caller passes the number of a real one.
void PaletteWindow::CopyAs(int form) {
    const std::vector<std::uint16_t> words = palette_edit::Words(Slots(), grid_->Selection());
    QString text;
    if (form < 0) {
        // The words in the main window's number form, one a line: what both windows paste.
        QStringList lines;
        for (const std::uint16_t word : words)
            lines << Latin1(WordText(word, hex_));
        // The line break goes between words only: three words give two breaks and no empty last
        // line.
        text = lines.join(QLatin1Char('\n'));
    } else {
        text = Latin1(FormatPalette(static_cast<ColorForm>(form), words));
    }
    QGuiApplication::clipboard()->setText(text);
    Say(QStringLiteral("Copied %1").arg(SlotsName(grid_->Selection())));
}

// The copy comes first because it reads the selection that Delete then removes. If Delete is
// turned down, the clipboard still holds the copied words.
void PaletteWindow::Cut() {
    CopyAs(-1);
    Delete();
}

void PaletteWindow::Paste() {
    // The paste starts at the first selected slot, not at the current one: with 4 to 7 selected
    // and 7 current it starts at 4. The lambda keeps this number by value, so the target is the
    // one that stood when the command was given, whenever the clipboard's answer comes.
    const int at = grid_->Current() < 0 ? 0 : static_cast<int>(grid_->Selection().first);
    paste_.ReadClipboard([this, at](const PeerData& came) {
        // A color is written out as a word and goes the way of text, so it gets the same history
        // step, selection and message. The text form is fixed here and does not follow hex_, since
        // it is only parsed again.
        if (came.outcome == PeerData::Outcome::Color)
            PasteText(Latin1(WordText(WordOf(came.color), true)), at,
                      QStringLiteral("The clipboard"));
        else if (came.outcome == PeerData::Outcome::Text)
            PasteText(came.text, at, QStringLiteral("The clipboard"));
        else
            ShowErrorBox(TransferProblem(came.outcome, true));
    });
}

// Paste and TakeDrop both end here. The caller gives a slot from which at least one color fits, as
// the range below counts on one being placed; what is the subject of the error sentence.
void PaletteWindow::PasteText(const QString& text, int at, const QString& what) {
    // The UTF-8 bytes once: toStdString would hold them twice for a moment, megabytes of them
    // for a big paste.
    const QByteArray bytes = text.toUtf8();
    // The view only points into bytes, which therefore has to stay alive while the text is parsed.
    const PaletteText read = ParsePaletteText(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // Nothing is edited without a word to place. This also guards the range below, whose last slot
    // would otherwise fall one before its first and wrap round at slot 0.
    if (read.words.empty()) {
        QString message = what + QStringLiteral(" holds no palette");
        if (!read.unread.empty())
            message += QStringLiteral(" (") + Latin1(read.unread.front()) + QLatin1Char(')');
        ShowErrorBox(message + QLatin1Char('.'));
        return;
    }
    std::size_t dropped = 0;
    // Only text that names its colors (GIMP's) renames the slots; any other keeps their names.
    PaletteSlots next = palette_edit::Overwrite(Slots(), static_cast<std::size_t>(at), read.words,
                                                &dropped, read.names);
    // The slots really written: ten colors pasted at 250 drop 4, so the last is 250 + 10 - 4 - 1 =
    // 255 and the range counts 6.
    const SlotRange range{static_cast<std::size_t>(at),
                          static_cast<std::size_t>(at) + read.words.size() - dropped - 1};
    Edit(std::move(next), QStringLiteral("Paste into ") + SlotsName(range));
    // Selected only after the edit, because the range may reach past what was the last slot before
    // it.
    grid_->Select(at, range);
    Say(QStringLiteral("Pasted %1 colors into %2").arg(range.count()).arg(SlotsName(range)));
    // The paste stands whatever these notes say; they are gathered so that one box tells them all.
    QStringList notes;
    if (dropped > 0)
        notes
            << QStringLiteral("%1 colors did not fit in 256 slots and were left out").arg(dropped);
    if (!read.unread.empty())
        notes << QStringLiteral("not read: ") + Latin1(DescribeUnread(read));
    // The changes are counted from the first color of the text, so they are moved on by the target
    // slot: one at color 2, pasted at 16, is told as slot 18.
    if (!read.changes.empty())
        notes << Latin1(
            DescribeChanges(ShiftedChanges(read.changes, static_cast<std::size_t>(at))));
    if (!notes.isEmpty())
        ShowErrorBox(QStringLiteral("Pasted into %1, but: %2.")
                         .arg(SlotsName(range), notes.join(QStringLiteral("; "))));
}

void PaletteWindow::Delete() {
    const SlotRange range = grid_->Selection();
    if (!EditMoving([range](PaletteSlots s) { return palette_edit::Remove(std::move(s), range); },
                    QStringLiteral("Delete ") + SlotsName(range)))
        return;
    // The selection goes to the slot that moved up into the gap: with 4 to 7 deleted, slot 4 is
    // the former slot 8.
    grid_->Select(static_cast<int>(range.first));
    Say(QStringLiteral("Deleted %1; %2 slots").arg(SlotsName(range)).arg(grid_->Count()));
}

void PaletteWindow::InsertSlot() {
    const Levels color = port_.Color();
    const std::uint16_t word[] = {
        static_cast<std::uint16_t>(ColorWord(color.red, color.green, color.blue))};
    const auto at = static_cast<std::size_t>(grid_->Current());
    // Tested before the edit, so that a full palette gets its own message and no history step.
    if (Slots().size() >= kMaxPaletteSlots) {
        ShowErrorBox(kFull);
        return;
    }
    if (!EditMoving(
            [at, &word](PaletteSlots s) { return palette_edit::Insert(std::move(s), at, word); },
            QStringLiteral("Insert slot %1").arg(at)))
        return;
    grid_->Select(static_cast<int>(at));
    Say(QStringLiteral("Inserted slot %1").arg(at));
}

// The copy goes right behind the selection: slots 4 to 7 are inserted again at 8 and become 8 to
// 11.
void PaletteWindow::Duplicate() {
    const SlotRange range = grid_->Selection();
    SlotRange placed;
    const auto duplicate = [range, &placed](PaletteSlots s) {
        return palette_edit::Move(std::move(s), range, range.last + 1, true, &placed);
    };
    // A trial run on a copy of the slots. An unchanged size means that nothing could be added. The
    // run also fills placed, which has to be known before the call of EditMoving below takes it as
    // an argument.
    if (duplicate(Slots()).size() == Slots().size()) {
        ShowErrorBox(kFull);
        return;
    }
    if (!EditMoving(duplicate, QStringLiteral("Duplicate ") + SlotsName(range), placed))
        return;
    grid_->Select(static_cast<int>(placed.first), placed);
    Say(QStringLiteral("Duplicated %1 as %2").arg(SlotsName(range), SlotsName(placed)));
}

void PaletteWindow::Ramp() {
    const SlotRange range = grid_->Selection();
    // With two slots there is nothing between the ends to fill.
    if (range.count() < 3) {
        ShowErrorBox(QStringLiteral("Select three slots or more: the ramp runs between the "
                                    "first and the last."));
        return;
    }
    // Each slot keeps its place, so this goes through Edit and not through EditMoving as Delete
    // and Move do.
    Edit(palette_edit::Ramp(Slots(), range), QStringLiteral("Ramp ") + SlotsName(range));
    Say(QStringLiteral("Filled %1 with a ramp").arg(SlotsName(range)));
}

void PaletteWindow::SetCount() {
    bool ok = false;
    const int count = QInputDialog::getInt(this, QStringLiteral("Number of slots"),
                                           QStringLiteral("Slots (1 to 256):"), grid_->Count(), 1,
                                           static_cast<int>(kMaxPaletteSlots), 1, &ok);
    // A canceled box and an unchanged number both leave the history alone.
    if (!ok || count == grid_->Count())
        return;
    if (!EditMoving(
            [count](PaletteSlots s) {
                return palette_edit::Resize(std::move(s), static_cast<std::size_t>(count));
            },
            QStringLiteral("Set %1 slots").arg(count)))
        return;
    Say(QStringLiteral("%1 slots").arg(count));
}

void PaletteWindow::SelectAll() {
    // The last slot becomes the current one: 16 slots give 15 and the range 0 to 15. The palette
    // must hold a slot, or the subtraction would wrap.
    grid_->Select(grid_->Count() - 1, SlotRange{0, static_cast<std::size_t>(grid_->Count() - 1)});
    Say(QStringLiteral("Selected all %1 slots").arg(grid_->Count()));
}

void PaletteWindow::TakeDrop(int slot, const PeerData& dropped) {
    // Files open as the command line opens them, wherever they were dropped.
    if (dropped.outcome == PeerData::Outcome::Files) {
        owner_.OpenDropped(dropped.files);
        return;
    }
    // A color or a text needs a slot to land on, so a drop beside the slots is passed over without
    // a box. Files need none and were taken before this test.
    if (slot < 0 || slot >= grid_->Count())
        return;
    if (dropped.outcome == PeerData::Outcome::Color) {
        // Only the slot under the drop changes, even when it lies within a larger selection.
        Edit(palette_edit::SetWord(Slots(), static_cast<std::size_t>(slot), WordOf(dropped.color)),
             QStringLiteral("Drop on slot %1").arg(slot));
        grid_->Select(slot);
        Say(QStringLiteral("Dropped on slot %1").arg(slot));
        return;
    }
    if (dropped.outcome == PeerData::Outcome::Text) {
        PasteText(dropped.text, slot, QStringLiteral("The dragged text"));
        return;
    }
    ShowErrorBox(TransferProblem(dropped.outcome, false));
}

void PaletteWindow::Move(SlotRange range, int to, bool copy) {
    SlotRange placed;
    const auto move = [range, to, copy, &placed](PaletteSlots s) {
        return palette_edit::Move(std::move(s), range, static_cast<std::size_t>(to), copy, &placed);
    };
    // The trial run stops a move that changes nothing, such as a range dropped where it already
    // is, before it becomes a history step. It also fills placed, which the copy hands to
    // EditMoving and the new selection uses.
    if (move(Slots()) == Slots())
        return;
    if (!EditMoving(move,
                    (copy ? QStringLiteral("Copy ") : QStringLiteral("Move ")) + SlotsName(range),
                    copy ? std::optional<SlotRange>(placed) : std::nullopt))
        return;
    grid_->Select(static_cast<int>(placed.first), placed);
    Say(QStringLiteral("%1 %2 to %3")
            .arg(copy ? QStringLiteral("Copied") : QStringLiteral("Moved"), SlotsName(range),
                 SlotsName(placed)));
}
