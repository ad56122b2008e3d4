#include "palette/PaletteEdits.h"
#include "palette/PaletteHistory.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Words = std::vector<std::uint16_t>;
namespace edit = palette_edit;

PaletteSlots Slots(Words words) {
    PaletteSlots slots{std::move(words), {}};
    slots.names.resize(slots.words.size());
    return slots;
}

Words Count(std::size_t n) {
    Words words;
    for (std::size_t i = 0; i < n; ++i)
        words.push_back(static_cast<std::uint16_t>(i));
    return words;
}

TEST(PaletteEdits, EachEditChangesTheSlotsItSays) {
    const PaletteSlots five = Slots({0, 1, 2, 3, 4});
    const struct {
        const char* what;
        PaletteSlots got;
        Words expected;
    } cases[] = {
        {"set", edit::SetWord(five, 2, 0xFFFF), {0, 1, 0x7FFF, 3, 4}},
        {"set past the end", edit::SetWord(five, 9, 7), {0, 1, 2, 3, 4}},
        {"remove", edit::Remove(five, {1, 2}), {0, 3, 4}},
        {"remove all", edit::Remove(five, {0, 4}), {0}},
        {"insert", edit::Insert(five, 1, Words{9, 9}), {0, 9, 9, 1, 2, 3, 4}},
        {"insert at the end", edit::Insert(five, 5, Words{9}), {0, 1, 2, 3, 4, 9}},
        {"overwrite", edit::Overwrite(five, 3, Words{7, 8, 9}), {0, 1, 2, 7, 8, 9}},
        {"move forward", edit::Move(five, {0, 1}, 4, false), {2, 3, 0, 1, 4}},
        {"move to the end", edit::Move(five, {0, 0}, 5, false), {1, 2, 3, 4, 0}},
        {"move back", edit::Move(five, {3, 4}, 0, false), {3, 4, 0, 1, 2}},
        {"move onto itself", edit::Move(five, {1, 2}, 3, false), {0, 1, 2, 3, 4}},
        {"copy", edit::Move(five, {3, 4}, 1, true), {0, 3, 4, 1, 2, 3, 4}},
        {"grow", edit::Resize(five, 7), {0, 1, 2, 3, 4, 0, 0}},
        {"shrink", edit::Resize(five, 2), {0, 1}},
        {"no fewer than one", edit::Resize(five, 0), {0}},
        {"ramp",
         edit::Ramp(Slots({ColorWord(0, 31, 0), 5, 5, 5, ColorWord(31, 0, 8)}), {0, 4}),
         // 31/4 = 7.75 a step: 8, 16 (15.5 away from the first end), 23; 31 down by the same.
         {ColorWord(0, 31, 0), ColorWord(8, 23, 2), ColorWord(16, 15, 4), ColorWord(23, 8, 6),
          ColorWord(31, 0, 8)}},
        {"ramp of two", edit::Ramp(five, {1, 2}), {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got.words, c.expected) << c.what;
        EXPECT_EQ(c.got.names.size(), c.got.words.size()) << c.what;
    }
}

TEST(PaletteEdits, NoPaletteGrowsPast256AndWhatDoesNotFitIsCounted) {
    std::size_t dropped = 0;
    const PaletteSlots full = edit::Insert(Slots(Count(250)), 0, Count(10), &dropped);
    EXPECT_EQ(full.size(), 256u);
    EXPECT_EQ(dropped, 4u);
    const PaletteSlots over = edit::Overwrite(Slots(Count(250)), 250, Count(10), &dropped);
    EXPECT_EQ(over.size(), 256u);
    EXPECT_EQ(dropped, 4u);
    EXPECT_EQ(over.words[255], 5);
    SlotRange placed;
    const PaletteSlots copied = edit::Move(Slots(Count(255)), {0, 3}, 0, true, &placed);
    EXPECT_EQ(copied.size(), 256u);
    EXPECT_EQ(placed.first, 0u);
    EXPECT_EQ(placed.last, 0u);
    EXPECT_EQ(edit::Resize(Slots(Count(3)), 900).size(), 256u);
}

// A slot's name is the user's: it moves with the slot and stays through new colors; only names
// given with the colors replace it.
TEST(PaletteEdits, NamesTravelWithTheirSlotsAndStayThroughNewColors) {
    PaletteSlots named = Slots({1, 2, 3});
    named.names = {"one", "two", "three"};
    EXPECT_EQ(edit::Move(named, {0, 0}, 3, false).names,
              (std::vector<std::string>{"two", "three", "one"}));
    EXPECT_EQ(edit::Overwrite(named, 0, Words{1, 9}).names,
              (std::vector<std::string>{"one", "two", "three"}));
    const std::vector<std::string> given{"", "nine", "ten"};
    const PaletteSlots renamed = edit::Overwrite(named, 1, Words{9, 9, 10}, nullptr, given);
    EXPECT_EQ(renamed.names, (std::vector<std::string>{"one", "two", "nine", "ten"}));
    EXPECT_EQ(renamed.words, (Words{1, 9, 9, 10}));
    EXPECT_EQ(edit::SetWord(named, 1, 9).names, named.names);
    PaletteSlots ramp = Slots({0, 5, 0x7FFF});
    ramp.names = {"dark", "middle", "light"};
    EXPECT_EQ(edit::Ramp(ramp, {0, 2}).names, ramp.names);
    EXPECT_EQ(edit::Insert(named, 1, Words{7}).names,
              (std::vector<std::string>{"one", "", "two", "three"}));
}

// The tools of a selection: each result as a user reads it off the slots.
TEST(PaletteEdits, ToolsOfASelectionChangeTheSlotsTheySay) {
    const auto w = [](int r, int g, int b) {
        return static_cast<std::uint16_t>(ColorWord(r, g, b));
    };
    // Slot 0 is a row's transparent one; 17 is past the row's start, and so a color.
    Words row = Count(18);
    row[0] = w(31, 31, 31);
    row[1] = w(31, 0, 0);
    row[2] = w(0, 31, 0);
    row[3] = w(31, 0, 0);
    row[16] = w(31, 0, 0);
    row[17] = w(0, 31, 0);
    Adjustment invert;
    invert.invert = true;
    Adjustment turn;
    turn.hue = 120;
    const PaletteSlots slots = Slots(row);
    const struct {
        const char* what;
        PaletteSlots got;
        std::size_t slot;
        std::uint16_t expected;
    } cases[] = {
        {"invert leaves slot 0", edit::Adjust(slots, {0, 3}, invert, false), 0, w(31, 31, 31)},
        {"invert", edit::Adjust(slots, {0, 3}, invert, false), 1, w(0, 31, 31)},
        {"invert with slot 0", edit::Adjust(slots, {0, 3}, invert, true), 0, w(0, 0, 0)},
        {"the transparent slot of the second row", edit::Adjust(slots, {0, 17}, invert, false), 16,
         w(31, 0, 0)},
        {"past the selection", edit::Adjust(slots, {1, 2}, invert, false), 3, w(31, 0, 0)},
        {"hue turned", edit::Adjust(slots, {1, 1}, turn, false), 1, w(0, 31, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got.words[c.slot], c.expected) << c.what;
}

TEST(PaletteEdits, SortIsStableEitherWayAndTakesTheNames) {
    const auto w = [](int r, int g, int b) {
        return static_cast<std::uint16_t>(ColorWord(r, g, b));
    };
    // Brightness: equal maxima keep their order in both directions.
    PaletteSlots slots = Slots({w(1, 9, 0), w(20, 0, 0), w(9, 2, 2), w(0, 0, 20), w(3, 3, 3)});
    slots.names = {"a", "b", "c", "d", "e"};
    const PaletteSlots up = edit::Sort(slots, {0, 4}, SortKey::Brightness, false);
    EXPECT_EQ(up.words, (Words{w(3, 3, 3), w(1, 9, 0), w(9, 2, 2), w(20, 0, 0), w(0, 0, 20)}));
    EXPECT_EQ(up.names, (std::vector<std::string>{"e", "a", "c", "b", "d"}));
    const PaletteSlots down = edit::Sort(slots, {0, 4}, SortKey::Brightness, true);
    EXPECT_EQ(down.words, (Words{w(20, 0, 0), w(0, 0, 20), w(1, 9, 0), w(9, 2, 2), w(3, 3, 3)}));
    // Only the range moves.
    const PaletteSlots part = edit::Sort(slots, {0, 2}, SortKey::Word, false);
    EXPECT_EQ(part.words, (Words{w(20, 0, 0), w(1, 9, 0), w(9, 2, 2), w(0, 0, 20), w(3, 3, 3)}));
    EXPECT_EQ(part.names, (std::vector<std::string>{"b", "a", "c", "d", "e"}));
    // Hue puts greys first, then red, green, blue round the wheel.
    const PaletteSlots hue = edit::Sort(Slots({w(0, 0, 31), w(0, 31, 0), w(7, 7, 7), w(31, 0, 0)}),
                                        {0, 3}, SortKey::Hue, false);
    EXPECT_EQ(hue.words, (Words{w(7, 7, 7), w(31, 0, 0), w(0, 31, 0), w(0, 0, 31)}));
}

// Where each slot went is read back from the same edit made on tagged slots: what the pixels of a
// picture follow. A copy is never the slot itself; the words stay, so edits that read them agree.
TEST(PaletteEdits, PlacesSayWhereEachSlotWentInEveryEditThatMovesThem) {
    PaletteSlots five = Slots({5, 1, 4, 1, 3});
    five.names = {"a", "b", "c", "d", "e"};
    const PaletteSlots tagged = edit::Tagged(five);
    EXPECT_EQ(tagged.words, five.words);
    SlotRange placed;
    const auto copies = edit::Move(tagged, {1, 2}, 0, true, &placed);
    const struct {
        const char* what;
        PaletteSlots edited;
        std::optional<SlotRange> copies;
        std::vector<int> places;
    } cases[] = {
        {"remove", edit::Remove(tagged, {1, 2}), {}, {0, -1, -1, 1, 2}},
        {"remove all", edit::Remove(tagged, {0, 4}), {}, {-1, -1, -1, -1, -1}},
        {"insert", edit::Insert(tagged, 2, Words{9, 9}), {}, {0, 1, 4, 5, 6}},
        {"move on", edit::Move(tagged, {0, 1}, 4, false), {}, {2, 3, 0, 1, 4}},
        {"move back", edit::Move(tagged, {3, 4}, 1, false), {}, {0, 3, 4, 1, 2}},
        {"copy before", copies, placed, {2, 3, 4, 5, 6}},
        {"resize", edit::Resize(tagged, 3), {}, {0, 1, 2, -1, -1}},
        {"grow", edit::Resize(tagged, 7), {}, {0, 1, 2, 3, 4}},
        {"sort", edit::Sort(tagged, {0, 4}, SortKey::Word, false), {}, {4, 0, 3, 1, 2}},
        {"merge", edit::MergeDuplicates(tagged, {0, 4}), {}, {0, 1, 2, -1, 3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(edit::Places(5, c.edited, c.copies), c.places) << c.what;
    EXPECT_EQ(placed.first, 0u);
    // The same edit of the untagged slots keeps their names; only the tags are the tool's.
    EXPECT_EQ(edit::Sort(five, {0, 4}, SortKey::Word, false).names,
              (std::vector<std::string>{"b", "d", "e", "c", "a"}));
}

TEST(PaletteEdits, DuplicatesAreLaterCopiesOutsideEachRowsSlotZero) {
    Words words = Count(20);
    words[3] = 5;  // a copy of slot 5, earlier than it: slot 5 is the duplicate
    words[9] = 1;  // of slot 1
    words[16] = 1; // slot 0 of the second row: left out
    words[19] = 0; // slot 0's color, but slot 0 is no earlier slot
    const PaletteSlots slots = Slots(words);
    EXPECT_EQ(edit::Duplicates(slots, {0, 19}), (std::vector<std::size_t>{5, 9}));
    EXPECT_EQ(edit::Duplicates(slots, {4, 19}), (std::vector<std::size_t>{}));
    std::size_t removed = 0;
    const PaletteSlots merged = edit::MergeDuplicates(slots, {0, 19}, &removed);
    EXPECT_EQ(removed, 2u);
    Words expected = words;
    expected.erase(expected.begin() + 9);
    expected.erase(expected.begin() + 5);
    EXPECT_EQ(merged.words, expected);
    EXPECT_EQ(merged.names.size(), merged.words.size());
}

TEST(PaletteEdits, ComparisonCountsDifferingSlotsAndTheLargestLevelStep) {
    const auto w = [](int r, int g, int b) {
        return static_cast<std::uint16_t>(ColorWord(r, g, b));
    };
    const PaletteSlots normal = Slots({w(1, 2, 3), w(10, 10, 10), w(31, 0, 0), w(4, 4, 4)});
    const PaletteSlots shiny = Slots({w(1, 2, 3), w(10, 19, 12), w(30, 0, 0), w(4, 4, 4), 0});
    const edit::Comparison c = edit::Compare(normal, shiny);
    EXPECT_EQ(c.differing, (std::vector<std::size_t>{1, 2, 4}));
    EXPECT_EQ(c.mostLevels, 9);
    EXPECT_EQ(edit::Compare(normal, normal).differing.size(), 0u);
    EXPECT_EQ(edit::LevelDistance(w(0, 0, 31), w(31, 0, 0)), 31);
}

TEST(PaletteHistory, EveryEditIsOneStepAndFoldsAreOne) {
    PaletteHistory history(Slots({0, 0, 0}));
    EXPECT_FALSE(history.Modified());
    EXPECT_FALSE(history.CanUndo());
    history.Apply(edit::SetWord(history.Current(), 0, 5), "Set slot 0");
    // A held key: thirty changes, one step.
    for (int level = 1; level <= 30; ++level)
        history.Apply(edit::SetWord(history.Current(), 1, static_cast<std::uint16_t>(level)),
                      "Change slot 1", "link 1");
    history.Apply(edit::SetWord(history.Current(), 2, 7), "Set slot 2");
    EXPECT_EQ(history.Current().words, (Words{5, 30, 7}));
    EXPECT_TRUE(history.Modified());
    EXPECT_EQ(history.UndoLabel(), "Set slot 2");
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(history.UndoLabel(), "Change slot 1");
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(history.Current().words, (Words{5, 0, 0}));
    ASSERT_TRUE(history.Undo());
    EXPECT_FALSE(history.Modified());
    EXPECT_FALSE(history.Undo());
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(history.RedoLabel(), "Change slot 1");
    // After an undo a fold starts anew; an edit drops what could be redone.
    history.Apply(edit::SetWord(history.Current(), 1, 1), "Change slot 1", "link 1");
    EXPECT_FALSE(history.CanRedo());
    history.Apply(edit::SetWord(history.Current(), 1, 2), "Change slot 1", "link 1");
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(history.Current().words, (Words{5, 0, 0}));
    // EndFold parts two strokes of the same control.
    history.Apply(edit::SetWord(history.Current(), 1, 1), "Change slot 1", "link 1");
    history.EndFold();
    history.Apply(edit::SetWord(history.Current(), 1, 2), "Change slot 1", "link 1");
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(history.Current().words, (Words{5, 1, 0}));
    // An edit that changes nothing makes no step.
    const bool could = history.CanRedo();
    history.Apply(history.Current(), "Nothing");
    EXPECT_EQ(history.CanRedo(), could);
}

TEST(PaletteHistory, ModifiedFollowsTheSavedSlots) {
    PaletteHistory history(Slots({0}));
    history.Apply(edit::SetWord(history.Current(), 0, 1), "a");
    history.MarkSaved();
    EXPECT_FALSE(history.Modified());
    history.Undo();
    EXPECT_TRUE(history.Modified());
    history.Redo();
    EXPECT_FALSE(history.Modified());
    // Undone and edited another way, the saved slots can no longer be reached by redo.
    history.Undo();
    history.Apply(edit::SetWord(history.Current(), 0, 2), "b");
    EXPECT_TRUE(history.Modified());
    history.Undo();
    EXPECT_TRUE(history.Modified());
    // A fold that comes back to where it began leaves no step.
    PaletteHistory back(Slots({3}));
    back.Apply(edit::SetWord(back.Current(), 0, 4), "c", "link 0");
    back.Apply(edit::SetWord(back.Current(), 0, 3), "c", "link 0");
    EXPECT_FALSE(back.CanUndo());
    EXPECT_FALSE(back.Modified());
}

// Random edits of every kind, with names and without: undone one by one, each step gives back
// the very slots it was made from, and redone, the slots it made.
TEST(PaletteHistory, EveryStepUndoesAndRedoesToTheSlotsItKept) {
    std::mt19937 random(2718);
    for (const bool named : {false, true}) {
        PaletteSlots start = Slots(Count(40));
        if (named)
            for (std::size_t i = 0; i < start.size(); i += 3)
                start.names[i] = "name " + std::to_string(i);
        PaletteHistory history(start);
        std::vector<PaletteSlots> states{history.Current()};
        for (int n = 0; n < 400; ++n) {
            const PaletteSlots& now = history.Current();
            const std::size_t size = now.size();
            const auto pick = [&](std::size_t below) {
                return std::uniform_int_distribution<std::size_t>(0, below - 1)(random);
            };
            const std::size_t a = pick(size);
            const std::size_t b = std::min(size - 1, a + pick(6));
            const auto word = static_cast<std::uint16_t>(pick(32768));
            PaletteSlots next;
            switch (pick(7)) {
            case 0:
                next = edit::SetWord(now, a, word);
                break;
            case 1:
                next = edit::Remove(now, {a, b});
                break;
            case 2:
                next = edit::Insert(now, a, Words{word, 1, 2});
                break;
            case 3:
                next = edit::Move(now, {a, b}, pick(size + 1), pick(2) == 0);
                break;
            case 4:
                next = edit::Resize(now, 1 + pick(60));
                break;
            case 5:
                next = edit::Ramp(now, {a, std::min(size - 1, a + 5)});
                break;
            default:
                next = edit::Overwrite(now, a, Words{word, word, 3});
                break;
            }
            history.Apply(next, "edit");
            if (history.Current() != states.back())
                states.push_back(history.Current());
        }
        ASSERT_GT(states.size(), 300u);
        for (std::size_t i = states.size() - 1; i > 0; --i) {
            ASSERT_TRUE(history.Undo());
            ASSERT_EQ(history.Current(), states[i - 1]) << "undo to " << i - 1;
        }
        EXPECT_FALSE(history.CanUndo());
        for (std::size_t i = 1; i < states.size(); ++i) {
            ASSERT_TRUE(history.Redo());
            ASSERT_EQ(history.Current(), states[i]) << "redo to " << i;
        }
    }
}

} // namespace
