/*
 * Reads palette files into 15-bit words and writes them back with as little change as possible.
 * ReadPalette chooses a reader by signature, size and file name, and the reader records, beside
 * the words, the source bytes and the span each slot came from. WritePalette compares the palette
 * with that record through SlotKept: unchanged slots keep their bytes, and changed ones are
 * written anew. A palette without a source, or one changing format, is laid out from nothing. What
 * gets lost or adjusted on the way is gathered as PaletteChange entries, which DescribeChanges
 * turns into text.
 */
#include "PaletteFiles.h"

#include "Levels.h"
#include "TextForms.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>
#include <tuple>

namespace {

// Larger than any palette file of 256 colors in any of these formats, with room for comments.
constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

// The order settles ties in WideningOf. A file of only 0 fits all three and counts as Scaled;
// levels 0-3 widen alike under Times8 and Times8Top, and there Times8 wins unless Scaled fits too.
constexpr std::array<Widening, 3> kWidenings{Widening::Scaled, Widening::Times8,
                                             Widening::Times8Top};

// A value is on a widening's grid when its level widens back to it. 132 is level 16, which widens
// to 131 scaled, 128 times 8 and 132 with the top bits added, so it is on the last grid only.
bool OnGrid(int value, Widening widening) {
    return Widen(value / 8, widening) == value;
}

// Truncation undoes each of the three widenings, because none adds more than 7 to level * 8.
std::uint16_t WordOf(int red, int green, int blue) {
    return static_cast<std::uint16_t>(ColorWord(red / 8, green / 8, blue / 8));
}

// A color in 8-bit values, as the files hold it, before it is cut down to levels.
struct Rgb {
    int red, green, blue;
};

Rgb WidenWord(std::uint16_t word, Widening widening) {
    const Levels levels = SplitWord(word & 0x7FFF);
    return {Widen(levels.red, widening), Widen(levels.green, widening),
            Widen(levels.blue, widening)};
}

// The first widening whose grid holds every value, else the scaled one.
Widening WideningOf(const std::vector<int>& values) {
    for (const Widening widening : kWidenings)
        if (std::all_of(values.begin(), values.end(),
                        [widening](int v) { return OnGrid(v, widening); }))
            return widening;
    return Widening::Scaled;
}

// substr stops at the end of the text, so a text shorter than `start` compares unequal.
bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// Only the text is lowered, so `end` must be given in lower case. The cast is needed because
// tolower is undefined for negative char values.
bool EndsWith(std::string_view text, std::string_view end) {
    if (text.size() < end.size())
        return false;
    for (std::size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i])
            return false;
    return true;
}

// A text's lines: where each one's content starts and ends, its line end left out.
struct Line {
    std::size_t begin, end;
};

// A last line without a line end still counts, and a line end at the very end starts no further
// line. "a\r\nb" gives the spans 0-1 and 3-4.
std::vector<Line> LinesOf(std::string_view text) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos)
            end = text.size();
        if (end > begin && text[end - 1] == '\r')
            --end;
        lines.push_back({begin, end});
        begin = next;
    }
    return lines;
}

// The first line end decides for the whole text; a text without one gets "\n".
std::string LineEndOf(std::string_view text) {
    const std::size_t end = text.find('\n');
    return end != std::string_view::npos && end > 0 && text[end - 1] == '\r' ? "\r\n" : "\n";
}

// Whole numbers separated by blanks at the start of `text`, as many as `count`; what follows them
// goes to `rest`. Nothing when there are fewer or one is not a byte.
std::optional<std::vector<int>> Bytes(std::string_view text, std::size_t count,
                                      std::string_view* rest = nullptr) {
    std::vector<int> values;
    std::size_t at = 0;
    while (values.size() < count) {
        // from_chars does not skip leading blanks itself.
        while (at < text.size() && IsBlank(text[at]))
            ++at;
        int value = 0;
        const auto [end, error] =
            std::from_chars(text.data() + at, text.data() + text.size(), value);
        // from_chars accepts a minus sign, so negative values are refused here; a number too large
        // for int arrives as an error.
        if (error != std::errc() || end == text.data() + at || value < 0 || value > 255)
            return std::nullopt;
        at = static_cast<std::size_t>(end - text.data());
        // A number must end at a blank or at the end of the text, so "12a" is refused rather than
        // read as 12.
        if (at < text.size() && !IsBlank(text[at]))
            return std::nullopt;
        values.push_back(value);
    }
    // Without `rest`, anything after the last number is a failure. ReadJasc relies on this to tell
    // a line of three values from one of four.
    if (rest)
        *rest = TrimBlanks(text.substr(at));
    else if (!TrimBlanks(text.substr(at)).empty())
        return std::nullopt;
    return values;
}

