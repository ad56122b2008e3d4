#include "palette/formats/FileFormats.h"

#include "colormodel/Levels.h"
#include "palette/formats/PngChunks.h"
#include "palette/formats/PngDecode.h"
#include "palette/formats/PngEncode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

namespace {

const FileFormat* F(std::string_view name) {
    return FormatNamed(name);
}

std::uint16_t ColorWord16(int red, int green, int blue) {
    return static_cast<std::uint16_t>(ColorWord(red, green, blue));
}

Palette Fresh(const FileFormat* format, Widening widening, std::vector<std::uint16_t> words) {
    Palette palette;
    palette.format = format;
    palette.widening = widening;
    palette.words = std::move(words);
    return palette;
}

Palette ReadOne(std::string_view bytes, std::string_view name = "x.pal") {
    const PaletteRead read = ReadPalette(bytes, name);
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.palettes.size(), 1u);
    return read.palettes.empty() ? Palette{} : read.palettes.front();
}

// A file's name as its format's files take it: its own suffix, or .pal, which binary formats of
// four bytes a color are named with.
std::string NameFor(const FileFormat& format) {
    return "x" + std::string(format.suffixes[0].empty() ? ".pal" : format.suffixes[0]);
}

std::vector<PaletteChange> Losses(std::vector<PaletteChange> changes) {
    std::erase_if(changes,
                  [](const PaletteChange& c) { return c.kind == PaletteChange::Kind::Reading; });
    return changes;
}

// Every word, in palettes of 256, through every format and widening and back.
TEST(PaletteFiles, EveryWordComesBackFromEveryFormatAndWidening) {
    for (const FileFormat* format : FileFormats()) {
        for (const Widening widening : {Widening::Scaled, Widening::Times8, Widening::Times8Top}) {
            for (int first = 0; first < 32768; first += 256) {
                std::vector<std::uint16_t> words;
                // Spread across the levels so that each palette shows its widening.
                for (int i = 0; i < 256; ++i)
                    words.push_back(static_cast<std::uint16_t>((first + i * 129) % 32768));
                const std::string bytes = WritePalette(Fresh(format, widening, words));
                const PaletteRead read = ReadPalette(bytes, NameFor(*format));
                ASSERT_EQ(read.error, "") << format->name;
                ASSERT_EQ(read.palettes.size(), 1u);
                ASSERT_EQ(read.palettes[0].format, format);
                ASSERT_EQ(read.palettes[0].words, words) << format->name << " from " << first;
                // What else could read the bytes is told, and is no loss.
                const std::vector<PaletteChange> losses = Losses(read.changes);
                EXPECT_TRUE(losses.empty()) << format->name << " " << DescribeChanges(losses);
                if (format->widens) {
                    ASSERT_EQ(read.palettes[0].widening, widening) << format->name;
                }
            }
        }
    }
}

TEST(PaletteFiles, WideningsAreTheThreeGridsUsersFiles) {
    EXPECT_EQ(Widen(31, Widening::Scaled), 255);
    EXPECT_EQ(Widen(1, Widening::Scaled), 8);
    EXPECT_EQ(Widen(31, Widening::Times8), 248);
    EXPECT_EQ(Widen(31, Widening::Times8Top), 255);
    EXPECT_EQ(Widen(16, Widening::Times8Top), 132);
    for (const Widening widening : {Widening::Scaled, Widening::Times8, Widening::Times8Top})
        for (int level = 0; level < 32; ++level)
            EXPECT_EQ(Widen(level, widening) / 8, level);
}

// Files as real programs and checkouts write them: each read, and written back unchanged to
// the same bytes.
struct Variant {
    const char* what;
    std::string bytes;
    const char* name;
    std::vector<std::uint16_t> words;
    std::size_t changes;
};

