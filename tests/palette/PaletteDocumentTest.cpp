#include "palette/PaletteDocument.h"
#include "colormodel/Levels.h"
#include "colormodel/PaletteRules.h"
#include "palette/PaletteEdits.h"
#include "palette/Recovery.h"
#include "palette/formats/FileFormats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numeric>
#include <sstream>
#include <stdlib.h>

namespace {

namespace fs = std::filesystem;

class PaletteDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "korvena-document-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string path = (folder_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static PaletteDocument OpenOne(const std::string& path) {
        PaletteDocument::Opened opened = PaletteDocument::Open(path);
        EXPECT_EQ(opened.error, "");
        EXPECT_EQ(opened.documents.size(), 1u);
        return opened.documents.empty() ? PaletteDocument() : std::move(opened.documents[0]);
    }

    fs::path folder_;
};

const std::string kJasc = "JASC-PAL\r\n0100\r\n3\r\n255 0 0\r\n0 255 0\r\n0 0 255\r\n";

// A GIMP file's color lines, where each one's content is and the name after its values (empty
// where none), read here apart from the program's reader.
struct GimpLine {
    std::size_t begin, end;
    std::string name;
};
std::vector<GimpLine> GimpColorLines(const std::string& text, int values) {
    std::vector<GimpLine> lines;
    for (std::size_t begin = text.find('\n') + 1; begin < text.size();) {
        std::size_t end = std::min(text.find('\n', begin), text.size());
        const std::size_t next = end + 1;
        if (end > begin && text[end - 1] == '\r')
            --end;
        const std::string line = text.substr(begin, end - begin);
        if (!line.empty() && line[0] != '#' && !line.starts_with("Name:") &&
            !line.starts_with("Columns:") && !line.starts_with("Channels:")) {
            std::istringstream in(line);
            int value = 0;
            for (int i = 0; i < values; ++i)
                in >> value;
            std::string name;
            std::getline(in >> std::ws, name);
            lines.push_back({begin, end, name});
        }
        begin = next;
    }
    return lines;
}

// Saved over its own file, a document changes only the line of the slot that changed; saved under
// another name it is a new file of the format that name asks for; its views hear each change.
TEST_F(PaletteDocumentTest, SavesKeepTheFileAndNewNamesTakeTheirFormat) {
    const std::string path = Write("a.pal", kJasc);
    PaletteDocument document = OpenOne(path);
    int heard = 0;
    document.Listen([&heard] { ++heard; });
    document.Edit(palette_edit::SetWord(document.Slots(), 1, 0x7FFF), "Change slot 1");
    EXPECT_TRUE(document.Modified());
    const PaletteDocument::Plan same = document.PlanSave(path);
    EXPECT_TRUE(same.sameFile);
    EXPECT_TRUE(same.losses.empty());
    ASSERT_EQ(document.Save(same), "");
    EXPECT_EQ(Read(path), "JASC-PAL\r\n0100\r\n3\r\n255 0 0\r\n255 255 255\r\n0 0 255\r\n");
    EXPECT_FALSE(document.Modified());

    const std::string gimp = (folder_ / "b.gpl").string();
    const PaletteDocument::Plan other = document.PlanSave(gimp);
    EXPECT_FALSE(other.sameFile);
    ASSERT_EQ(document.Save(other), "");
    EXPECT_EQ(Read(gimp).substr(0, 31), "GIMP Palette\nName: b\nColumns: 1");
    EXPECT_EQ(document.Path(), gimp);
    EXPECT_EQ(&document.Format(), FormatNamed("gimp"));
    EXPECT_EQ(heard, 3);

    // A new widening is unsaved work until saved.
    document.SetWidening(Widening::Times8);
    EXPECT_TRUE(document.Modified());
    ASSERT_EQ(document.Save(document.PlanSave(gimp)), "");
    EXPECT_NE(Read(gimp).find("248 248 248"), std::string::npos);
}

// A save that fails leaves the file and the document as they were.
TEST_F(PaletteDocumentTest, AFailedSaveChangesNothing) {
    const std::string path = Write("a.pal", kJasc);
    PaletteDocument document = OpenOne(path);
    document.Edit(palette_edit::SetWord(document.Slots(), 0, 0), "Change slot 0");
    const std::string missing = (folder_ / "none" / "b.pal").string();
    EXPECT_EQ(document.Save(document.PlanSave(missing)),
              "cannot be saved in its folder: No such file or directory");
    EXPECT_EQ(document.Path(), path);
    EXPECT_TRUE(document.Modified());
    EXPECT_EQ(Read(path), kJasc);
}