// The index counts from 0 and the message from 1.
std::string LineError(std::size_t index) {
    return "line " + std::to_string(index + 1) + " is not a color of three values from 0 to 255";
}

// What an 8-bit file's values say of its widening, and the slots off its grid.
void SettleWidening(Palette& palette, const std::vector<Rgb>& colors, PaletteRead& read) {
    std::vector<int> values;
    for (const Rgb& c : colors)
        values.insert(values.end(), {c.red, c.green, c.blue});
    // One widening is settled for the whole file, from all its values together.
    palette.widening = WideningOf(values);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const Rgb& c = colors[i];
        // Slots are reported only after the fall back to Scaled, since any other outcome means
        // that every value was on the grid. A 10, for example, is level 1, which widens to 8 in
        // all three.
        if (!OnGrid(c.red, palette.widening) || !OnGrid(c.green, palette.widening) ||
            !OnGrid(c.blue, palette.widening))
            read.changes.push_back({PaletteChange::Kind::OffGrid, i,
                                    std::to_string(c.red) + " " + std::to_string(c.green) + " " +
                                        std::to_string(c.blue) +
                                        " is on no widening's grid and reads as the level below"});
    }
}

// Takes the snapshot that SlotKept later compares with, so it must run after the words, names and
// widening are settled. Later edits change the palette's own fields and leave the source as it is.
void Finish(Palette& palette, std::string_view bytes) {
    palette.names.resize(palette.words.size());
    palette.source.format = palette.format;
    palette.source.widening = palette.widening;
    palette.source.bytes = std::string(bytes);
    palette.source.words = palette.words;
    palette.source.names = palette.names;
}

// An 8-bit file's colors become the palette's words, in the widening they say.
void TakeColors(PaletteRead& read, Palette palette, const std::vector<Rgb>& colors,
                std::string_view bytes) {
    for (const Rgb& c : colors)
        palette.words.push_back(WordOf(c.red, c.green, c.blue));
    // Before Finish, which copies the widening into the source record.
    SettleWidening(palette, colors, read);
    Finish(palette, bytes);
    read.palettes.push_back(std::move(palette));
}

// `found` counts the colors in the file, not those kept; 300 found reports 44 left out, at the
// slot index where the first of them would have been.
void NoteDropped(PaletteRead& read, std::size_t found) {
    if (found > kMaxPaletteSlots)
        read.changes.push_back(
            {PaletteChange::Kind::Dropped, kMaxPaletteSlots,
             std::to_string(found - kMaxPaletteSlots) + " colors past the 256th are left out"});
}

// Said once a file, at the first slot whose alpha is not opaque.
void NoteAlpha(PaletteRead& read, int alpha, std::size_t slot, bool& noted) {
    if (alpha == 255 || noted)
        return;
    noted = true;
    read.changes.push_back(
        {PaletteChange::Kind::Alpha, slot, "an alpha value has no place in a 15-bit color"});
}