std::vector<Variant> Variants() {
    return {
        {"JASC, CRLF",
         "JASC-PAL\r\n0100\r\n2\r\n255 255 255\r\n0 0 0\r\n",
         "a.pal",
         {0x7FFF, 0},
         0},
        {"JASC, LF without a final line end",
         "JASC-PAL\n0100\n2\n248 0 0\n0 248 0",
         "a.pal",
         {31, 31 << 5},
         0},
        {"JASC, count larger than the lines",
         "JASC-PAL\n0100\n3\n8 8 8\n0 0 0\n",
         "a.pal",
         {ColorWord16(1, 1, 1), 0},
         1},
        {"JASC, alpha values and trailing spaces",
         "JASC-PAL\r\n0100\r\n2\r\n255 0 0 255 \r\n0 0 255 0\r\n\r\n",
         "a.pal",
         {31, 31 << 10},
         1},
        {"GIMP, name, columns, comments, tabs and names",
         "GIMP Palette\nName: Test\nColumns: 4\n#\n# a comment\n255   0   0\tRed one\n  0 255   "
         "0 Green\n\n0\t0\t255\n",
         "a.gpl",
         {31, 31 << 5, 31 << 10},
         0},
        {"GIMP RGBA, CRLF",
         "GIMP Palette\r\nChannels: RGBA\r\n  0   0   0   0\tTransparent\r\n255 "
         "255 255 255\tWhite\r\n",
         "a.gpl",
         {0, 0x7FFF},
         1},
        {"raw words with bit 15", std::string("\x1F\x7F\x60\x82", 4), "a.bin", {0x7F1F, 0x0260}, 1},
        {"a table of 768 bytes", std::string(768, '\x08'), "a.act",
         std::vector<std::uint16_t>(256, ColorWord16(1, 1, 1)), 0},
        {"a table with its count and transparent index",
         std::string(3, '\xFF') + std::string(765, '\0') + std::string("\x00\x02\x00\x00", 4),
         "a.act",
         {0x7FFF, 0},
         0},
        {"APE, LF, bit 15 in a low byte's place",
         "[APE Palette]\n65407\n56955\n128\n",
         "a.gpl",
         {0x7FFF, 0x7BDE, 0},
         1},
        {"Lospec hex, upper case, CRLF, blank lines",
         "FFFFFF\r\n\r\n080800\r\n",
         "a.hex",
         {0x7FFF, ColorWord16(1, 1, 0)},
         0},
        {"paint.net, lower case, LF, a transparent color",
         ";paint.net Palette File\n;Colors: 2\nffff0000\n000000ff\n",
         "a.txt",
         {31, 31 << 10},
         1},
        {"RIFF",
         std::string("RIFF\x18\x00\x00\x00PAL data\x0C\x00\x00\x00\x00\x03\x02\x00", 24) +
             std::string("\xFF\x00\x00\x00\x00\x00\xFF\x05", 8),
         "a.pal",
         {31, 31 << 10},
         0},
    };
}

TEST(PaletteFiles, RealWorldVariantsReadAndWriteBackTheSameBytes) {
    for (const Variant& v : Variants()) {
        const PaletteRead read = ReadPalette(v.bytes, v.name);
        ASSERT_EQ(read.error, "") << v.what;
        ASSERT_EQ(read.palettes.size(), 1u) << v.what;
        EXPECT_EQ(read.palettes[0].words, v.words) << v.what;
        EXPECT_EQ(read.changes.size(), v.changes)
            << v.what << ": " << DescribeChanges(read.changes);
        EXPECT_EQ(WritePalette(read.palettes[0]), v.bytes) << v.what;
    }
}

TEST(PaletteFiles, AnEditChangesOnlyItsLineAndTheCount) {
    const std::string jasc = "JASC-PAL\r\n0100\r\n3\r\n255 0 0\r\n 0 255 0 \r\n0 0 255\r\n";
    Palette palette = ReadOne(jasc);
    palette.words[1] = 0x7FFF;
    EXPECT_EQ(WritePalette(palette),
              "JASC-PAL\r\n0100\r\n3\r\n255 0 0\r\n255 255 255\r\n0 0 255\r\n");
    palette.words.push_back(0);
    EXPECT_EQ(WritePalette(palette),
              "JASC-PAL\r\n0100\r\n4\r\n255 0 0\r\n255 255 255\r\n0 0 255\r\n0 0 0\r\n");
    palette.words.resize(1);
    EXPECT_EQ(WritePalette(palette), "JASC-PAL\r\n0100\r\n1\r\n255 0 0\r\n");

    const std::string gimp = "GIMP Palette\nName: Keep\n# kept\n255 0 0\tRed\n0 0 0\tBlack\n";
    Palette named = ReadOne(gimp, "a.gpl");
    EXPECT_EQ(named.names, (std::vector<std::string>{"Red", "Black"}));
    EXPECT_EQ(named.title, "Keep");
    named.words[1] = 31 << 5;
    EXPECT_EQ(WritePalette(named),
              "GIMP Palette\nName: Keep\n# kept\n255 0 0\tRed\n  0 255   0\tBlack\n");

    // Binary: the edited slot's bytes alone, the rest as read (bit 15 included).
    Palette raw = ReadOne(std::string("\x1F\xFF\x00\x80", 4), "a.bin");
    raw.words[1] = 1;
    EXPECT_EQ(WritePalette(raw), std::string("\x1F\xFF\x01\x00", 4));
}

TEST(PaletteFiles, AFileKeepsTheWideningItWasWrittenWith) {
    // level·8, level·8 plus top bits, and values on no grid (reported, and kept until edited).
    EXPECT_EQ(ReadOne("JASC-PAL\n0100\n2\n248 40 0\n8 8 8\n").widening, Widening::Times8);
    EXPECT_EQ(ReadOne("JASC-PAL\n0100\n2\n255 41 0\n132 0 0\n").widening, Widening::Times8Top);
    const PaletteRead off = ReadPalette("JASC-PAL\n0100\n3\n255 0 0\n128 0 0\n0 0 1\n", "a.pal");
    ASSERT_EQ(off.error, "");
    EXPECT_EQ(off.palettes[0].widening, Widening::Scaled);
    EXPECT_EQ(off.palettes[0].words[1], 16);
    EXPECT_EQ(DescribeChanges(off.changes),
              "slots 1, 2: 8-bit values on no widening's grid, read as the level below");
    EXPECT_EQ(WritePalette(off.palettes[0]), "JASC-PAL\n0100\n3\n255 0 0\n128 0 0\n0 0 1\n");
}

