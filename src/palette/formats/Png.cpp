// Indexed PNG pictures as palette files: the PLTE chunk's colors are the slots, and a save
// replaces that chunk (and tRNS where the alpha needs it) with every other byte of the picture
// kept, its pixels above all. A picture without a palette of its own gives its colors to read
// and is never saved into. A new file is a palette picture: one pixel a slot.
#include "FormatParts.h"
#include "PngChunks.h"
#include "PngDecode.h"
#include "PngEncode.h"

#include "colormodel/PaletteRules.h"

#include <zlib.h>

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

// Defined last, from the functions below; the reader names it in what it reads.
extern const FileFormat kPngFormat;

namespace {

using namespace format_parts;
using Picture = Palette::Source::Picture;

constexpr int kIndexed = 3;
// Past this many colors a picture without a palette is refused by a count that says "more".
constexpr std::size_t kMostCounted = 65536;

Recognition Recognize(std::string_view bytes, std::string_view) {
    // The first four bytes claim it, so that a signature a text transfer damaged is named.
    return bytes.starts_with("\x89PNG") ? Recognition::Content : Recognition::No;
}

std::string Size(const Picture& picture) {
    return std::to_string(picture.width) + " \xC3\x97 " + std::to_string(picture.height);
}

std::string Kind(int colorType) {
    switch (colorType) {
    case 0:
        return "grey";
    case 2:
        return "truecolor";
    case 4:
        return "grey and alpha";
    case 6:
        return "truecolor and alpha";
    default:
        return "indexed";
    }
}

bool KnownDepth(int colorType, int bitDepth) {
    switch (colorType) {
    case 0:
        return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
    case kIndexed:
        return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8;
    case 2:
    case 4:
    case 6:
        return bitDepth == 8 || bitDepth == 16;
    default:
        return false;
    }
}

// The header, or why the picture is not read, as a phrase after the file's name.
std::string Header(std::string_view ihdr, Picture& picture) {
    picture.width = png_chunks::Be32(ihdr, 0);
    picture.height = png_chunks::Be32(ihdr, 4);
    picture.bitDepth = format_parts::Byte(ihdr, 8);
    picture.colorType = format_parts::Byte(ihdr, 9);
    picture.interlaced = format_parts::Byte(ihdr, 12) == 1;
    if (picture.width == 0 || picture.height == 0)
        return "is a PNG picture of " + Size(picture) + " pixels, which holds none";
    if (picture.width > png_decode::kMostSide || picture.height > png_decode::kMostSide)
        return "is a PNG picture of " + Size(picture) + " pixels, past the 16384 \xC3\x97 16384 " +
               "this program reads";
    if (!KnownDepth(picture.colorType, picture.bitDepth))
        return "is a PNG picture of no kind the format knows (color type " +
               std::to_string(picture.colorType) + ", bit depth " +
               std::to_string(picture.bitDepth) + ")";
    if (format_parts::Byte(ihdr, 10) != 0 || format_parts::Byte(ihdr, 11) != 0 ||
        format_parts::Byte(ihdr, 12) > 1)
        return "is a PNG picture of a compression, filter or interlace method the format does "
               "not know";
    const std::uint64_t bytes = png_decode::PixelBytes(
        picture.width, picture.height, picture.bitDepth, picture.colorType, picture.interlaced);
    if (bytes > png_decode::kMostPixelBytes)
        return "is a PNG picture of " + Size(picture) + " pixels, whose " +
               std::to_string(bytes >> 20) + " MiB of pixel data are past the 64 MiB this " +
               "program decodes";
    return {};
}

void SeeIndices(void* context, const png_decode::Row& row) {
    std::vector<std::uint32_t>& uses = *static_cast<std::vector<std::uint32_t>*>(context);
    for (std::uint32_t i = 0; i < row.count; ++i)
        ++uses[row.samples[i]];
}

// A picture's colors where it has no palette: each one's first place in reading order (row by
// row, whatever the order the interlace passes bring them in), the first 256 of them kept.
struct Colors {
    std::uint32_t width = 0;
    std::unordered_map<std::uint32_t, std::size_t> index;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> first; // place, RGBA
    std::unordered_set<std::uint32_t> more;                     // past the 256th, counted
    bool alpha = false;
};

void SeeColors(void* context, const png_decode::Row& row) {
    Colors& colors = *static_cast<Colors*>(context);
    for (std::uint32_t i = 0; i < row.count; ++i) {
        const std::uint8_t* p = row.samples + 4 * static_cast<std::size_t>(i);
        const std::uint32_t rgba = static_cast<std::uint32_t>(p[0]) << 24 |
                                   static_cast<std::uint32_t>(p[1]) << 16 |
                                   static_cast<std::uint32_t>(p[2]) << 8 | p[3];
        colors.alpha = colors.alpha || p[3] != 255;
        const std::uint64_t place = static_cast<std::uint64_t>(row.y) * colors.width + row.first +
                                    static_cast<std::uint64_t>(i) * row.step;
        if (const auto found = colors.index.find(rgba); found != colors.index.end()) {
            auto& seen = colors.first[found->second];
            seen.first = std::min(seen.first, place);
        } else if (colors.first.size() < kMaxPaletteSlots) {
            colors.index.emplace(rgba, colors.first.size());
            colors.first.emplace_back(place, rgba);
        } else if (colors.more.size() < kMostCounted) {
            colors.more.insert(rgba);
        }
    }
}

PaletteRead ReadColors(std::string_view bytes, Palette palette) {
    const Picture& picture = *palette.source.picture;
    Colors colors;
    colors.width = picture.width;
    if (std::string why = png_decode::Decode(bytes, SeeColors, &colors); !why.empty())
        return Failed(std::move(why));
    const std::string kind = "a " + Kind(picture.colorType) + " PNG picture";
    if (!colors.more.empty()) {
        const std::size_t count = colors.first.size() + colors.more.size();
        return Failed("is " + kind + " of " +
                      (colors.more.size() == kMostCounted ? "more than " : std::string()) +
                      std::to_string(count) + " colors, and a palette holds 256 at most");
    }
    std::sort(colors.first.begin(), colors.first.end());
    PaletteRead read;
    std::vector<Rgb8> rgb;
    bool noted = false;
    for (const auto& [place, rgba] : colors.first) {
        rgb.push_back({static_cast<int>(rgba >> 24), static_cast<int>((rgba >> 16) & 0xFF),
                       static_cast<int>((rgba >> 8) & 0xFF)});
        const int alpha = static_cast<int>(rgba & 0xFF);
        palette.source.alphas.push_back(colors.alpha ? alpha : -1);
        if (rgb.size() > 1)
            NoteAlpha(read, alpha, rgb.size() - 1, noted);
    }
    read.changes.push_back({PaletteChange::Kind::Reading, 0,
                            "the picture is " + kind + " without a palette of its own: its " +
                                std::to_string(rgb.size()) +
                                " colors are read in the order they first appear, and a save "
                                "asks for a palette file"});
    TakeColors(read, std::move(palette), rgb, bytes);
    return read;
}

PaletteRead Read(std::string_view bytes) {
    const png_chunks::Chunks chunks = png_chunks::Walk(bytes);
    if (!chunks.error.empty())
        return Failed(chunks.error);
    Palette palette;
    palette.format = &kPngFormat;
    palette.source.picture = Picture();
    Picture& picture = *palette.source.picture;
    const png_chunks::Chunk& ihdr = chunks.list.front();
    if (std::string why = Header(bytes.substr(ihdr.DataBegin(), ihdr.size), picture); !why.empty())
        return Failed(std::move(why));
    if (!picture.Indexed())
        return ReadColors(bytes, std::move(palette));
    const png_chunks::Chunk* plte = chunks.Find("PLTE");
    if (!plte)
        return Failed("is an indexed PNG picture without its PLTE chunk, the palette");
    if (plte->size == 0 || plte->size % 3 != 0 || plte->size > 3 * kMaxPaletteSlots)
        return Failed("is a PNG picture whose PLTE chunk is not 1 to 256 whole colors");
    picture.uses.assign(256, 0);
    if (std::string why = png_decode::Decode(bytes, SeeIndices, &picture.uses); !why.empty())
        return Failed(std::move(why));
    int highest = -1;
    for (int i = 0; i < 256; ++i)
        if (picture.uses[static_cast<std::size_t>(i)] > 0)
            highest = i;
    picture.highestIndex = highest;
    PaletteRead read;
    const std::size_t entries = plte->size / 3;
    const std::size_t held = std::size_t{1} << picture.bitDepth;
    // The projects' converter takes what the depth can index; the rest stay in the file.
    const std::size_t kept = std::min(entries, held);
    if (entries > kept) {
        palette.source.extra = entries - kept;
        read.changes.push_back(
            {PaletteChange::Kind::Dropped, kept,
             "the picture's PLTE chunk holds " + std::to_string(entries) + " colors, and a " +
                 std::to_string(picture.bitDepth) + "-bit picture shows " + std::to_string(held) +
                 ": the " + std::to_string(entries - kept) +
                 " past them are not shown, and stay in the picture while the count does"});
    }
    if (static_cast<std::size_t>(highest) >= entries)
        read.changes.push_back({PaletteChange::Kind::Count, 0,
                                "the picture's pixels use index " + std::to_string(highest) +
                                    ", past its " + std::to_string(entries) + " colors"});
    const png_chunks::Chunk* trns = chunks.Find("tRNS");
    std::vector<Rgb8> colors;
    bool noted = false;
    for (std::size_t i = 0; i < kept; ++i) {
        const std::size_t at = plte->DataBegin() + 3 * i;
        colors.push_back({format_parts::Byte(bytes, at), format_parts::Byte(bytes, at + 1),
                          format_parts::Byte(bytes, at + 2)});
        palette.source.spans.emplace_back(at, at + 3);
        const int alpha =
            trns && i < trns->size ? format_parts::Byte(bytes, trns->DataBegin() + i) : -1;
        palette.source.alphas.push_back(alpha);
        // Slot 0 is the one the consoles leave transparent: its alpha is what it should be.
        if (i > 0 && alpha >= 0)
            NoteAlpha(read, alpha, i, noted);
    }
    TakeColors(read, std::move(palette), colors, bytes);
    return read;
}

// A palette picture for a palette of no picture: one pixel a slot in one row, at the smallest
// depth that indexes them all.
std::string NewPicture(const Palette& palette) {
    const std::size_t count = palette.words.size();
    const int depth = count <= 2 ? 1 : count <= 4 ? 2 : count <= 16 ? 4 : 8;
    std::string ihdr;
    for (const std::uint32_t v : {static_cast<std::uint32_t>(count), std::uint32_t{1}})
        for (int shift = 24; shift >= 0; shift -= 8)
            ihdr += static_cast<char>((v >> shift) & 0xFF);
    ihdr += {static_cast<char>(depth), static_cast<char>(kIndexed), '\0', '\0', '\0'};
    std::string plte;
    for (std::size_t i = 0; i < count; ++i) {
        const Rgb8 c = SavedColor(palette, i);
        plte += {static_cast<char>(c.red), static_cast<char>(c.green), static_cast<char>(c.blue)};
    }
    // The row: its filter byte (none), then index i in pixel i, packed high bits first.
    std::string row(1 + (count * static_cast<std::size_t>(depth) + 7) / 8, '\0');
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t bit = i * static_cast<std::size_t>(depth);
        row[1 + bit / 8] = static_cast<char>(static_cast<unsigned char>(row[1 + bit / 8]) |
                                             i << (8 - depth - bit % 8));
    }
    uLongf size = compressBound(static_cast<uLong>(row.size()));
    std::string idat(size, '\0');
    compress2(reinterpret_cast<Bytef*>(idat.data()), &size,
              reinterpret_cast<const Bytef*>(row.data()), static_cast<uLong>(row.size()), 9);
    idat.resize(size);
    return std::string(png_chunks::kSignature) + png_chunks::Make("IHDR", ihdr) +
           png_chunks::Make("PLTE", plte) + png_chunks::Make("IDAT", idat) +
           png_chunks::Make("IEND", {});
}