PaletteRead ReadJasc(std::string_view text) {
    PaletteRead read;
    Palette palette;
    palette.format = PaletteFormat::Jasc;
    palette.source.lineEnd = LineEndOf(text);
    const std::vector<Line> lines = LinesOf(text);
    const auto content = [&](std::size_t i) {
        return text.substr(lines[i].begin, lines[i].end - lines[i].begin);
    };
    // The signature on the first line has already been matched by ReadPalette; here the version
    // and the presence of a third line are checked before that line is used.
    if (lines.size() < 3 || TrimBlanks(content(1)) != "0100")
        return {{}, {}, "is a JASC-PAL file without its version and count"};
    const std::string_view countText = TrimBlanks(content(2));
    std::size_t count = 0;
    const auto [end, error] =
        std::from_chars(countText.data(), countText.data() + countText.size(), count);
    if (error != std::errc() || end != countText.data() + countText.size())
        return {{}, {}, "has no count of colors on its third line"};
    // The count text is a view into `text`, so the pointer difference is its offset. EditedText
    // uses it to replace the number alone.
    const std::size_t countAt = static_cast<std::size_t>(countText.data() - text.data());
    palette.source.count = {countAt, countAt + countText.size()};
    palette.source.insertAt = lines[2].end;
    std::vector<Rgb> colors;
    std::size_t found = 0;
    bool alpha = false;
    for (std::size_t i = 3; i < lines.size(); ++i) {
        const std::string_view line = TrimBlanks(content(i));
        if (line.empty())
            continue;
        // Three values are tried first, then four with the last as alpha; a line that is neither
        // fails the whole file.
        std::optional<std::vector<int>> values = Bytes(line, 3);
        if (!values) {
            values = Bytes(line, 4);
            if (!values)
                return {{}, {}, LineError(i)};
            NoteAlpha(read, (*values)[3], found, alpha);
        }
        // Counted before the limit is applied, so lines past it are still checked and enter the
        // total that NoteDropped and the count comparison use.
        ++found;
        if (colors.size() == kMaxPaletteSlots)
            continue;
        colors.push_back({(*values)[0], (*values)[1], (*values)[2]});
        // The span covers the whole line without its line end, blanks included, though the values
        // were read from the trimmed one.
        palette.source.spans.emplace_back(lines[i].begin, lines[i].end);
    }
    if (found == 0)
        return {{}, {}, "holds no colors"};
    NoteDropped(read, found);
    // A wrong count is reported, not refused: the colors that follow decide.
    if (count != found)
        read.changes.push_back({PaletteChange::Kind::Count, 0,
                                "the count says " + std::to_string(count) + ", and " +
                                    std::to_string(found) + " colors follow"});
    TakeColors(read, std::move(palette), colors, text);
    return read;
}

PaletteRead ReadGimp(std::string_view text) {
    PaletteRead read;
    Palette palette;
    palette.format = PaletteFormat::Gimp;
    palette.source.lineEnd = LineEndOf(text);
    const std::vector<Line> lines = LinesOf(text);
    const auto content = [&](std::size_t i) {
        return text.substr(lines[i].begin, lines[i].end - lines[i].begin);
    };
    std::size_t i = 1;
    // GIMP reads these only on the lines right after its header.
    for (; i < lines.size(); ++i) {
        const std::string_view line = content(i);
        if (StartsWith(line, "Name:"))
            palette.title = std::string(TrimBlanks(line.substr(5)));
        else if (StartsWith(line, "Channels:"))
            palette.source.gimpAlpha = TrimBlanks(line.substr(9)) == "RGBA";
        else if (!StartsWith(line, "Columns:"))
            break;
    }
    // A first color goes after the header, or after the comments that follow it.
    palette.source.insertAt = lines[i - 1].end;
    std::vector<Rgb> colors;
    std::size_t found = 0;
    bool alpha = false;
    for (; i < lines.size(); ++i) {
        const std::string_view line = TrimBlanks(content(i));
        // Blank lines and comments become no slots, but they stay in the source bytes and so
        // survive an edit.
        if (line.empty() || line.front() == '#') {
            if (!line.empty() && colors.empty())
                palette.source.insertAt = lines[i].end;
            continue;
        }
        std::string_view name;
        // With "Channels: RGBA" each color must have four values, otherwise three; what follows
        // them is the name.
        const std::optional<std::vector<int>> values =
            Bytes(line, palette.source.gimpAlpha ? 4 : 3, &name);
        if (!values)
            return {{}, {}, LineError(i)};
        if (palette.source.gimpAlpha)
            NoteAlpha(read, (*values)[3], found, alpha);
        ++found;
        // Skipping before both pushes keeps names, colors and spans the same length.
        if (colors.size() == kMaxPaletteSlots)
            continue;
        colors.push_back({(*values)[0], (*values)[1], (*values)[2]});
        // GIMP's word for a color without a name, which it writes back for one.
        palette.names.emplace_back(name == "Untitled" ? std::string_view() : name);
        palette.source.spans.emplace_back(lines[i].begin, lines[i].end);
    }
    if (found == 0)
        return {{}, {}, "holds no colors"};
    NoteDropped(read, found);
    TakeColors(read, std::move(palette), colors, text);
    return read;
}