TEST(PaletteFiles, TheFormatComesFromTheContentAndTheNameOnlyWhereItCannotTell) {
    const std::string table(768, '\0');
    EXPECT_EQ(ReadOne(table, "x.act").format, F("act"));
    // 768 bytes under another name are 384 words: the first 256 kept, the rest reported.
    const PaletteRead words = ReadPalette(table, "x.bin");
    EXPECT_EQ(words.palettes.at(0).format, F("raw"));
    EXPECT_EQ(DescribeChanges(words.changes),
              "128 colors past the 256th are not shown; saved in this format, they stay in the "
              "file as they are");
    // A RIFF file named .pal is not taken for JASC nor for words.
    const Variant riff = Variants().back();
    EXPECT_EQ(ReadOne(riff.bytes, "x.pal").format, F("riff"));
    // A whole palette memory opens as its two halves, each named.
    const PaletteRead memory = ReadPalette(std::string(1024, '\x01'), "x.bin");
    ASSERT_EQ(memory.palettes.size(), 2u);
    EXPECT_EQ(memory.palettes[0].title, "backgrounds");
    EXPECT_EQ(memory.palettes[1].title, "sprites");
    EXPECT_EQ(memory.palettes[1].words.size(), 256u);
}

TEST(PaletteFiles, WhatCannotBeReadIsNamedAndOpensNothing) {
    const std::map<std::string, std::string> cases = {
        {"", "is empty"},
        {"JASC-PAL\r\n0100\r\n0\r\n", "holds no colors"},
        {"GIMP Palette\nName: none\n", "holds no colors"},
        {"JASC-PAL\n0100\n2\n255 0\n", "line 4 is not a color of three values from 0 to 255"},
        {"JASC-PAL\n0100\n1\n256 0 0\n", "line 4 is not a color of three values from 0 to 255"},
        {"JASC-PAL\n0100\n1\n-1 0 0\n", "line 4 is not a color of three values from 0 to 255"},
        {"JASC-PAL\n", "is a JASC-PAL file without its version and count"},
        {"JASC-PAL\n0100\nmany\n0 0 0\n", "has no count of colors on its third line"},
        {std::string("RIFF\x18\x00\x00\x00PAL data\x0C\x00\x00\x00\x00\x03\x09\x00", 24),
         "is truncated: its count says 9 colors"},
        {"odd", "is text in no palette format this program reads"},
        {"\x01\x02\x03",
         "is 3 bytes that are no palette format this program reads (raw 15-bit words take two "
         "bytes each)"},
        {std::string(5 * 1024 * 1024, 'x'), "is too large to be a palette"},
    };
    for (const auto& [bytes, error] : cases) {
        const PaletteRead read = ReadPalette(bytes, "x.pal");
        EXPECT_EQ(read.error, error) << bytes.substr(0, 40);
        EXPECT_TRUE(read.palettes.empty());
    }
}

std::string Noise(std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i)
        bytes += static_cast<char>((i * 167 + 13) % 251);
    return bytes;
}

