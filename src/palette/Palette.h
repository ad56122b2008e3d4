// A palette as a file gives it: up to 256 words of 15 bits with their names, the format and the
// widening it came in, and what the file held beyond them, so that writing it back changes only
// what changed. Also what reading it could not keep exactly, slot by slot.
#pragma once

#include "colormodel/Widening.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct FileFormat;

// Something of a file that a 15-bit palette does not keep as it was.
struct PaletteChange {
    enum class Kind {
        OffGrid, // 8-bit values on none of the widenings' grid: kept as read until edited
        Bit15,   // a raw word with bit 15 set, which the hardware ignores
        Alpha,   // an alpha value other than opaque, which a 15-bit color has no room for
        Dropped, // colors past the 256th, or names a format cannot hold
        Count,   // a count that disagrees with the colors that follow
        Reading, // another format reads the file too, otherwise: nothing is lost, but it is told
    };
    Kind kind;
    std::size_t slot = 0; // the first slot concerned
    std::string detail;   // in words, for the user
    // Reading: the format that reads the file otherwise, for the user to choose.
    const FileFormat* other = nullptr;
};

// One line for the user: "slots 3 and 9: ..." from a list of changes.
std::string DescribeChanges(const std::vector<PaletteChange>& changes);
// The same changes, their slots counted from `by` on.
std::vector<PaletteChange> ShiftedChanges(std::vector<PaletteChange> changes, std::size_t by);

struct Palette {
    const FileFormat* format = nullptr; // null for a palette no file has given a format yet
    Widening widening = Widening::Scaled;
    std::vector<std::uint16_t> words; // each 0 to 32767
    std::vector<std::string> names;   // a name per slot, GIMP's; empty where none
    std::string title;                // GIMP's Name:, or the half of a whole palette memory
    // 8-bit values the user typed for a slot: an 8-bit format writes them while the slot holds
    // the word they read as (each value / 8), whatever the widening.
    std::vector<std::optional<Rgb8>> typed;

    // A picture's pixels where the user had them follow their colors to other slots: for each
    // index of `base` (the picture they were first read from), the slot its color is in now,
    // and for each slot the index of `base` whose tRNS alpha it takes (-1: opaque). A save into
    // the picture writes its pixels anew from `base`; without this, every pixel keeps its index.
    struct Pixels {
        std::shared_ptr<const std::string> base;
        std::vector<int> slotOf;
        std::vector<int> alphaOf;
        // The highest slot a pixel shows.
        int highest = -1;
    };
    std::optional<Pixels> pixels;

    // What was read, so that a write changes only what changed. Empty for a new palette.
    struct Source {
        const FileFormat* format = nullptr;
        Widening widening = Widening::Scaled;
        std::string bytes;
        std::vector<std::uint16_t> words; // the words as read
        // An 8-bit file's values as read, a slot each, and the alpha where a line gave one
        // (-1 where none): an edit keeps the values of the channels it did not change.
        std::vector<Rgb8> colors;
        std::vector<int> alphas;
        std::vector<std::string> names;
        // Text: where each slot's line starts and ends (without its line end), and the count's
        // digits (JASC). Binary: where each slot's bytes start.
        std::vector<std::pair<std::size_t, std::size_t>> spans;
        std::pair<std::size_t, std::size_t> count{0, 0};
        // Colors past the last slot, which the bytes keep as read and a save of the same format
        // writes back after the slots.
        std::size_t extra = 0;
        // Where a slot added to an empty palette's text goes.
        std::size_t insertAt = 0;
        std::string lineEnd = "\r\n";
        bool gimpAlpha = false;  // GIMP's "Channels: RGBA"
        bool actTrailer = false; // the 772-byte table
        std::uint16_t actTransparent = 0xFFFF;
        // A picture's palette: what the picture is, for the view that shows it and for the save
        // that must fit its pixels. The pixels themselves stay in `bytes`, decoded on demand.
        struct Picture {
            std::uint32_t width = 0;
            std::uint32_t height = 0;
            int bitDepth = 0;
            int colorType = 0; // PNG's: 3 indexed; 0 grey, 2 truecolor, 4 and 6 with alpha
            bool interlaced = false;
            // The highest palette index a pixel uses; -1 where the pixels hold colors instead.
            int highestIndex = -1;
            // How many pixels use each index, 256 of them; empty where the pixels hold colors.
            std::vector<std::uint32_t> uses;
            // Whether the picture has a palette of its own, which a save can replace.
            bool Indexed() const { return colorType == 3; }
        };
        std::optional<Picture> picture;
    } source;
};

struct PaletteRead {
    std::vector<Palette> palettes; // one, or the two halves of a whole palette memory
    std::vector<PaletteChange> changes;
    std::string error; // why nothing could be read; empty on success
};