// Goes through unsigned char, because a plain char of 0x80 or more may be negative and would spoil
// the shifts and sums of the callers.
int Byte(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

PaletteRead ReadRaw(std::string_view bytes) {
    PaletteRead read;
    if (bytes.size() % 2 != 0)
        return {{}, {}, "is not a palette: an odd number of bytes cannot be 15-bit words"};
    const std::size_t words = bytes.size() / 2;
    // A whole palette memory: the backgrounds' half and the sprites'.
    const bool halves = words == 2 * kMaxPaletteSlots;
    // Exactly 512 words become two palettes; any other size gives one palette of at most 256, with
    // the rest reported as dropped.
    const std::size_t kept = halves ? words : std::min(words, kMaxPaletteSlots);
    if (!halves)
        NoteDropped(read, words);
    for (std::size_t half = 0; half * kMaxPaletteSlots < kept; ++half) {
        Palette palette;
        palette.format = PaletteFormat::Raw;
        const std::size_t first = half * kMaxPaletteSlots;
        const std::size_t count = std::min(kMaxPaletteSlots, kept - first);
        if (halves)
            palette.title = half == 0 ? "backgrounds" : "sprites";
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = 2 * (first + i);
            // The low byte comes first: FF 7F is 0x7FFF.
            const int word = Byte(bytes, at) | Byte(bytes, at + 1) << 8;
            // The slot reported counts through the whole file, so the first slot of the second
            // half is 256.
            if (word & 0x8000)
                read.changes.push_back({PaletteChange::Kind::Bit15, first + i,
                                        "bit 15 is set, which the hardware ignores"});
            palette.words.push_back(static_cast<std::uint16_t>(word & 0x7FFF));
            // Counted from the start of this half, because Finish is given only this half's bytes
            // as the source.
            palette.source.spans.emplace_back(2 * i, 2 * i + 2);
        }
        Finish(palette, bytes.substr(2 * first, 2 * count));
        read.palettes.push_back(std::move(palette));
    }
    return read;
}

// The caller has made sure of at least 768 bytes, which is 256 colors of three bytes.
PaletteRead ReadAct(std::string_view bytes) {
    PaletteRead read;
    Palette palette;
    palette.format = PaletteFormat::Act;
    std::size_t count = kMaxPaletteSlots;
    if (bytes.size() == 772) {
        palette.source.actTrailer = true;
        // The trailer's two numbers have the high byte first, so 00 10 is a count of 16.
        count = static_cast<std::size_t>(Byte(bytes, 768) << 8 | Byte(bytes, 769));
        palette.source.actTransparent =
            static_cast<std::uint16_t>(Byte(bytes, 770) << 8 | Byte(bytes, 771));
        // A count of 0 or over 256 is taken as the full table; without this a large one would read
        // past the colors.
        if (count == 0 || count > kMaxPaletteSlots)
            count = kMaxPaletteSlots;
    }
    std::vector<Rgb> colors;
    for (std::size_t i = 0; i < count; ++i) {
        colors.push_back({Byte(bytes, 3 * i), Byte(bytes, 3 * i + 1), Byte(bytes, 3 * i + 2)});
        palette.source.spans.emplace_back(3 * i, 3 * i + 3);
    }
    TakeColors(read, std::move(palette), colors, bytes);
    return read;
}

// The top byte is made unsigned before its shift, as 0x80 or more shifted by 24 would not fit an
// int.
std::uint32_t Le32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(Byte(bytes, at) | Byte(bytes, at + 1) << 8 |
                                      Byte(bytes, at + 2) << 16) |
           static_cast<std::uint32_t>(Byte(bytes, at + 3)) << 24;
}

PaletteRead ReadRiff(std::string_view bytes) {
    PaletteRead read;
    // The first 24 bytes are the RIFF header, the "data" chunk's name and size, the version and
    // the count at 22; entries of four bytes follow.
    if (bytes.size() < 24 || bytes.substr(12, 4) != "data")
        return {{}, {}, "is a RIFF palette without its data"};
    const std::size_t count = static_cast<std::size_t>(Byte(bytes, 22) | Byte(bytes, 23) << 8);
    if (count == 0)
        return {{}, {}, "holds no colors"};
    // Both the file and the chunk must have room for the count before any entry is read: 16 colors
    // need 88 bytes and a chunk size of at least 68.
    if (bytes.size() < 24 + 4 * count || Le32(bytes, 16) < 4 + 4 * count)
        return {{}, {}, "is truncated: its count says " + std::to_string(count) + " colors"};
    Palette palette;
    palette.format = PaletteFormat::Riff;
    NoteDropped(read, count);
    std::vector<Rgb> colors;
    for (std::size_t i = 0; i < std::min(count, kMaxPaletteSlots); ++i) {
        const std::size_t at = 24 + 4 * i;
        colors.push_back({Byte(bytes, at), Byte(bytes, at + 1), Byte(bytes, at + 2)});
        // The span takes in the entry's fourth byte, which is not read as color, so that an
        // unchanged slot gets it back on writing.
        palette.source.spans.emplace_back(at, at + 4);
    }
    TakeColors(read, std::move(palette), colors, bytes);
    return read;
}