// Raw words have no signature, so they are taken only where nothing else can be meant: under a
// build's names at any content, else for bytes that are no text and no other kind of file.
TEST(PaletteFiles, RawWordsOnlyWhereTheyFit) {
    const std::string noise = Noise(3000);
    const struct {
        const char* what;
        std::string bytes;
        const char* name;
        const char* format; // null where refused
        std::string error;
    } cases[] = {
        {"binary words under any name", std::string("\x1F\x7F\x00\x80", 4), "x.pal", "raw", ""},
        {"a whole palette memory as .gbapal", Noise(1024), "x.gbapal", "raw", ""},
        {"772 bytes as .bin", Noise(772), "x.bin", "raw", ""},
        {"772 bytes as .pal", Noise(772), "x.pal", "act", ""},
        {"JASC text as .bin", "JASC-PAL\n0100\n1\n0 0 0\n", "x.bin", "jasc", ""},
        {"noise", noise, "x.pal", nullptr,
         "is 3000 bytes that are no palette format this program reads (raw 15-bit words are "
         "1,024 bytes at most)"},
        {"noise as .bin", noise, "x.bin", nullptr,
         "is 3000 bytes: raw 15-bit words are 1,024 bytes at most, a whole palette memory"},
        {"odd as .gbapal", Noise(33), "x.gbapal", nullptr,
         "is 33 bytes: an odd number, and raw 15-bit words take two bytes each"},
        {"text of even length", "red and green, as words\n", "x.pal", nullptr,
         "is text in no palette format this program reads"},
        {"UTF-8 text", "\xC3\xA9t\xC3\xA9\n", "x.pal", nullptr,
         "is text in no palette format this program reads"},
        {"text with a NUL", std::string("ab\0d", 4), "x.pal", "raw", ""},
        {"words of dark colors, control characters all", "\x01\x02\x1F\x1C", "x.pal", "raw", ""},
        {"a cut UTF-8 sequence", "ab\xC3", "x.pal", nullptr,
         "is 3 bytes that are no palette format this program reads (raw 15-bit words take two "
         "bytes each)"},
        {"GIF", "GIF89a" + Noise(26), "x.pal", nullptr,
         "is a GIF picture, not a palette file this program reads"},
        {"JPEG", "\xFF\xD8\xFF\xE0" + Noise(28), "x.pal", nullptr,
         "is a JPEG picture, not a palette file this program reads"},
        {"ZIP", std::string("PK\x03\x04", 4) + Noise(28), "x.pal", nullptr,
         "is a ZIP archive, not a palette file this program reads"},
        {"gzip", "\x1F\x8B\x08" + Noise(29), "x.pal", nullptr,
         "is a gzip archive, not a palette file this program reads"},
        {"RIFF WAVE", std::string("RIFF\x18\x00\x00\x00WAVE", 12) + Noise(20), "x.pal", nullptr,
         "is a RIFF file of another kind, not a palette file this program reads"},
        {"BMP", std::string("BM\x20\x00\x00\x00", 6) + Noise(26), "x.pal", nullptr,
         "is a BMP picture, not a palette file this program reads"},
        {"BM as a word", std::string("BM\x21\x00\x00\x00", 6) + Noise(26), "x.pal", "raw", ""},
        {"words named as 8-bit colors", Noise(32), "x.gpl", nullptr,
         "is 32 bytes that are no palette format this program reads"},
    };
    for (const auto& c : cases) {
        const PaletteRead read = ReadPalette(c.bytes, c.name);
        EXPECT_EQ(read.error, c.error) << c.what;
        if (c.format) {
            ASSERT_FALSE(read.palettes.empty()) << c.what;
            EXPECT_EQ(read.palettes[0].format, F(c.format)) << c.what;
        } else {
            EXPECT_TRUE(read.palettes.empty()) << c.what;
        }
    }
}