// A save whose file would not open again is refused, the file on the disk as it was: here a
// source text just under the largest file read, which a color added would take past it.
TEST_F(PaletteDocumentTest, ASaveThatWouldNotOpenAgainIsRefused) {
    const std::string line = "\tdw $7FFF ; ";
    std::string bytes = line + std::string(kMaxPaletteFileBytes - line.size() - 1, 'x') + "\n";
    const std::string path = Write("big.asm", bytes);
    PaletteDocument document = OpenOne(path);
    const std::uint16_t added[] = {0x001F};
    document.Edit(palette_edit::Insert(document.Slots(), 1, added), "Insert");
    const PaletteDocument::Plan plan = document.PlanSave(path);
    EXPECT_EQ(plan.error, "would be saved as a file that does not open again (it is too large to "
                          "be a palette); the file on the disk is left as it was");
    EXPECT_EQ(document.Save(plan), plan.error);
    EXPECT_TRUE(document.Modified());
    EXPECT_EQ(Read(path), bytes);
}

// Another program's rewrite is seen and read; the document's own bytes are not a change.
TEST_F(PaletteDocumentTest, AFileRewrittenElsewhereIsSeenAndReadAgain) {
    const std::string path = Write("a.pal", kJasc);
    PaletteDocument document = OpenOne(path);
    EXPECT_EQ(document.Reread().kind, PaletteDocument::OnDisk::Kind::Same);
    EXPECT_FALSE(document.ChangedOnDisk());
    Write("a.pal", "JASC-PAL\r\n0100\r\n1\r\n8 8 8\r\n");
    EXPECT_TRUE(document.ChangedOnDisk());
    PaletteDocument::OnDisk disk = document.Reread();
    ASSERT_EQ(disk.kind, PaletteDocument::OnDisk::Kind::Changed);
    document.Replace(std::move(disk.read.documents.front()));
    EXPECT_EQ(document.Slots().words, (std::vector<std::uint16_t>{ColorWord(1, 1, 1)}));
    EXPECT_FALSE(document.CanUndo());
    Write("a.pal", "not a palette");
    EXPECT_EQ(document.Reread().kind, PaletteDocument::OnDisk::Kind::Unreadable);
}

// Edited, saved, edited back and saved again, or edited and undone before a save: a real file
// with values off every grid, or with bit 15 set, comes back byte for byte, and an edit keeps
// the values of the channels it did not touch.
TEST_F(PaletteDocumentTest, AnEditUndoneOrEditedBackSavesTheFilesOwnBytes) {
    const fs::path shared = KORVENA_SHARED_PALETTES;
    for (const char* name : {"jasc256-lf.pal", "raw-ribbon-view.bin", "gpl-msx1-rgba.gpl"}) {
        const std::string original = Read((shared / name).string());
        if (original.empty())
            GTEST_SKIP() << "no real palettes at " << shared;
        const std::string path = Write(name, original);
        PaletteDocument document = OpenOne(path);
        const PaletteSlots before = document.Slots();
        for (std::size_t slot = 0; slot < before.size(); slot += 5) {
            const Levels was = SplitWord(before.words[slot]);
            document.Edit(palette_edit::SetWord(document.Slots(), slot,
                                                static_cast<std::uint16_t>(
                                                    ColorWord(was.red ^ 1, was.green, was.blue))),
                          "Red");
        }
        while (document.CanUndo())
            document.Undo();
        EXPECT_EQ(document.PlanSave(path).bytes, original) << name << ", undone";
        // Saved with every fifth slot's red changed, then each changed back.
        for (std::size_t slot = 0; slot < before.size(); slot += 5) {
            const Levels was = SplitWord(before.words[slot]);
            document.Edit(palette_edit::SetWord(document.Slots(), slot,
                                                static_cast<std::uint16_t>(
                                                    ColorWord(was.red ^ 1, was.green, was.blue))),
                          "Red");
        }
        document.Edit(before, "Back");
        EXPECT_EQ(document.PlanSave(path).bytes, original) << name << ", edited back";
    }
}