std::string Number(int value) {
    return std::to_string(value);
}

// Gives the line without its line end; NewText puts one after it, while EditedText puts one before
// an added line.
std::string TextLine(const Palette& palette, std::size_t slot) {
    const Rgb c = WidenWord(palette.words[slot], palette.widening);
    if (palette.format == PaletteFormat::Jasc)
        return Number(c.red) + " " + Number(c.green) + " " + Number(c.blue);
    // GIMP's own layout: each value right-aligned in three places, a tab, the name.
    char line[32];
    std::snprintf(line, sizeof line, "%3d %3d %3d", c.red, c.green, c.blue);
    std::string text = line;
    // ReadGimp demands a fourth value when the file declares RGBA, so a rewritten line needs one
    // too; 255 is opaque.
    if (palette.source.gimpAlpha)
        text += " 255";
    // The name vector may be shorter than the words, or empty, after palette_edit::Normalize.
    const std::string name = slot < palette.names.size() ? palette.names[slot] : std::string();
    return text + "\t" + (name.empty() ? "Untitled" : name);
}

// Compares by position: after an insertion at the front, later slots face the source slot that
// used to be at their index and are rewritten where they differ. A changed widening makes every
// slot count as changed. `slot` must be within the palette's words.
bool SlotKept(const Palette& palette, std::size_t slot) {
    const Palette::Source& source = palette.source;
    if (source.widening != palette.widening || slot >= source.words.size() ||
        slot >= source.spans.size() || palette.words[slot] != source.words[slot])
        return false;
    const std::string name = slot < palette.names.size() ? palette.names[slot] : std::string();
    const std::string was = slot < source.names.size() ? source.names[slot] : std::string();
    return name == was;
}

std::string NewText(const Palette& palette) {
    // What each format's own programs write: CRLF for JASC-PAL, LF for GIMP.
    const std::string end = palette.format == PaletteFormat::Jasc ? "\r\n" : "\n";
    std::string text;
    if (palette.format == PaletteFormat::Jasc) {
        text = "JASC-PAL" + end + "0100" + end + std::to_string(palette.words.size()) + end;
    } else {
        // GIMP takes "Columns:" for a color unless "Name:" comes first.
        text = "GIMP Palette" + end +
               "Name: " + (palette.title.empty() ? std::string("Untitled") : palette.title) + end +
               "Columns: 16" + end + "#" + end;
    }
    for (std::size_t i = 0; i < palette.words.size(); ++i)
        text += TextLine(palette, i) + end;
    return text;
}

