// The edits a palette window makes, as plain functions of the slots.
#pragma once

#include "colormodel/Adjust.h"
#include "colormodel/Levels.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The slots: a word each, and a name each (empty where none; GIMP files name their colors). A
// palette without any name keeps no names at all, so that a step of its history is its words.
struct PaletteSlots {
    std::vector<std::uint16_t> words;
    std::vector<std::string> names;

    std::size_t size() const { return words.size(); }
    friend bool operator==(const PaletteSlots&, const PaletteSlots&) = default;
};

// A range of slots, first to last inclusive.
struct SlotRange {
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t count() const { return last - first + 1; }
};

namespace palette_edit {

PaletteSlots SetWord(PaletteSlots palette, std::size_t slot, std::uint16_t word);
// Removes the range; a palette keeps one slot at least, so removing all of them leaves slot 0
// black.
PaletteSlots Remove(PaletteSlots palette, SlotRange range);
// `words` go in before `at`, up to 256 slots in all; `dropped` hears how many did not fit.
PaletteSlots Insert(PaletteSlots palette, std::size_t at, std::span<const std::uint16_t> words,
                    std::size_t* dropped = nullptr);
// `words` over the slots from `at`, growing the palette up to 256 slots. A slot keeps its name
// whatever color it takes, unless `names` brings it another (an empty one brings none).
PaletteSlots Overwrite(PaletteSlots palette, std::size_t at, std::span<const std::uint16_t> words,
                       std::size_t* dropped = nullptr, std::span<const std::string> names = {});
// The range moved (or copied) to go before slot `to` of the palette as it was; returns where it
// went in `placed`.
PaletteSlots Move(PaletteSlots palette, SlotRange range, std::size_t to, bool copy,
                  SlotRange* placed = nullptr);
// 1 to 256 slots: new ones black, the last ones gone.
PaletteSlots Resize(PaletteSlots palette, std::size_t count);
// Each slot between the range's ends takes the even step between the ends' levels, each level
// rounded to the nearest; the names stay.
PaletteSlots Ramp(PaletteSlots palette, SlotRange range);

std::vector<std::uint16_t> Words(const PaletteSlots& palette, SlotRange range);

// Slot 0 of each row of 16: the color the consoles leave transparent, which the tools leave
// alone unless asked.
constexpr bool Transparent(std::size_t slot) {
    return slot % 16 == 0;
}

// Each slot of the range adjusted; a row's slot 0 only with `transparentToo`. The names stay.
PaletteSlots Adjust(PaletteSlots palette, SlotRange range, const Adjustment& adjustment,
                    bool transparentToo);
// The range in the order of the key, ascending (or descending), slots of equal keys in the
// order they had; each slot takes its name along.
PaletteSlots Sort(PaletteSlots palette, SlotRange range, SortKey key, bool descending);
// Each slot's value of the key, as Sort orders them.
std::vector<std::int64_t> SortKeys(const PaletteSlots& palette, SortKey key);
// The same by a key of the caller's, one for each slot of the palette (a slot past them keys 0).
PaletteSlots SortByKeys(PaletteSlots palette, SlotRange range, std::span<const std::int64_t> keys,
                        bool descending);
// The slots of the range whose word an earlier slot of the range holds, in order. A row's slot
// 0 is neither one nor the earlier slot: every sub-palette has its transparent color, and the
// same one in all of them says nothing.
std::vector<std::size_t> Duplicates(const PaletteSlots& palette, SlotRange range);
// The duplicates removed, the slots after each moving up; `removed` hears how many went.
PaletteSlots MergeDuplicates(PaletteSlots palette, SlotRange range, std::size_t* removed = nullptr);

// Where two palettes differ: the slots whose words differ or that only one of them has, and
// the largest difference of a level between slots both have.
struct Comparison {
    std::vector<std::size_t> differing;
    int mostLevels = 0;
};
Comparison Compare(const PaletteSlots& palette, const PaletteSlots& other);
// The largest of the three levels' differences between two words.
int LevelDistance(std::uint16_t a, std::uint16_t b);

// Where each slot went in an edit that moves, adds or removes slots: the edit is made again on
// `Tagged(slots)`, whose names say each slot's index (the words stay, so that an edit that reads
// them does the same), and `Places` reads the result back: a slot's index after the edit, or -1
// where it is gone. A slot found twice was copied; the one outside `copies` is the slot itself.
PaletteSlots Tagged(PaletteSlots palette);
std::vector<int> Places(std::size_t count, const PaletteSlots& tagged,
                        std::optional<SlotRange> copies = std::nullopt);

} // namespace palette_edit