bool OfPicture(const Palette& palette) {
    return palette.source.format == &kPngFormat && !palette.source.bytes.empty() &&
           palette.source.picture;
}

// The tRNS data a save writes: the picture's own, cut to the slots where they are fewer.
std::string Alphas(const Palette& palette, std::string_view old) {
    std::string data(old);
    if (data.size() > palette.words.size())
        data.resize(palette.words.size());
    return data;
}

// The data of a chunk of the picture, or nothing where it has none.
std::optional<std::string_view> ChunkData(std::string_view bytes, const png_chunks::Chunks& chunks,
                                          std::string_view type) {
    const png_chunks::Chunk* chunk = chunks.Find(type);
    if (!chunk)
        return std::nullopt;
    return bytes.substr(chunk->DataBegin(), chunk->size);
}

// Pixels that follow their colors: the picture's pixels as first read, each index taken to the
// slot its color is in now.
struct Following {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const std::vector<int>* slotOf = nullptr;
    std::vector<std::uint8_t> indices;
};

void TakeFollowing(void* context, const png_decode::Row& row) {
    Following& into = *static_cast<Following*>(context);
    if (row.y >= into.height)
        return;
    std::uint8_t* line = into.indices.data() + static_cast<std::size_t>(row.y) * into.width;
    for (std::uint32_t i = 0; i < row.count; ++i) {
        const std::uint64_t x = row.first + static_cast<std::uint64_t>(i) * row.step;
        const int to = (*into.slotOf)[row.samples[i]];
        if (x < into.width)
            line[x] = static_cast<std::uint8_t>(to < 0 ? row.samples[i] : to);
    }
}