// The text as read, with the lines of the slots that changed written anew.
std::string EditedText(const Palette& palette) {
    const Palette::Source& source = palette.source;
    // Replaces the source bytes from `begin` up to `end` with `text`; equal offsets make it an
    // insertion.
    struct Edit {
        std::size_t begin, end;
        std::string text;
    };
    std::vector<Edit> edits;
    const std::size_t before = source.spans.size();
    const std::size_t now = palette.words.size();
    for (std::size_t i = 0; i < std::min(before, now); ++i)
        if (!SlotKept(palette, i))
            edits.push_back({source.spans[i].first, source.spans[i].second, TextLine(palette, i)});
    // Fewer slots: a removed slot's line goes with the line end before it.
    for (std::size_t i = now; i < before; ++i) {
        // The span leaves out line ends, so the one before is taken as well, "\n" and then "\r".
        // Otherwise each removed color would leave an empty line.
        std::size_t begin = source.spans[i].first;
        if (begin > 0 && source.bytes[begin - 1] == '\n')
            --begin;
        if (begin > 0 && source.bytes[begin - 1] == '\r')
            --begin;
        edits.push_back({begin, source.spans[i].second, std::string()});
    }
    // More: new lines after the last one.
    if (now > before) {
        // Each new line starts with the line end and goes in right after the last color's content,
        // so whatever ended the file still ends it.
        const std::size_t at = before > 0 ? source.spans[before - 1].second : source.insertAt;
        std::string added;
        for (std::size_t i = before; i < now; ++i)
            added += source.lineEnd + TextLine(palette, i);
        edits.push_back({at, at, added});
    }
    if (palette.format == PaletteFormat::Jasc && now != before)
        edits.push_back({source.count.first, source.count.second, std::to_string(now)});
    // Applied from the back, because the offsets refer to the text as read and a replacement
    // shifts only what follows it. The JASC count stands before the colors, so growing from 99 to
    // 100 slots changes its length only after the other edits are done.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
        return std::tie(a.begin, a.end) > std::tie(b.begin, b.end);
    });
    std::string text = source.bytes;
    for (const Edit& edit : edits)
        text.replace(edit.begin, edit.end - edit.begin, edit.text);
    return text;
}

void Put(std::string& bytes, std::size_t at, const Rgb& c) {
    bytes[at] = static_cast<char>(c.red);
    bytes[at + 1] = static_cast<char>(c.green);
    bytes[at + 2] = static_cast<char>(c.blue);
}

std::string WriteBinary(const Palette& palette) {
    const Palette::Source& source = palette.source;
    const std::size_t count = palette.words.size();
    // A slot that did not change keeps its bytes as read.
    const auto kept = [&palette](std::size_t i) { return SlotKept(palette, i); };
    switch (palette.format) {
    case PaletteFormat::Raw: {
        std::string bytes(2 * count, '\0');
        for (std::size_t i = 0; i < count; ++i) {
            if (kept(i)) {
                // Copies the bytes rather than the word, so a bit 15 that ReadRaw masked off is
                // still there in an unchanged slot.
                bytes.replace(2 * i, 2, source.bytes, source.spans[i].first, 2);
                continue;
            }
            bytes[2 * i] = static_cast<char>(palette.words[i] & 0xFF);
            bytes[2 * i + 1] = static_cast<char>(palette.words[i] >> 8);
        }
        return bytes;
    }
    case PaletteFormat::Act: {
        const bool read = source.bytes.size() >= 768;
        // The table has 256 entries whatever the count, so a palette must not hold more. Starting
        // from the bytes read keeps the entries past the count.
        std::string bytes = read ? source.bytes.substr(0, 768) : std::string(768, '\0');
        for (std::size_t i = 0; i < count; ++i)
            if (!kept(i))
                Put(bytes, 3 * i, WidenWord(palette.words[i], palette.widening));
        // Past the count, a table as read keeps what it held, a new one zeros.
        if (read && source.actTrailer && count == source.words.size()) {
            bytes += source.bytes.substr(768, 4); // as read, whatever its count said
        } else if (!read || source.actTrailer || count < kMaxPaletteSlots) {
            // Reached by a new table, one whose trailer no longer matches the slots, and one that
            // shrank below 256. A file read without a trailer and still holding 256 slots gets
            // none.
            const std::uint16_t transparent = read ? source.actTransparent : 0xFFFF;
            bytes += static_cast<char>(count >> 8);
            bytes += static_cast<char>(count & 0xFF);
            bytes += static_cast<char>(transparent >> 8);
            bytes += static_cast<char>(transparent & 0xFF);
        }
        return bytes;
    }
    case PaletteFormat::Riff: {
        std::string bytes = "RIFF";
        const auto le32 = [&bytes](std::uint32_t v) {
            for (int s = 0; s < 32; s += 8)
                bytes += static_cast<char>((v >> s) & 0xFF);
        };
        // The size leaves out "RIFF" and itself: 4 for "PAL ", 8 for the chunk's name and size, 4
        // for version and count, then the entries. For 16 colors that is 80, and the chunk's own
        // size is 68.
        le32(static_cast<std::uint32_t>(4 + 8 + 4 + 4 * count));
        bytes += "PAL data";
        le32(static_cast<std::uint32_t>(4 + 4 * count));
        bytes += '\0';
        bytes += '\3';
        bytes += static_cast<char>(count & 0xFF);
        bytes += static_cast<char>(count >> 8);
        for (std::size_t i = 0; i < count; ++i) {
            if (kept(i)) {
                bytes.append(source.bytes, source.spans[i].first, 4);
                continue;
            }
            const Rgb c = WidenWord(palette.words[i], palette.widening);
            // The list of chars keeps the closing zero byte, which a string literal appended here
            // would lose.
            bytes += {static_cast<char>(c.red), static_cast<char>(c.green),
                      static_cast<char>(c.blue), '\0'};
        }
        // A RIFF palette as read, unchanged in count, keeps its header and any chunk after.
        if (!source.bytes.empty() && source.spans.size() == count) {
            // The entries start at 24 in both strings, so only they are replaced, and the rest of
            // the file stays as it was read.
            std::string same = source.bytes;
            same.replace(24, 4 * count, bytes, 24, 4 * count);
            return same;
        }
        return bytes;
    }
    default:
        return std::string();
    }
}