// The real files: raw words read under their own names and under any other; text, pictures and
// the other formats' binaries are never taken for words, whether another format reads them or not.
TEST(PaletteFiles, RealFilesAreRawWordsOnlyWhereTheyAre) {
    const std::filesystem::path folder = std::filesystem::path(KORVENA_SHARED_PALETTES);
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no folder of real palettes at " << folder;
    const auto bytesOf = [&folder](const std::string& name) {
        std::ifstream in(folder / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    const std::pair<const char*, Recognition> cases[] = {
        {"raw-hand-cursor.bin", Recognition::Content},
        {"raw-ribbon-view.bin", Recognition::Content},
        {"made/abra16-advance-map.pal", Recognition::Perhaps},
        {"made/abra16.tpl", Recognition::No},
        {"pictures/type-fire-4bit.png", Recognition::No},
        {"pictures/abra-front-4bit.png", Recognition::No},
        {"gbc-credits.pal", Recognition::No},
        {"jasc16-crlf.pal", Recognition::No},
        {"made/abra16.hex", Recognition::No},
        {"act768-v1101.act", Recognition::No},
    };
    for (const auto& [name, says] : cases) {
        const std::string bytes = bytesOf(name);
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(F("raw")->recognize(bytes, name), says) << name;
    }
    // The raw files read the same under a name that does not ask for words.
    for (const char* name : {"raw-hand-cursor.bin", "raw-ribbon-view.bin"}) {
        const std::string bytes = bytesOf(name);
        const Palette named = ReadOne(bytes, name);
        const Palette other = ReadOne(bytes, "x.pal");
        EXPECT_EQ(other.format, F("raw")) << name;
        EXPECT_EQ(other.words, named.words) << name;
    }
    // A picture is no raw words under any name: its signature makes it a PNG picture.
    const PaletteRead picture = ReadPalette(bytesOf("pictures/type-fire-4bit.png"), "fire.pal");
    ASSERT_EQ(picture.error, "");
    EXPECT_EQ(picture.palettes.front().format, F("png"));
}

TEST(PaletteFiles, WritingAFormatThatCannotHoldNamesSaysSo) {
    Palette palette = ReadOne("GIMP Palette\n255 0 0\tRed\n0 0 0\n", "a.gpl");
    palette.format = F("jasc");
    std::vector<PaletteChange> changes;
    EXPECT_EQ(WritePalette(palette, &changes), "JASC-PAL\r\n0100\r\n2\r\n255 0 0\r\n0 0 0\r\n");
    EXPECT_EQ(DescribeChanges(changes), "slot 0: names are not kept in this format");
}

// The real files beside the project, where they are: each reads, as its source says, and writes
// back to the same bytes.
TEST(PaletteFiles, RealFilesFromPublicProjects) {
    const std::filesystem::path folder = std::filesystem::path(KORVENA_SHARED_PALETTES);
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no folder of real palettes at " << folder;
    const std::map<std::string, std::size_t> counts = {
        {"act768-v1101.act", 256},   {"act772-arne16.act", 16}, {"gpl-gimp-default.gpl", 23},
        {"gpl-msx1-rgba.gpl", 16},   {"gpl-solarized.gpl", 16}, {"jasc16-crlf.pal", 16},
        {"jasc24-lf.pal", 24},       {"jasc256-lf.pal", 256},   {"raw-hand-cursor.bin", 16},
        {"raw-ribbon-view.bin", 16}, {"riff-arne16.pal", 16},
    };
    for (const auto& [name, count] : counts) {
        std::ifstream in(folder / name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        const PaletteRead read = ReadPalette(bytes, name);
        ASSERT_EQ(read.error, "") << name;
        ASSERT_EQ(read.palettes.size(), 1u) << name;
        EXPECT_EQ(read.palettes[0].words.size(), count) << name;
        EXPECT_EQ(WritePalette(read.palettes[0]), bytes) << name;
        if (name == "jasc16-crlf.pal") {
            EXPECT_EQ(read.palettes[0].widening, Widening::Scaled);
        } else if (name == "raw-ribbon-view.bin") {
            EXPECT_NE(DescribeChanges(read.changes).find("bit 15"), std::string::npos);
        } else if (name == "raw-hand-cursor.bin") {
            EXPECT_EQ(read.palettes[0].words[0], 0x7F1F);
        }
    }
}

// An edit of one level rewrites that channel alone: the others keep the file's values, off
// their grid or not, in every 8-bit format, real files included.
TEST(PaletteFiles, AnEditKeepsTheValuesOfTheChannelsItDidNotChange) {
    std::vector<std::pair<std::string, std::string>> files = {
        {"x.gpl", "GIMP Palette\nName: n\n#\n  0   0 128\tNavy\n 17 200   3\n"},
        {"x.pal", "JASC-PAL\n0100\n2\n0 0 128\n17 200 3\n"},
    };
    const std::filesystem::path folder = std::filesystem::path(KORVENA_SHARED_PALETTES);
    for (const char* name :
         {"jasc256-lf.pal", "gpl-gimp-default.gpl", "gpl-msx1-rgba.gpl", "act768-v1101.act",
          "act772-arne16.act", "riff-arne16.pal", "made/abra16.tpl", "made/abra16-advance-map.pal",
          "made/abra16.hex", "made/abra16-paintnet.txt"}) {
        std::ifstream in(folder / name, std::ios::binary);
        if (in)
            files.emplace_back(name, std::string((std::istreambuf_iterator<char>(in)), {}));
    }
    for (const auto& [name, bytes] : files) {
        const PaletteRead read = ReadPalette(bytes, name);
        ASSERT_EQ(read.error, "") << name;
        for (std::size_t slot = 0; slot < 2; ++slot) {
            Palette edited = read.palettes.at(0);
            const Levels was = SplitWord(edited.words[slot]);
            edited.words[slot] =
                static_cast<std::uint16_t>(ColorWord((was.red + 1) % 32, was.green, was.blue));
            const PaletteRead back = ReadPalette(WritePalette(edited), name);
            ASSERT_EQ(back.error, "") << name;
            const std::vector<Rgb8>& before = read.palettes[0].source.colors;
            const std::vector<Rgb8>& after = back.palettes.at(0).source.colors;
            ASSERT_EQ(after.size(), before.size()) << name;
            for (std::size_t i = 0; i < before.size(); ++i) {
                EXPECT_EQ(after[i].green, before[i].green) << name << " slot " << i;
                EXPECT_EQ(after[i].blue, before[i].blue) << name << " slot " << i;
                if (i != slot) {
                    EXPECT_EQ(after[i].red, before[i].red) << name << " slot " << i;
                }
            }
            EXPECT_EQ(SplitWord(back.palettes[0].words[slot]).red, (was.red + 1) % 32) << name;
        }
    }
    // The GIMP entry keeps its alpha when its color is edited.
    const std::string rgba = "GIMP Palette\nChannels: RGBA\n  0   0   0   0\tClear\n";
    Palette clear = ReadOne(rgba, "x.gpl");
    clear.words[0] = ColorWord16(31, 0, 0);
    EXPECT_EQ(WritePalette(clear), "GIMP Palette\nChannels: RGBA\n255   0   0   0\tClear\n");
}

// Colors past the 256th stay in the file as read, after the slots, in every format that can
// hold them; a count line says all the colors that follow it; another format names them lost.
TEST(PaletteFiles, ColorsPastTheLastSlotAreWrittenBack) {
    std::string jasc = "JASC-PAL\n0100\n300\n";
    std::string gimp = "GIMP Palette\n";
    std::string raw;
    std::string riff = "RIFF";
    for (int i = 0; i < 300; ++i) {
        const std::string value = std::to_string(i % 256);
        jasc += value + " 0 0\n";
        gimp += value + " 0 0\tc" + std::to_string(i) + "\n";
        raw += {static_cast<char>(i & 0xFF), static_cast<char>(i >> 8 & 0x7F)};
    }
    const auto le32 = [](std::string& to, std::uint32_t v) {
        for (int b = 0; b < 32; b += 8)
            to += static_cast<char>(v >> b & 0xFF);
    };
    le32(riff, 4 + 8 + 4 + 4 * 300);
    riff += "PAL data";
    le32(riff, 4 + 4 * 300);
    riff += {'\0', '\3', static_cast<char>(300 & 0xFF), static_cast<char>(300 >> 8)};
    for (int i = 0; i < 300; ++i)
        riff += {static_cast<char>(i % 256), '\0', '\0', '\0'};
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"x.pal", jasc}, {"x.gpl", gimp}, {"x.bin", raw}, {"y.pal", riff}}) {
        const PaletteRead read = ReadPalette(bytes, name);
        ASSERT_EQ(read.error, "") << name;
        Palette palette = read.palettes.at(0);
        ASSERT_EQ(palette.words.size(), 256u) << name;
        EXPECT_EQ(WritePalette(palette), bytes) << name;
        // One slot fewer: the 44 after the window's follow the 255 that are left.
        palette.words.pop_back();
        palette.names.pop_back();
        const std::string fewer = WritePalette(palette);
        const PaletteRead again = ReadPalette(fewer, name);
        ASSERT_EQ(again.error, "") << name;
        EXPECT_TRUE(again.changes.empty() ||
                    again.changes.front().kind == PaletteChange::Kind::Dropped)
            << name << ": " << DescribeChanges(again.changes);
        ASSERT_EQ(again.palettes.at(0).source.extra, 43u) << name;
        if (name == "x.bin") {
            EXPECT_EQ(again.palettes[0].words[255], 256) << "the 257th word moves up";
        }
    }
    EXPECT_NE(WritePalette(ReadOne(jasc)).find("\n300\n"), std::string::npos);
    Palette fewer = ReadPalette(jasc, "x.pal").palettes.at(0);
    fewer.words.pop_back();
    fewer.names.pop_back();
    EXPECT_EQ(WritePalette(fewer).substr(0, 18), "JASC-PAL\n0100\n299\n");
    // Written as GIMP text, a JASC file's colors past the slots are said to be left out.
    Palette other = ReadPalette(jasc, "x.pal").palettes.at(0);
    other.format = F("gimp");
    std::vector<PaletteChange> changes;
    WritePalette(other, &changes);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(DescribeChanges(changes), "44 colors kept past the 256th are left out");
}

