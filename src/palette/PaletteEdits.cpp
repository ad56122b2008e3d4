/*
 * Edits a palette by value: the functions that change slots take a copy and return it changed, so
 * the caller's own palette stays as it was until it takes the result. A slot's word and its name
 * sit at the same index of two vectors, and edits that shift slots shift both. Ranges include both
 * ends and are clamped to the palette rather than refused. Because names travel with their colors,
 * Tagged can number the slots before an edit and Places can read from the result where each one
 * went.
 */
#include "PaletteEdits.h"

#include "colormodel/PaletteRules.h"

#include <algorithm>
#include <cstdlib>

namespace palette_edit {

namespace {

// Needs at least one slot, since size() - 1 of none would wrap round. The last end is clamped
// before the first, which then also mends a reversed range: with 16 slots, 20 to 30 becomes 15 to
// 15, and 9 to 4 becomes 4 to 4.
SlotRange Clamped(const PaletteSlots& slots, SlotRange range) {
    range.last = std::min(range.last, slots.size() - 1);
    range.first = std::min(range.first, range.last);
    return range;
}

// Names may be fewer or more than the words; evening them out first lets one offset serve for both
// vectors in the erases and inserts that follow.
void Fit(PaletteSlots& slots) {
    slots.names.resize(slots.words.size());
}

} // namespace

// A slot past the end changes nothing. Bit 15 is cleared, so that the stored word is a plain
// 15-bit color.
PaletteSlots SetWord(PaletteSlots slots, std::size_t slot, std::uint16_t word) {
    if (slot < slots.size())
        slots.words[slot] = static_cast<std::uint16_t>(word & 0x7FFF);
    return slots;
}

PaletteSlots Remove(PaletteSlots slots, SlotRange range) {
    Fit(slots);
    if (slots.size() == 0)
        return slots;
    range = Clamped(slots, range);
    const auto first = static_cast<std::ptrdiff_t>(range.first);
    const auto end = static_cast<std::ptrdiff_t>(range.last + 1);
    slots.words.erase(slots.words.begin() + first, slots.words.begin() + end);
    slots.names.erase(slots.names.begin() + first, slots.names.begin() + end);
    // A palette keeps at least one slot: removing them all leaves a single nameless black one.
    if (slots.words.empty()) {
        slots.words.push_back(0);
        slots.names.emplace_back();
    }
    return slots;
}

// Words that do not fit under kMaxPaletteSlots are left off the end and counted in `dropped`: with
// room for 3, 5 words put in their first 3 and drop 2. An `at` past the end appends.
PaletteSlots Insert(PaletteSlots slots, std::size_t at, std::span<const std::uint16_t> words,
                    std::size_t* dropped) {
    Fit(slots);
    at = std::min(at, slots.size());
    // The inner min keeps the unsigned subtraction from wrapping where the palette is already over
    // the limit.
    const std::size_t room = kMaxPaletteSlots - std::min(kMaxPaletteSlots, slots.size());
    const std::size_t taken = std::min(room, words.size());
    if (dropped)
        *dropped = words.size() - taken;
    const auto where = static_cast<std::ptrdiff_t>(at);
    slots.words.insert(slots.words.begin() + where, words.begin(),
                       words.begin() + static_cast<std::ptrdiff_t>(taken));
    slots.names.insert(slots.names.begin() + where, taken, std::string());
    for (std::size_t i = at; i < at + taken; ++i)
        slots.words[i] &= 0x7FFF;
    return slots;
}

PaletteSlots Overwrite(PaletteSlots slots, std::size_t at, std::span<const std::uint16_t> words,
                       std::size_t* dropped, std::span<const std::string> names) {
    Fit(slots);
    at = std::min(at, slots.size());
    // Room is counted from `at`, not from the palette's end, because slots already there are
    // reused. Four words at slot 14 of 16 replace two and grow the palette to 18, if the limit
    // allows.
    const std::size_t taken =
        std::min(words.size(), kMaxPaletteSlots - std::min(kMaxPaletteSlots, at));
    if (dropped)
        *dropped = words.size() - taken;
    if (at + taken > slots.size()) {
        slots.words.resize(at + taken);
        slots.names.resize(at + taken);
    }
    // The names are the user's: a new color is a change of the slot's color, not of what the
    // slot is called.
    for (std::size_t i = 0; i < taken; ++i) {
        slots.words[at + i] = static_cast<std::uint16_t>(words[i] & 0x7FFF);
        if (i < names.size() && !names[i].empty())
            slots.names[at + i] = names[i];
    }
    return slots;
}

// `to` is a gap between slots, counted before anything moves: 0 is ahead of the first slot and
// size() after the last. `placed` hears where the slots ended up.
PaletteSlots Move(PaletteSlots slots, SlotRange range, std::size_t to, bool copy,
                  SlotRange* placed) {
    Fit(slots);
    range = Clamped(slots, range);
    to = std::min(to, slots.size());
    const auto begin = slots.words.begin() + static_cast<std::ptrdiff_t>(range.first);
    const auto end = slots.words.begin() + static_cast<std::ptrdiff_t>(range.last + 1);
    // Copied out before Remove and Insert, which change the vectors these iterators point into.
    const std::vector<std::uint16_t> words(begin, end);
    const std::vector<std::string> names(
        slots.names.begin() + static_cast<std::ptrdiff_t>(range.first),
        slots.names.begin() + static_cast<std::ptrdiff_t>(range.last + 1));
    std::size_t at = to;
    if (!copy) {
        // A gap at either edge of the range or inside it moves nothing. A range of the whole
        // palette always ends here, so the Remove below never empties the palette and leaves its
        // black slot behind.
        if (to >= range.first && to <= range.last + 1) {
            if (placed)
                *placed = range;
            return slots;
        }
        slots = Remove(slots, range);
        // Taking the range out shifts the later gaps down. Moving 2 to 4 to gap 8 inserts at 8 - 3
        // = 5, and the slots land on 5 to 7.
        if (to > range.last)
            at -= range.count();
    }
    std::size_t dropped = 0;
    slots = Insert(slots, at, words, &dropped);
    const std::size_t taken = words.size() - dropped;
    for (std::size_t i = 0; i < taken; ++i)
        slots.names[at + i] = names[i];
    // A copy into a full palette places nothing; the range is then the one slot at the gap, or the
    // last slot.
    if (placed)
        *placed = taken > 0 ? SlotRange{at, at + taken - 1} : Clamped(slots, {at, at});
    return slots;
}

// Slots added are black and nameless; slots cut off lose their names too.
PaletteSlots Resize(PaletteSlots slots, std::size_t count) {
    count = std::clamp<std::size_t>(count, 1, kMaxPaletteSlots);
    slots.words.resize(count, 0);
    slots.names.resize(count);
    return slots;
}

// The two ends keep their words and only the slots between are written, so fewer than three slots
// change nothing. Names stay.
PaletteSlots Ramp(PaletteSlots slots, SlotRange range) {
    range = Clamped(slots, range);
    const std::size_t steps = range.last - range.first;
    if (steps < 2)
        return slots;
    const Levels a = SplitWord(slots.words[range.first]);
    const Levels b = SplitWord(slots.words[range.last]);
    // Nearest, halves away from the first end's level, in whole numbers.
    const auto step = [steps](int from, int to, std::size_t k) {
        const long span = static_cast<long>(to - from) * static_cast<long>(k);
        const long n = static_cast<long>(steps);
        // Division truncates toward zero, so a falling span is rounded as its mirror image. Over 4
        // steps, k = 2 is 15.5 either way: 0 to 31 gives (124 + 4) / 8 = 16, and 31 to 0 gives 31
        // - 16 = 15.
        const long rounded = span >= 0 ? (2 * span + n) / (2 * n) : -((-2 * span + n) / (2 * n));
        return from + static_cast<int>(rounded);
    };
    for (std::size_t k = 1; k < steps; ++k) {
        const std::size_t slot = range.first + k;
        const int word =
            ColorWord(step(a.red, b.red, k), step(a.green, b.green, k), step(a.blue, b.blue, k));
        slots.words[slot] = static_cast<std::uint16_t>(word);
    }
    return slots;
}

std::vector<std::uint16_t> Words(const PaletteSlots& slots, SlotRange range) {
    if (slots.size() == 0)
        return {};
    range = Clamped(slots, range);
    return {slots.words.begin() + static_cast<std::ptrdiff_t>(range.first),
            slots.words.begin() + static_cast<std::ptrdiff_t>(range.last + 1)};
}

PaletteSlots Adjust(PaletteSlots slots, SlotRange range, const Adjustment& adjustment,
                    bool transparentToo) {
    if (slots.size() == 0)
        return slots;
    range = Clamped(slots, range);
    for (std::size_t slot = range.first; slot <= range.last; ++slot) {
        if (Transparent(slot) && !transparentToo)
            continue;
        const Levels l = Adjusted(SplitWord(slots.words[slot]), adjustment);
        slots.words[slot] = static_cast<std::uint16_t>(ColorWord(l.red, l.green, l.blue));
    }
    return slots;
}

// One key for each slot of the whole palette, by slot index, which is how SortByKeys looks them up
// even for a partial range.
std::vector<std::int64_t> SortKeys(const PaletteSlots& slots, SortKey key) {
    std::vector<std::int64_t> keys(slots.size());
    for (std::size_t slot = 0; slot < slots.size(); ++slot)
        keys[slot] = SortValue(key, SplitWord(slots.words[slot]));
    return keys;
}

PaletteSlots Sort(PaletteSlots slots, SlotRange range, SortKey key, bool descending) {
    // Taken before the slots are moved from in the next line.
    const std::vector<std::int64_t> keys = SortKeys(slots, key);
    return SortByKeys(std::move(slots), range, keys, descending);
}

// `keys` is indexed by slot, not by place in the range; a slot beyond its end sorts as 0. Names go
// along with their colors.
PaletteSlots SortByKeys(PaletteSlots slots, SlotRange range, std::span<const std::int64_t> keys,
                        bool descending) {
    Fit(slots);
    if (slots.size() == 0)
        return slots;
    range = Clamped(slots, range);
    struct Keyed {
        std::int64_t key;
        std::uint16_t word;
        std::string name;
    };
    std::vector<Keyed> keyed;
    for (std::size_t slot = range.first; slot <= range.last; ++slot)
        keyed.push_back(
            {slot < keys.size() ? keys[slot] : 0, slots.words[slot], std::move(slots.names[slot])});
    // Stable both ways: a descending sort is not the ascending one reversed, which would turn
    // the slots of equal keys round too.
    std::stable_sort(keyed.begin(), keyed.end(), [descending](const Keyed& a, const Keyed& b) {
        // Keys 5, 3, 5 of slots A, B, C descend to A, C, B, where a reversed ascending sort would
        // give C, A, B.
        return descending ? a.key > b.key : a.key < b.key;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        slots.words[range.first + i] = keyed[i].word;
        slots.names[range.first + i] = std::move(keyed[i].name);
    }
    return slots;
}

// Lists, in ascending order, the slots whose color an earlier slot of the range has. A match
// outside the range does not count, and a transparent slot is neither listed nor makes another a
// duplicate.
std::vector<std::size_t> Duplicates(const PaletteSlots& slots, SlotRange range) {
    std::vector<std::size_t> found;
    if (slots.size() == 0)
        return found;
    range = Clamped(slots, range);
    std::vector<bool> seen(0x8000);
    for (std::size_t slot = range.first; slot <= range.last; ++slot) {
        if (Transparent(slot))
            continue;
        const std::uint16_t word = slots.words[slot] & 0x7FFF;
        if (seen[word])
            found.push_back(slot);
        seen[word] = true;
    }
    return found;
}

// The first slot of each color stays with its name, so the palette cannot become empty; the names
// of the later ones are lost.
PaletteSlots MergeDuplicates(PaletteSlots slots, SlotRange range, std::size_t* removed) {
    Fit(slots);
    const std::vector<std::size_t> doubled = Duplicates(slots, range);
    if (removed)
        *removed = doubled.size();
    // From the last, so that the indices before each stay where they were.
    for (auto it = doubled.rbegin(); it != doubled.rend(); ++it) {
        const auto at = static_cast<std::ptrdiff_t>(*it);
        slots.words.erase(slots.words.begin() + at);
        slots.names.erase(slots.names.begin() + at);
    }
    return slots;
}

// The largest difference in any one channel, not their sum: levels 10, 4, 0 against 12, 9, 0 give
// 5. Zero means the same color, whatever bit 15 holds.
int LevelDistance(std::uint16_t a, std::uint16_t b) {
    const Levels x = SplitWord(a & 0x7FFF), y = SplitWord(b & 0x7FFF);
    return std::max(
        {std::abs(x.red - y.red), std::abs(x.green - y.green), std::abs(x.blue - y.blue)});
}

Comparison Compare(const PaletteSlots& slots, const PaletteSlots& other) {
    Comparison comparison;
    const std::size_t both = std::min(slots.size(), other.size());
    for (std::size_t slot = 0; slot < std::max(slots.size(), other.size()); ++slot) {
        // Slots only the longer palette has count as differing but have no distance, so they leave
        // mostLevels alone.
        if (slot >= both) {
            comparison.differing.push_back(slot);
            continue;
        }
        const int distance = LevelDistance(slots.words[slot], other.words[slot]);
        if (distance == 0)
            continue;
        comparison.differing.push_back(slot);
        comparison.mostLevels = std::max(comparison.mostLevels, distance);
    }
    return comparison;
}

// Replaces the real names, so the result serves to trace an edit and not as the palette to keep.
PaletteSlots Tagged(PaletteSlots slots) {
    slots.names.resize(slots.size());
    // A leading '#' keeps a tag apart from the empty name every new slot comes with.
    for (std::size_t i = 0; i < slots.size(); ++i)
        slots.names[i] = '#' + std::to_string(i);
    return slots;
}

// Gives the new index of each of the `count` old slots, -1 for one that is gone. Removing slot 1
// of 4 leaves tags #0, #2, #3, and so 0, -1, 1, 2. `copies` is where an edit placed copies, whose
// tags appear twice.
std::vector<int> Places(std::size_t count, const PaletteSlots& tagged,
                        std::optional<SlotRange> copies) {
    std::vector<int> places(count, -1);
    for (std::size_t at = 0; at < tagged.names.size(); ++at) {
        const std::string& tag = tagged.names[at];
        if (tag.size() < 2 || tag[0] != '#')
            continue;
        // Expects digits after the '#', as Tagged writes them; stoul throws where there are none.
        const std::size_t slot = std::stoul(tag.substr(1));
        const bool copy = copies && at >= copies->first && at <= copies->last;
        // The original wins over its copy, whichever comes first. With slot 2 copied to the front,
        // its tag is at 0 and 3: the copy sets 0, then the original overwrites it with 3. A copy
        // counts only where no original has been found.
        if (slot < count && (!copy || places[slot] < 0))
            places[slot] = static_cast<int>(at);
    }
    return places;
}

} // namespace palette_edit