// A whole palette memory opens as two halves, neither saved over the file it shares; joined,
// only raw words hold it.
// A color typed as 8-bit values stays those values in an 8-bit file while the slot holds it; a
// color changed after, or the typing undone, saves by the file's rule again.
TEST_F(PaletteDocumentTest, TypedValuesAreTheFilesValuesWhileTheirLevelsStay) {
    const struct {
        const char* what;
        std::string file;
        Rgb8 typed;
        int redAfter; // a red level set after the typing, or -1
        bool undo;
        std::string expected;
    } cases[] = {
        {"typed",
         "a.pal",
         {0xF0, 0x10, 0x07},
         -1,
         false,
         "JASC-PAL\r\n0100\r\n3\r\n255 0 0\r\n240 16 7\r\n0 0 255\r\n"},
        // 255 and 248 are both level 31: what was typed is what the file says.
        {"the top of a level",
         "b.pal",
         {248, 255, 0},
         -1,
         false,
         "JASC-PAL\r\n0100\r\n3\r\n255 0 0\r\n248 255 0\r\n0 0 255\r\n"},
        {"red changed after",
         "c.pal",
         {0xF0, 0x10, 0x07},
         29,
         false,
         "JASC-PAL\r\n0100\r\n3\r\n255 0 0\r\n238 16 0\r\n0 0 255\r\n"},
        {"undone", "d.pal", {0xF0, 0x10, 0x07}, -1, true, kJasc},
    };
    for (const auto& c : cases) {
        const std::string path = Write(c.file, kJasc);
        PaletteDocument document = OpenOne(path);
        document.EditTyped(1, c.typed, "Change slot 1");
        EXPECT_EQ(document.Slots().words[1],
                  ColorWord(c.typed.red / 8, c.typed.green / 8, c.typed.blue / 8))
            << c.what;
        if (c.redAfter >= 0) {
            Levels l = SplitWord(document.Slots().words[1]);
            l.red = c.redAfter;
            document.Edit(palette_edit::SetWord(
                              document.Slots(), 1,
                              static_cast<std::uint16_t>(ColorWord(l.red, l.green, l.blue))),
                          "Change slot 1");
        }
        if (c.undo)
            document.Undo();
        EXPECT_EQ(document.Save(document.PlanSave(path)), "") << c.what;
        EXPECT_EQ(Read(path), c.expected) << c.what;
    }
    // Raw words have no 8-bit values: the word alone is saved.
    const std::string raw = Write("w.bin", std::string("\x00\x00\x00\x00", 4));
    PaletteDocument words = OpenOne(raw);
    words.EditTyped(0, {255, 8, 0}, "Change slot 0");
    EXPECT_EQ(words.Save(words.PlanSave(raw)), "");
    EXPECT_EQ(Read(raw), std::string("\x3F\x00\x00\x00", 4));
}

TEST_F(PaletteDocumentTest, AWholePaletteMemoryIsTwoHalvesAndOneFileOfWords) {
    std::string memory;
    for (int i = 0; i < 512; ++i)
        memory += {static_cast<char>(i & 0xFF), static_cast<char>(i >> 8)};
    const std::string path = Write("memory.bin", memory);
    PaletteDocument::Opened opened = PaletteDocument::Open(path);
    ASSERT_EQ(opened.documents.size(), 2u);
    EXPECT_TRUE(opened.documents[0].Half());
    EXPECT_TRUE(opened.documents[0].TracksFile());
    EXPECT_FALSE(opened.documents[1].TracksFile());
    EXPECT_FALSE(opened.documents[1].PlanSave(path).sameFile);
    PaletteDocument whole = PaletteDocument::Joined(std::move(opened.documents));
    PaletteDocument::SaveOptions asJasc;
    asJasc.format = FormatNamed("jasc");
    EXPECT_NE(whole.PlanSave((folder_ / "m.pal").string(), asJasc).error, "");
    const std::string copy = (folder_ / "copy.gbapal").string();
    ASSERT_EQ(whole.Save(whole.PlanSave(copy)), "");
    EXPECT_EQ(Read(copy), memory);
}