std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The layouts the ROM-hacking editors exchange, made of the sixteen colors of jasc16-crlf.pal:
// each reads as those words in its own format, writes back to its bytes as read and as a new
// file, and an edited slot changes that color's bytes alone.
TEST(PaletteFiles, EditorsLayoutsReadAsTheirReferenceAndWriteBackTheirBytes) {
    const std::filesystem::path folder = std::filesystem::path(KORVENA_SHARED_PALETTES);
    if (!std::filesystem::is_directory(folder / "made"))
        GTEST_SKIP() << "no folder of made palettes in " << folder;
    const PaletteRead reference = ReadPalette(Contents(folder / "jasc16-crlf.pal"), "a.pal");
    ASSERT_EQ(reference.palettes.size(), 1u);
    const std::vector<std::uint16_t>& words = reference.palettes[0].words;
    ASSERT_EQ(words.size(), 16u);
    struct Made {
        const char* file;
        const char* format;
        // Slot 5's bytes, and what they become when it is white.
        std::string before, white;
    };
    const Made made[] = {
        {"abra16.tpl", "tpl", "\xD5\xB4\x52", "\xFF\xFF\xFF"},
        {"abra16-advance-map.pal", "advance-map", std::string("\xD5\xB4\x52\0", 4),
         std::string("\xFF\xFF\xFF\0", 4)},
        {"abra16-ape.gpl", "ape", "\r\n55850\r\n", "\r\n65407\r\n"},
        {"abra16.hex", "hex", "\nd5b452\n", "\nffffff\n"},
        {"abra16-paintnet.txt", "paintnet", "\nFFD5B452\r", "\nFFFFFFFF\r"},
    };
    for (const Made& m : made) {
        const std::string bytes = Contents(folder / "made" / m.file);
        const PaletteRead read = ReadPalette(bytes, m.file);
        ASSERT_EQ(read.error, "") << m.file;
        ASSERT_EQ(read.palettes.size(), 1u) << m.file;
        Palette palette = read.palettes[0];
        EXPECT_EQ(palette.format, F(m.format)) << m.file;
        EXPECT_EQ(palette.widening, Widening::Scaled) << m.file;
        // A Tile Layer Pro file holds 256 colors: past the sixteen, the black it holds.
        std::vector<std::uint16_t> want = words;
        if (palette.format == F("tpl"))
            want.resize(256, 0);
        EXPECT_EQ(palette.words, want) << m.file;
        EXPECT_TRUE(Losses(read.changes).empty())
            << m.file << ": " << DescribeChanges(read.changes);
        EXPECT_EQ(WritePalette(palette), bytes) << m.file;
        Palette fresh = palette;
        fresh.source = Palette::Source{};
        EXPECT_EQ(WritePalette(fresh), bytes) << m.file << " as a new file";

        const std::size_t at = bytes.find(m.before);
        ASSERT_NE(at, std::string::npos) << m.file;
        ASSERT_EQ(bytes.find(m.before, at + 1), std::string::npos) << m.file;
        std::string edited = bytes;
        edited.replace(at, m.before.size(), m.white);
        palette.words[5] = 0x7FFF;
        EXPECT_EQ(WritePalette(palette), edited) << m.file;
    }
}

