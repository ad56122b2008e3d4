// Palette files, read and written exactly: JASC-PAL and GIMP text, raw little-endian 15-bit
// words, the 768- or 772-byte color table (.act) and the RIFF palette. What a file holds that a
// 15-bit palette cannot keep is reported slot by slot, never dropped silently; a file read and
// written back unchanged is the same bytes, and after an edit only the edited slots' lines or
// bytes and the count differ.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class PaletteFormat { Jasc, Gimp, Raw, Act, Riff };

// How a 5-bit level becomes the 8-bit value a file stores. Reading takes value / 8 (the
// truncation the window uses for a screen color) for all of them.
enum class Widening {
    Scaled,    // level·255/31 rounded down: white is 255
    Times8,    // level·8: what the window shows, white is 248
    Times8Top, // level·8 plus the level's top three bits: white is 255
};

inline constexpr std::size_t kMaxPaletteSlots = 256;

int Widen(int level, Widening widening);

// Something of a file that a 15-bit palette does not keep as it was.
struct PaletteChange {
    enum class Kind {
        OffGrid, // 8-bit values on none of the widenings' grid: kept as read until edited
        Bit15,   // a raw word with bit 15 set, which the hardware ignores
        Alpha,   // an alpha value other than opaque, which a 15-bit color has no room for
        Dropped, // colors past the 256th
        Count,   // a count that disagrees with the colors that follow
    };
    Kind kind;
    std::size_t slot = 0; // the first slot concerned
    std::string detail;   // in words, for the user
};

struct Palette {
    PaletteFormat format = PaletteFormat::Jasc;
    Widening widening = Widening::Scaled;
    std::vector<std::uint16_t> words; // each 0 to 32767
    std::vector<std::string> names;   // a name per slot, GIMP's; empty where none
    std::string title;                // GIMP's Name:, or the half of a whole palette memory

    // What was read, so that a write changes only what changed. Empty for a new palette.
    struct Source {
        PaletteFormat format = PaletteFormat::Jasc;
        Widening widening = Widening::Scaled;
        std::string bytes;
        std::vector<std::uint16_t> words; // the words as read
        std::vector<std::string> names;
        // Text: where each slot's line starts and ends (without its line end), and the count's
        // digits (JASC). Binary: where each slot's bytes start.
        std::vector<std::pair<std::size_t, std::size_t>> spans;
        std::pair<std::size_t, std::size_t> count{0, 0};
        // Where a slot added to an empty palette's text goes.
        std::size_t insertAt = 0;
        std::string lineEnd = "\r\n";
        bool gimpAlpha = false;  // GIMP's "Channels: RGBA"
        bool actTrailer = false; // the 772-byte table
        std::uint16_t actTransparent = 0xFFFF;
    } source;
};

struct PaletteRead {
    std::vector<Palette> palettes; // one, or the two halves of a whole palette memory
    std::vector<PaletteChange> changes;
    std::string error; // why nothing could be read; empty on success
};

// `name` only decides where the content cannot (a 768-byte file: a table or 384 words).
PaletteRead ReadPalette(std::string_view bytes, std::string_view name);

// The file's bytes, in `palette.format` and its widening, keeping what `palette.source` holds
// where the slots did not change. `changes` hears what the format could not keep.
std::string WritePalette(const Palette& palette, std::vector<PaletteChange>* changes = nullptr);

// The names the command line and the manual use: "jasc", "gimp", "raw", "act", "riff"; and
// "scaled", "times8", "times8top".
std::string_view FormatName(PaletteFormat format);
std::optional<PaletteFormat> FormatNamed(std::string_view name);
std::string_view WideningName(Widening widening);
std::optional<Widening> WideningNamed(std::string_view name);
// The format a file's name asks for: .pal is JASC-PAL, .gpl GIMP, .act the table, .bin and
// .gbapal raw words; nothing for any other name.
std::optional<PaletteFormat> FormatForName(std::string_view name);
// Whether the format stores 8-bit values, and so has a widening.
bool Widens(PaletteFormat format);

// One line for the user: "slots 3 and 9: ..." from a list of changes.
std::string DescribeChanges(const std::vector<PaletteChange>& changes);