// What a save into the picture writes where its pixels follow their colors: the pixel data anew,
// and the chunks that name an index (tRNS, bKGD) as their colors went; empty where the pixels
// could not be read or written again.
struct Followed {
    std::string idat;
    std::string alphas;
    std::optional<std::string> background;
};

std::optional<Followed> Follow(const Palette& palette, const png_chunks::Chunks& chunks) {
    const Palette::Pixels& pixels = *palette.pixels;
    const Picture& picture = *palette.source.picture;
    Following following;
    following.width = picture.width;
    following.height = picture.height;
    following.slotOf = &pixels.slotOf;
    following.indices.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
    if (pixels.slotOf.size() < 256 ||
        !png_decode::Decode(*pixels.base, TakeFollowing, &following).empty())
        return std::nullopt;
    Followed followed;
    followed.idat = png_encode::IndexedPixelData(picture.width, picture.height, picture.bitDepth,
                                                 picture.interlaced, following.indices);
    if (followed.idat.empty())
        return std::nullopt;
    const png_chunks::Chunks base = png_chunks::Walk(*pixels.base);
    const std::string_view baseAlphas = ChunkData(*pixels.base, base, "tRNS").value_or("");
    std::string alphas;
    for (std::size_t slot = 0; slot < palette.words.size(); ++slot) {
        const int from = slot < pixels.alphaOf.size() ? pixels.alphaOf[slot] : -1;
        alphas += from >= 0 && static_cast<std::size_t>(from) < baseAlphas.size()
                      ? baseAlphas[static_cast<std::size_t>(from)]
                      : '\xFF';
    }
    // Opaque is what a slot past the chunk's end is: the chunk says no more than it must.
    while (!alphas.empty() && alphas.back() == '\xFF')
        alphas.pop_back();
    followed.alphas = std::move(alphas);
    // The pixels' indices are the first picture's: so is the background's.
    if (const auto background = ChunkData(*pixels.base, base, "bKGD");
        background && background->size() == 1 && chunks.Find("bKGD")) {
        const int to = pixels.slotOf[static_cast<unsigned char>((*background)[0])];
        if (to >= 0)
            followed.background = std::string(1, static_cast<char>(to));
    }
    return followed;
}