// Names are the user's: slots edited and pasted over keep their names, a color without one is
// saved without one, and every other byte of the file stays.
TEST_F(PaletteDocumentTest, EditsAndPastesKeepTheNamesOfGimpFiles) {
    const fs::path shared(KORVENA_SHARED_PALETTES);
    if (!fs::is_directory(shared))
        GTEST_SKIP() << "no folder of real palettes at " << shared;
    // Level 1 is 8 in every widening, and no slot edited here holds it already.
    const auto kDark = static_cast<std::uint16_t>(ColorWord(1, 1, 1));
    for (const auto& [name, values] :
         {std::pair{"gpl-gimp-default.gpl", 3}, std::pair{"gpl-solarized.gpl", 3},
          std::pair{"gpl-msx1-rgba.gpl", 4}}) {
        const std::string bytes = Read((shared / name).string());
        const std::string path = Write(name, bytes);
        PaletteDocument document = OpenOne(path);
        document.Edit(palette_edit::SetWord(document.Slots(), 1, kDark), "Change slot 1");
        document.Edit(
            palette_edit::Overwrite(document.Slots(), 2, std::vector<std::uint16_t>{kDark, kDark}),
            "Paste into slots 2 to 3");
        ASSERT_EQ(document.Save(document.PlanSave(path)), "") << name;
        const std::vector<GimpLine> lines = GimpColorLines(bytes, values);
        ASSERT_GT(lines.size(), 3u) << name;
        std::string expected = bytes;
        for (std::size_t slot = 3; slot >= 1; --slot) {
            const GimpLine& line = lines[slot];
            ASSERT_FALSE(line.name.empty()) << name << " slot " << slot;
            expected.replace(line.begin, line.end - line.begin,
                             std::string("  8   8   8") + (values == 4 ? " 255" : "") + "\t" +
                                 line.name);
        }
        EXPECT_EQ(Read(path), expected) << name;
    }
    // Unnamed colors, and one GIMP itself wrote as "Untitled", edited and pasted over: no name
    // is made up for them.
    const std::string path = Write("unnamed.gpl", "GIMP Palette\nName: mix\n#\n255 0 0\tRed\n"
                                                  "0 255 0\n  0   0 255\tUntitled\n255 255 255\n");
    PaletteDocument document = OpenOne(path);
    document.Edit(palette_edit::SetWord(document.Slots(), 1, 0), "Change slot 1");
    document.Edit(palette_edit::Overwrite(document.Slots(), 2, std::vector<std::uint16_t>{0, 0}),
                  "Paste into slots 2 to 3");
    ASSERT_EQ(document.Save(document.PlanSave(path)), "");
    EXPECT_EQ(Read(path), "GIMP Palette\nName: mix\n#\n255 0 0\tRed\n  0   0   0\n  0   0   0\n"
                          "  0   0   0\n");
}

} // namespace

namespace {

// A file read as the format the user chose stays of it: saved over, and read again when another
// program rewrites it, though its name and content would take it for another.
TEST_F(PaletteDocumentTest, AFileOpenedAsAFormatStaysOfIt) {
    const std::string colors = std::string("\xFF\x00\x00\x00\x00\x00\xFF\x00", 8);
    const std::string path = Write("a.pal", colors);
    EXPECT_EQ(OpenOne(path).Format().name, "advance-map");
    PaletteDocument::Opened opened = PaletteDocument::Open(path, FormatNamed("raw"));
    ASSERT_EQ(opened.error, "");
    ASSERT_EQ(opened.documents.size(), 1u);
    EXPECT_TRUE(opened.losses.empty());
    PaletteDocument document = std::move(opened.documents[0]);
    EXPECT_EQ(document.Format().name, "raw");
    EXPECT_EQ(document.Slots().words, (std::vector<std::uint16_t>{0x00FF, 0, 0, 0x00FF}));
    document.Edit(palette_edit::SetWord(document.Slots(), 1, 0x0001), "Change slot 1");
    ASSERT_EQ(document.Save(document.PlanSave(path)), "");
    EXPECT_EQ(Read(path), std::string("\xFF\x00\x01\x00\x00\x00\xFF\x00", 8));
    EXPECT_EQ(document.Format().name, "raw");
    Write("a.pal", std::string("\x00\x00\x00\x00", 4));
    const PaletteDocument::OnDisk disk = document.Reread();
    ASSERT_EQ(disk.kind, PaletteDocument::OnDisk::Kind::Changed);
    EXPECT_EQ(disk.read.documents.at(0).Format().name, "raw");
    EXPECT_EQ(disk.read.documents.at(0).Slots().size(), 2u);

    const PaletteDocument::Opened refused =
        PaletteDocument::Open(Write("b.pal", "JASC-PAL\r\n"), FormatNamed("advance-map"));
    EXPECT_EQ(refused.error, "is not of the format advance-map (Advance Map palette: four bytes a "
                             "color, R G B and a 0)");
    EXPECT_TRUE(refused.documents.empty());
}

} // namespace