// Joins runs of three or more and lists the others: 0, 1, 2, 5, 7, 8 gives "0-2, 5, 7, 8". Runs
// are found only among neighbours in the vector, so the slots should come in rising order.
std::string SlotList(const std::vector<std::size_t>& slots) {
    std::string text;
    for (std::size_t i = 0; i < slots.size();) {
        std::size_t j = i;
        while (j + 1 < slots.size() && slots[j + 1] == slots[j] + 1)
            ++j;
        if (!text.empty())
            text += ", ";
        text += std::to_string(slots[i]);
        if (j > i)
            text += (j == i + 1 ? ", " : "-") + std::to_string(slots[j]);
        i = j + 1;
    }
    return text;
}

} // namespace

// For a level from 0 to 31. Level 31 gives 255, 248 and 255 in the order of the cases, level 16
// gives 131, 128 and 132.
int Widen(int level, Widening widening) {
    switch (widening) {
    case Widening::Scaled:
        return level * 255 / 31;
    case Widening::Times8:
        return level * 8;
    case Widening::Times8Top:
        // The level's top three bits fill the three low bits that the multiplication leaves at 0.
        return level * 8 + (level >> 2);
    }
    return level * 8;
}

PaletteRead ReadPalette(std::string_view bytes, std::string_view name) {
    if (bytes.empty())
        return {{}, {}, "is empty"};
    if (bytes.size() > kMaxFileBytes)
        return {{}, {}, "is too large to be a palette"};
    PaletteRead read;
    // Signatures are tried before size and name, so a text or RIFF palette is recognized under any
    // name. A file of 772 bytes without a signature is taken as ACT whatever its name, but one of
    // 768 only when named .act; otherwise it is raw, 384 words of which 256 are kept.
    if (bytes.size() >= 12 && StartsWith(bytes, "RIFF") && bytes.substr(8, 4) == "PAL ")
        read = ReadRiff(bytes);
    else if (StartsWith(bytes, "JASC-PAL"))
        read = ReadJasc(bytes);
    else if (StartsWith(bytes, "GIMP Palette"))
        read = ReadGimp(bytes);
    else if ((bytes.size() == 768 || bytes.size() == 772) &&
             (EndsWith(name, ".act") || bytes.size() == 772))
        read = ReadAct(bytes);
    else if (bytes.size() % 2 == 0 && !EndsWith(name, ".act") && !EndsWith(name, ".gpl"))
        read = ReadRaw(bytes);
    else
        return {{}, {}, "is not a palette file of any format this program reads"};
    return read;
}

// `changes` may be null. It only gains entries, so what reading reported can stay in the same
// vector.
std::string WritePalette(const Palette& given, std::vector<PaletteChange>* changes) {
    // What was read in another format keeps nothing of its layout.
    Palette fresh;
    // Old spans would point into bytes of another layout. With the source emptied, SlotKept is
    // false for every slot, and the text formats go through NewText; words, names and widening are
    // carried over.
    const bool other = !given.source.bytes.empty() && given.source.format != given.format;
    if (other) {
        fresh = given;
        fresh.source = Palette::Source{};
    }
    const Palette& palette = other ? fresh : given;
    if (changes) {
        // Only the GIMP format writes names, so each named slot is reported for the others.
        if (palette.format != PaletteFormat::Gimp)
            for (std::size_t i = 0; i < palette.names.size() && i < palette.words.size(); ++i)
                if (!palette.names[i].empty())
                    changes->push_back(
                        {PaletteChange::Kind::Dropped, i, "names are not kept in this format"});
    }
    const bool text =
        palette.format == PaletteFormat::Jasc || palette.format == PaletteFormat::Gimp;
    const bool sameKind = !palette.source.bytes.empty();
    if (text)
        return sameKind ? EditedText(palette) : NewText(palette);
    return WriteBinary(palette);
}