std::string Write(const Palette& palette) {
    if (!OfPicture(palette))
        return NewPicture(palette);
    const Palette::Source& source = palette.source;
    // Never saved into (the check refuses it); the bytes as read stand for the picture.
    if (!source.picture->Indexed())
        return source.bytes;
    const std::string_view was = source.bytes;
    const png_chunks::Chunks chunks = png_chunks::Walk(was);
    const std::size_t count = palette.words.size();
    std::optional<Followed> followed;
    if (palette.pixels) {
        followed = Follow(palette, chunks);
        // Written without its pixels, the file would show another picture: nothing is written,
        // and the save, reading that back, refuses.
        if (!followed)
            return {};
    }
    const bool sameCount = count == source.spans.size();
    std::string plte;
    for (std::size_t i = 0; i < count; ++i) {
        const Rgb8 c = SavedColor(palette, i);
        plte += {static_cast<char>(c.red), static_cast<char>(c.green), static_cast<char>(c.blue)};
    }
    const png_chunks::Chunk* oldPlte = chunks.Find("PLTE");
    if (sameCount)
        plte += was.substr(oldPlte->DataBegin() + 3 * count, oldPlte->size - 3 * count);
    const png_chunks::Chunk* oldTrns = chunks.Find("tRNS");
    const std::string_view oldAlphas =
        oldTrns ? was.substr(oldTrns->DataBegin(), oldTrns->size) : std::string_view();
    const std::string alphas = followed    ? followed->alphas
                               : sameCount ? std::string(oldAlphas)
                                           : Alphas(palette, oldAlphas);
    std::string bytes(png_chunks::kSignature);
    bool pixelsWritten = false;
    for (const png_chunks::Chunk& chunk : chunks.list) {
        const std::string_view whole = was.substr(chunk.begin, chunk.End() - chunk.begin);
        const std::string_view data = was.substr(chunk.DataBegin(), chunk.size);
        if (chunk.type == "PLTE") {
            bytes += plte == data ? std::string(whole) : png_chunks::Make("PLTE", plte);
            // A picture without one takes it right after its palette, where the format wants it.
            if (!oldTrns && !alphas.empty())
                bytes += png_chunks::Make("tRNS", alphas);
        } else if (chunk.type == "tRNS") {
            // A chunk that says nothing is left out; the format has no empty one.
            if (alphas == oldAlphas)
                bytes += whole;
            else if (!alphas.empty())
                bytes += png_chunks::Make("tRNS", alphas);
        } else if (chunk.type == "hIST" && (!sameCount || followed)) {
            // A count a color, of colors that are no longer there: dropped, as the check says.
        } else if (chunk.type == "IDAT" && followed) {
            // The new pixel data takes the place of the first of the old chunks, and all of them.
            if (!pixelsWritten)
                bytes += followed->idat;
            pixelsWritten = true;
        } else if (chunk.type == "bKGD" && followed && followed->background &&
                   *followed->background != data) {
            bytes += png_chunks::Make("bKGD", *followed->background);
        } else {
            bytes += whole;
        }
    }
    bytes += was.substr(chunks.list.back().End());
    return bytes;
}