namespace {

// Every pixel of a decode: where it is and its index.
struct Pixels {
    std::uint32_t width = 0;
    std::vector<int> index;
};

void Collect(void* context, const png_decode::Row& row) {
    Pixels& pixels = *static_cast<Pixels*>(context);
    for (std::uint32_t i = 0; i < row.count; ++i)
        pixels.index.at(row.y * pixels.width + row.first + i * row.step) = row.samples[i];
}

} // namespace

// What the palette window asks of a picture's document: what the picture is, its pixels, whether
// Save may write into it, and a plan that says when a palette file must be chosen instead. The
// same document as the command line's, so the window reads and saves as it does.
TEST_F(PaletteDocumentTest, APictureSaysWhatItIsAndWhetherItTakesAPalette) {
    const fs::path shared = fs::path(KORVENA_SHARED_PALETTES) / "pictures";
    if (!fs::is_directory(shared))
        GTEST_SKIP() << "no real pictures at " << shared;
    const std::string sprite = Write("abra.png", Read((shared / "abra-front-4bit.png").string()));
    PaletteDocument document = OpenOne(sprite);
    ASSERT_TRUE(document.Picture());
    const Palette::Source::Picture picture = *document.Picture();
    EXPECT_EQ(picture.width, 64u);
    EXPECT_EQ(picture.height, 64u);
    EXPECT_EQ(picture.bitDepth, 4);
    EXPECT_EQ(picture.colorType, 3);
    EXPECT_FALSE(picture.interlaced);
    EXPECT_TRUE(document.TakesPalette());
    EXPECT_EQ(document.Slots().size(), 16u);
    Pixels pixels{64, std::vector<int>(64 * 64, -1)};
    ASSERT_EQ(document.DecodePicture(Collect, &pixels), "");
    EXPECT_EQ(std::count(pixels.index.begin(), pixels.index.end(), -1), 0);
    EXPECT_EQ(*std::max_element(pixels.index.begin(), pixels.index.end()), picture.highestIndex);
    // Save into it after an edit: only PLTE changes, the pixels decode the same after.
    PaletteSlots edited = document.Slots();
    edited.words[1] = ColorWord(1, 2, 3);
    document.Edit(edited, "Set");
    const PaletteDocument::Plan plan = document.PlanSave(sprite);
    ASSERT_EQ(plan.error, "");
    EXPECT_TRUE(plan.sameFile);
    ASSERT_EQ(document.Save(plan), "");
    EXPECT_EQ(OpenOne(sprite).Slots().words, edited.words);
    Pixels after{64, std::vector<int>(64 * 64, -1)};
    ASSERT_EQ(document.DecodePicture(Collect, &after), "");
    EXPECT_EQ(after.index, pixels.index);
    // Too few slots for the pixels: refused, the file as it was.
    const std::string saved = Read(sprite);
    edited.words.resize(static_cast<std::size_t>(picture.highestIndex));
    edited.names.resize(edited.words.size());
    document.Edit(edited, "Cut");
    const PaletteDocument::Plan few = document.PlanSave(sprite);
    EXPECT_NE(few.error.find("cannot take the palette"), std::string::npos) << few.error;
    EXPECT_TRUE(few.targetRefuses);
    EXPECT_FALSE(few.needsPaletteFile);
    EXPECT_NE(document.Save(few), "");
    EXPECT_EQ(Read(sprite), saved);

    // A grey picture: its colors read, and its Save must ask for a palette file.
    const std::string grey = Write("foot.png", Read((shared / "footprint-grey-1bit.png").string()));
    PaletteDocument footprint = OpenOne(grey);
    ASSERT_TRUE(footprint.Picture());
    EXPECT_EQ(footprint.Picture()->colorType, 0);
    EXPECT_EQ(footprint.Picture()->highestIndex, -1);
    EXPECT_FALSE(footprint.TakesPalette());
    const PaletteDocument::Plan own = footprint.PlanSave(grey);
    EXPECT_TRUE(own.needsPaletteFile);
    EXPECT_NE(footprint.Save(own), "");
    // Saved as a palette file, it becomes that file's document, which takes a palette.
    const std::string pal = (folder_ / "foot.pal").string();
    const PaletteDocument::Plan asPal = footprint.PlanSave(pal);
    ASSERT_EQ(asPal.error, "");
    ASSERT_EQ(footprint.Save(asPal), "");
    EXPECT_TRUE(footprint.TakesPalette());
    EXPECT_FALSE(footprint.Picture());
    // Saved onto another picture that is there: into it, never over it; its pixels use 16
    // colors, which the two do not give, so it stays as it was.
    const std::string fireBytes = Read((shared / "type-fire-4bit.png").string());
    const std::string other = Write("fire.png", fireBytes);
    const PaletteDocument::Plan into = footprint.PlanSave(other);
    EXPECT_EQ(into.error, "cannot take the palette: its pixels use indices up to 15, so it needs "
                          "16 colors; the palette has 2");
    EXPECT_TRUE(into.targetRefuses);
    EXPECT_NE(footprint.Save(into), "");
    EXPECT_EQ(Read(other), fireBytes);
}