// Where a file fits two formats and no signature decides, the one read says what the other
// makes of it; chosen, the other reads it, and a format the bytes do not fit says why.
TEST(PaletteFiles, AFileOfTwoReadingsTellsTheOtherAndEitherCanBeChosen) {
    const std::string colors = std::string("\xFF\x00\x00\x00\x00\x00\xFF\x00", 8);
    const PaletteRead asColors = ReadPalette(colors, "x.pal");
    ASSERT_EQ(asColors.palettes.size(), 1u);
    EXPECT_EQ(asColors.palettes[0].format, F("advance-map"));
    EXPECT_EQ(asColors.palettes[0].words, (std::vector<std::uint16_t>{31, 31 << 10}));
    ASSERT_EQ(asColors.changes.size(), 1u);
    EXPECT_EQ(asColors.changes[0].kind, PaletteChange::Kind::Reading);
    EXPECT_EQ(asColors.changes[0].other, F("raw"));
    EXPECT_EQ(DescribeChanges(asColors.changes),
              "read as Advance Map palette, 2 colors; as raw 15-bit words it is 4");
    // Under a name of words, words first, and the colors told of.
    const PaletteRead asWords = ReadPalette(colors, "x");
    EXPECT_EQ(asWords.palettes.at(0).format, F("raw"));
    EXPECT_EQ(asWords.changes.at(0).other, F("advance-map"));

    const PaletteRead chosen = ReadPaletteAs(colors, *F("raw"));
    ASSERT_EQ(chosen.palettes.size(), 1u);
    EXPECT_EQ(chosen.palettes[0].format, F("raw"));
    EXPECT_EQ(chosen.palettes[0].words, (std::vector<std::uint16_t>{0x00FF, 0, 0, 0x00FF}));
    EXPECT_EQ(ReadPaletteAs(std::string(768, '\x08'), *F("act")).palettes.at(0).format, F("act"));
    // A signature decides: nothing else is told of.
    EXPECT_TRUE(ReadPalette(std::string(772, '\0').replace(0, 3, "TLP"), "x.pal").changes.empty());

    const std::pair<std::string, std::string> misfits[] = {
        {"advance-map", "is not of the format advance-map (Advance Map palette: four bytes a "
                        "color, R G B and a "
                        "0)"},
        {"jasc", "is not of the format jasc (JASC-PAL)"},
    };
    for (const auto& [format, error] : misfits) {
        const PaletteRead refused = ReadPaletteAs("\x01\x02\x03\x04", *F(format));
        EXPECT_EQ(refused.error, error);
        EXPECT_TRUE(refused.palettes.empty());
    }
}

// What each of these layouts holds that a 15-bit palette cannot, and what is not of them.
TEST(PaletteFiles, EditorsLayoutsSayWhatTheyCannotKeep) {
    const PaletteRead alpha = ReadPalette(";c\r\n80FF0000\r\nFF00FF00\r\n", "a.txt");
    EXPECT_EQ(DescribeChanges(alpha.changes),
              "slot 0: an alpha value has no place in a 15-bit color");
    const PaletteRead bit15 = ReadPalette("[APE Palette]\r\n255\r\n65407\r\n", "a.gpl");
    EXPECT_EQ(bit15.palettes.at(0).words, (std::vector<std::uint16_t>{0x7F00, 0x7FFF}));
    EXPECT_EQ(DescribeChanges(bit15.changes), "slot 0: bit 15 is set, which the hardware ignores");
    const std::pair<std::string, std::string> wrong[] = {
        {"[APE Palette]\r\n65536\r\n",
         "line 2 is not a number from 0 to 65535 (a word, its bytes swapped)"},
        {"[APE Palette]\r\n", "holds no colors"},
        {std::string("TLP\x02", 4) + std::string(512, '\0'),
         "is a Tile Layer Pro palette of other than R G B colors, which this program does not "
         "read"},
        {std::string("TLP\0", 4) + std::string(30, '\0'),
         "is a Tile Layer Pro palette of 34 bytes, where one of R G B colors has 772"},
        // Neither a hex palette nor paint.net's: a color of seven digits.
        {"fffffff\r\n", "is text in no palette format this program reads"},
    };
    for (const auto& [bytes, error] : wrong)
        EXPECT_EQ(ReadPalette(bytes, "x.dat").error, error) << bytes.substr(0, 20);
}