std::string Check(const Palette& palette, std::vector<PaletteChange>* changes) {
    if (!OfPicture(palette))
        return {};
    const Palette::Source& source = palette.source;
    const Picture& picture = *source.picture;
    if (!picture.Indexed())
        return "is a " + Kind(picture.colorType) +
               " PNG picture without a palette of its own, which no palette is saved into: save "
               "the palette to a palette file instead";
    const std::size_t count = palette.words.size();
    const std::size_t held = std::size_t{1} << picture.bitDepth;
    const std::string has = "the palette has " + std::to_string(count);
    if (count > held)
        return "cannot take the palette: a " + std::to_string(picture.bitDepth) +
               "-bit picture holds " + std::to_string(held) + " colors; " + has;
    const int highest = palette.pixels ? palette.pixels->highest : picture.highestIndex;
    if (highest >= 0 && count < static_cast<std::size_t>(highest) + 1)
        return "cannot take the palette: its pixels use indices up to " + std::to_string(highest) +
               ", so it needs " + std::to_string(highest + 1) + " colors; " + has;
    const png_chunks::Chunks chunks = png_chunks::Walk(source.bytes);
    const std::string_view indexed =
        palette.pixels ? std::string_view(*palette.pixels->base) : std::string_view(source.bytes);
    const png_chunks::Chunks baseChunks =
        palette.pixels ? png_chunks::Walk(indexed) : png_chunks::Chunks{};
    const png_chunks::Chunk* bkgd = (palette.pixels ? baseChunks : chunks).Find("bKGD");
    if (bkgd && bkgd->size == 1) {
        std::size_t index = static_cast<unsigned char>(indexed[bkgd->DataBegin()]);
        if (palette.pixels && palette.pixels->slotOf.size() > index &&
            palette.pixels->slotOf[index] >= 0)
            index = static_cast<std::size_t>(palette.pixels->slotOf[index]);
        if (index >= count)
            return "cannot take the palette: its background color (bKGD) is index " +
                   std::to_string(index) + ", past the palette's " + std::to_string(count) +
                   " colors";
    }
    if (!changes || (count == source.spans.size() && !palette.pixels))
        return {};
    const auto drop = [&](std::string what) {
        changes->push_back({PaletteChange::Kind::Dropped, count, std::move(what)});
    };
    const bool sameCount = count == source.spans.size();
    if (chunks.Find("hIST"))
        drop("the picture's hIST chunk counts the pixels of each old color and is left out");
    if (source.extra > 0 && !sameCount)
        drop("the picture's " + std::to_string(source.extra) + " PLTE colors past the " +
             std::to_string(held) + " its depth shows are left out");
    // Where the pixels follow their colors, each alpha goes with its color instead.
    if (const png_chunks::Chunk* trns = chunks.Find("tRNS");
        trns && trns->size > count && !palette.pixels)
        drop("the picture's tRNS chunk is cut to the palette's " + std::to_string(count) +
             " colors");
    return {};
}

} // namespace

const FileFormat kPngFormat{
    "png", "PNG picture", {".png", ""},
    true,  false,         Recognize,
    Read,  Write,         "an indexed picture, its PLTE chunk the palette",
    Check,
};