namespace {

// What each pixel of a document's picture looks like: its slot's word, and the top bit where the
// slot is transparent.
std::vector<int> Look(const PaletteDocument& document) {
    const auto& picture = *document.Picture();
    Pixels pixels{picture.width, std::vector<int>(picture.width * picture.height, -1)};
    EXPECT_EQ(document.DecodePicture(Collect, &pixels), "");
    const std::vector<int> alphas = document.SourceAlphas();
    std::vector<int> look;
    for (const int index : pixels.index) {
        const auto slot = static_cast<std::size_t>(index);
        const bool clear = slot < alphas.size() && alphas[slot] == 0;
        look.push_back(document.Slots().words.at(slot) | (clear ? 0x8000 : 0));
    }
    return look;
}

std::vector<int> Indices(const PaletteDocument& document) {
    Pixels pixels{document.Picture()->width,
                  std::vector<int>(document.Picture()->width * document.Picture()->height, -1)};
    EXPECT_EQ(document.DecodePicture(Collect, &pixels), "");
    return pixels.index;
}

std::vector<std::string> ChunkTypes(const std::string& bytes) {
    std::vector<std::string> types;
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        const std::size_t size = static_cast<unsigned char>(bytes[at]) << 24 |
                                 static_cast<unsigned char>(bytes[at + 1]) << 16 |
                                 static_cast<unsigned char>(bytes[at + 2]) << 8 |
                                 static_cast<unsigned char>(bytes[at + 3]);
        types.push_back(bytes.substr(at + 4, 4));
        at += 12 + size;
    }
    return types;
}

} // namespace