// paint.net's count among its comments follows the slots; new lines take the file's line end.
TEST(PaletteFiles, PaintNetsCountFollowsTheSlots) {
    Palette palette = ReadOne(";paint.net Palette File\n;Colors: 2\nFFFF0000\nFF0000FF\n", "a.txt");
    palette.words.push_back(31 << 5);
    EXPECT_EQ(WritePalette(palette),
              ";paint.net Palette File\n;Colors: 3\nFFFF0000\nFF0000FF\nFF00FF00\n");
    palette.words.resize(1);
    EXPECT_EQ(WritePalette(palette), ";paint.net Palette File\n;Colors: 1\nFFFF0000\n");
}

// The names the command line takes, both ways, and the format a file's name asks for.
TEST(PaletteFiles, NamesOfFormatsAndWidenings) {
    for (const FileFormat* format : FileFormats())
        EXPECT_EQ(FormatNamed(format->name), format);
    for (const Widening widening : {Widening::Scaled, Widening::Times8, Widening::Times8Top})
        EXPECT_EQ(WideningNamed(WideningName(widening)), widening);
    EXPECT_EQ(FormatNamed("JASC"), nullptr);
    const std::pair<const char*, const FileFormat*> names[] = {
        {"a.pal", F("jasc")}, {"A.PAL", F("jasc")},   {"a.gpl", F("gimp")},     {"a.act", F("act")},
        {"a.bin", F("raw")},  {"a.gbapal", F("raw")}, {"a.txt", F("paintnet")}, {"a.tpl", F("tpl")},
        {"a.hex", F("hex")},  {"a.dat", nullptr},     {"pal", nullptr},
    };
    for (const auto& [name, format] : names)
        EXPECT_EQ(FormatForName(name), format) << name;
}

} // namespace

namespace {

void CollectIndices(void* context, const png_decode::Row& row) {
    auto& [width, pixels] = *static_cast<std::pair<std::uint32_t, std::vector<int>>*>(context);
    for (std::uint32_t i = 0; i < row.count; ++i)
        pixels.at(static_cast<std::size_t>(row.y) * width + row.first + i * row.step) =
            row.samples[i];
}

} // namespace

// Pixel data written anew decodes to the very indices it was given, at every indexed depth,
// interlaced or not, at sizes whose rows end inside a byte and whose passes are partly empty.
TEST(PngEncode, PixelDataDecodesToTheIndicesItWasWrittenFrom) {
    std::mt19937 random(7);
    for (const int depth : {1, 2, 4, 8})
        for (const bool interlaced : {false, true})
            for (const auto& [width, height] :
                 {std::pair{1u, 1u}, {3u, 5u}, {13u, 9u}, {64u, 33u}}) {
                std::vector<std::uint8_t> indices(std::size_t{width} * height);
                for (std::uint8_t& index : indices)
                    index = static_cast<std::uint8_t>(random() % (1u << depth));
                const std::string idat =
                    png_encode::IndexedPixelData(width, height, depth, interlaced, indices);
                ASSERT_FALSE(idat.empty());
                std::string ihdr;
                for (const std::uint32_t v : {width, height})
                    for (int shift = 24; shift >= 0; shift -= 8)
                        ihdr += static_cast<char>((v >> shift) & 0xFF);
                ihdr += {static_cast<char>(depth), '\3', '\0', '\0',
                         static_cast<char>(interlaced ? 1 : 0)};
                const std::string file = std::string(png_chunks::kSignature) +
                                         png_chunks::Make("IHDR", ihdr) +
                                         png_chunks::Make("PLTE", std::string(3u << depth, '\0')) +
                                         idat + png_chunks::Make("IEND", {});
                std::pair<std::uint32_t, std::vector<int>> decoded{
                    width, std::vector<int>(indices.size(), -1)};
                ASSERT_EQ(png_decode::Decode(file, CollectIndices, &decoded), "");
                EXPECT_TRUE(std::equal(indices.begin(), indices.end(), decoded.second.begin()))
                    << depth << "-bit " << width << "x" << height
                    << (interlaced ? " interlaced" : "");
            }
}