namespace {

// One table serves both directions, so a name that NameIn gives is one that NamedIn finds again.
constexpr std::array<std::pair<PaletteFormat, std::string_view>, 5> kFormatNames{{
    {PaletteFormat::Jasc, "jasc"},
    {PaletteFormat::Gimp, "gimp"},
    {PaletteFormat::Raw, "raw"},
    {PaletteFormat::Act, "act"},
    {PaletteFormat::Riff, "riff"},
}};
constexpr std::array<std::pair<Widening, std::string_view>, 3> kWideningNames{{
    {Widening::Scaled, "scaled"},
    {Widening::Times8, "times8"},
    {Widening::Times8Top, "times8top"},
}};

// A value without a row gives an empty view, not an error.
template <typename Value, std::size_t N>
std::string_view NameIn(const std::array<std::pair<Value, std::string_view>, N>& names,
                        Value value) {
    for (const auto& [v, name] : names)
        if (v == value)
            return name;
    return {};
}

// The match is exact, including case, unlike the file name endings.
template <typename Value, std::size_t N>
std::optional<Value> NamedIn(const std::array<std::pair<Value, std::string_view>, N>& names,
                             std::string_view name) {
    for (const auto& [v, n] : names)
        if (n == name)
            return v;
    return std::nullopt;
}

} // namespace

std::string_view FormatName(PaletteFormat format) {
    return NameIn(kFormatNames, format);
}

std::optional<PaletteFormat> FormatNamed(std::string_view name) {
    return NamedIn(kFormatNames, name);
}

std::string_view WideningName(Widening widening) {
    return NameIn(kWideningNames, widening);
}

std::optional<Widening> WideningNamed(std::string_view name) {
    return NamedIn(kWideningNames, name);
}

// Goes by the ending alone. A name in .pal gives Jasc, although ReadPalette also accepts RIFF and
// raw contents under that name.
std::optional<PaletteFormat> FormatForName(std::string_view name) {
    if (EndsWith(name, ".pal"))
        return PaletteFormat::Jasc;
    if (EndsWith(name, ".gpl"))
        return PaletteFormat::Gimp;
    if (EndsWith(name, ".act"))
        return PaletteFormat::Act;
    if (EndsWith(name, ".bin") || EndsWith(name, ".gbapal"))
        return PaletteFormat::Raw;
    return std::nullopt;
}

// Raw files store the 5-bit levels themselves, so a widening has no effect on them.
bool Widens(PaletteFormat format) {
    return format != PaletteFormat::Raw;
}

std::string DescribeChanges(const std::vector<PaletteChange>& changes) {
    // One sentence a kind and detail, naming its slots.
    std::vector<std::pair<std::string, std::vector<std::size_t>>> groups;
    for (const PaletteChange& change : changes) {
        std::string what = change.detail;
        // The detail of an off-grid slot quotes its own values and would split the slots into many
        // groups; a common sentence brings them into one.
        if (change.kind == PaletteChange::Kind::OffGrid)
            what = "8-bit values on no widening's grid, read as the level below";
        // A linear search in a vector keeps the groups in the order in which their first change
        // was reported.
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const auto& g) { return g.first == what; });
        if (it == groups.end()) {
            groups.push_back({what, {}});
            it = groups.end() - 1;
        }
        it->second.push_back(change.slot);
    }
    std::string text;
    for (const auto& [what, slots] : groups) {
        if (!text.empty())
            text += "; ";
        // These two describe the whole file, so no slot is named. They are recognized by their
        // wording, so the texts made in ReadJasc and NoteDropped must keep "count" and "past the
        // 256th", and no detail about single slots may contain either.
        const bool whole = what.find("count") != std::string::npos ||
                           what.find("past the 256th") != std::string::npos;
        if (whole)
            text += what;
        else
            text += (slots.size() == 1 ? "slot " : "slots ") + SlotList(slots) + ": " + what;
    }
    return text;
}