// Pixels that follow their colors keep the picture as it looked through every edit that moves
// them, its undo, a save (the pixel data written anew, the other chunks kept) and a recovery; a
// removed slot's pixels take the nearest color left. Pixels that keep their indices show what
// comes to their slots.
TEST_F(PaletteDocumentTest, PixelsFollowTheirColorsThroughMovesUndoSavesAndRecovery) {
    const fs::path shared = fs::path(KORVENA_SHARED_PALETTES) / "pictures";
    if (!fs::is_directory(shared))
        GTEST_SKIP() << "no real pictures at " << shared;
    const std::string original = Read((shared / "abra-front-4bit.png").string());
    const std::string sprite = Write("abra.png", original);
    PaletteDocument document = OpenOne(sprite);
    const PaletteSlots slots = document.Slots();
    const std::vector<int> indices = Indices(document);
    const std::vector<int> looked = Look(document);
    const std::vector<std::uint64_t> uses = document.Uses();
    ASSERT_EQ(uses.size(), 16u);
    EXPECT_EQ(std::accumulate(uses.begin(), uses.end(), std::uint64_t{0}), 64u * 64u);

    const auto places = [&](const std::function<PaletteSlots(PaletteSlots)>& edit) {
        return palette_edit::Places(document.Slots().size(),
                                    edit(palette_edit::Tagged(document.Slots())));
    };
    // The whole palette by word, the transparent color and all: the look stays, alpha and all.
    const auto sort = [](PaletteSlots s) {
        return palette_edit::Sort(std::move(s), {0, 15}, SortKey::Word, true);
    };
    const std::vector<int> sorted = places(sort);
    ASSERT_TRUE(document.MovesPixels(sorted));
    document.EditMoving(sort(document.Slots()), sorted, true, "Sort");
    EXPECT_NE(document.Slots(), slots);
    EXPECT_NE(document.PixelsKey(), 0u);
    EXPECT_EQ(Look(document), looked);
    EXPECT_NE(Indices(document), indices);

    // The least used color that some pixel shows, removed: its pixels take the nearest one.
    std::size_t least = 1;
    for (std::size_t slot = 1; slot < 16; ++slot)
        if (document.Uses()[slot] > 0 &&
            (document.Uses()[least] == 0 || document.Uses()[slot] < document.Uses()[least]))
            least = slot;
    const std::uint16_t gone = document.Slots().words[least];
    const auto remove = [least](PaletteSlots s) {
        return palette_edit::Remove(std::move(s), {least, least});
    };
    document.EditMoving(remove(document.Slots()), places(remove), true, "Delete");
    const std::vector<int> removed = Look(document);
    int nearest = -1, moved = 0;
    for (std::size_t i = 0; i < looked.size(); ++i) {
        if (looked[i] != gone) {
            EXPECT_EQ(removed[i], looked[i]) << "pixel " << i;
            continue;
        }
        ++moved;
        if (nearest < 0)
            nearest = removed[i];
        EXPECT_EQ(removed[i], nearest);
    }
    EXPECT_GT(moved, 0);
    EXPECT_LE(palette_edit::LevelDistance(gone, static_cast<std::uint16_t>(nearest)), 8);

    // Saved: the pixel data is new, the header and every chunk's place as they were; read anew,
    // the picture looks as the document showed it.
    const PaletteDocument::Plan plan = document.PlanSave(sprite);
    ASSERT_EQ(plan.error, "");
    EXPECT_TRUE(plan.ownPicture);
    ASSERT_EQ(document.Save(plan), "");
    const std::string saved = Read(sprite);
    EXPECT_EQ(saved.substr(0, 33), original.substr(0, 33));
    EXPECT_EQ(ChunkTypes(saved), ChunkTypes(original));
    EXPECT_NE(saved, original);
    EXPECT_EQ(Look(OpenOne(sprite)), removed);
    EXPECT_EQ(Look(document), removed);

    // Undone past the save, the pixels go back with their colors, and the file again holds the
    // first picture's pixels and palette.
    ASSERT_TRUE(document.Undo());
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.Slots(), slots);
    EXPECT_EQ(Indices(document), indices);
    ASSERT_EQ(document.Save(document.PlanSave(sprite)), "");
    const PaletteDocument again = OpenOne(sprite);
    EXPECT_EQ(again.Slots().words, slots.words);
    EXPECT_EQ(Indices(again), indices);
    EXPECT_EQ(Look(again), looked);

    // Keeping their indices, the pixels show the colors that came to their slots.
    const auto move = [](PaletteSlots s) {
        return palette_edit::Move(std::move(s), {1, 1}, 16, false);
    };
    document.EditMoving(move(document.Slots()), places(move), false, "Move");
    EXPECT_EQ(Indices(document), indices);
    EXPECT_NE(Look(document), looked);
    ASSERT_TRUE(document.Undo());

    // Lost with the program, the followed pixels come back from the recovery file with the slots.
    document.EditMoving(sort(document.Slots()), places(sort), true, "Sort");
    const RecoveryRead recovered = ReadRecovery(RecoveryBytes(document));
    ASSERT_EQ(recovered.error, "");
    ASSERT_TRUE(recovered.document);
    EXPECT_EQ(Look(*recovered.document), looked);
    PaletteDocument back = std::move(*recovered.document);
    ASSERT_EQ(back.Save(back.PlanSave(sprite)), "");
    EXPECT_EQ(Look(OpenOne(sprite)), looked);
    EXPECT_NE(Indices(OpenOne(sprite)), indices);
}
