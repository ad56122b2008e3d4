// One palette as the user works on it: its slots and their undo history, the file they came from
// with its format, its widening and whatever else it holds, and whether there is unsaved work.
// The palette window and the command line read and save through it alone, so that every rule of
// reading and saving is written once. Plain C++: no widgets, no Qt.
#pragma once

#include "Palette.h"
#include "PaletteHistory.h"
#include "formats/PngDecode.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct FileFormat;

class PaletteDocument {
public:
    // A new palette of 16 black slots, of no file yet.
    PaletteDocument();

    // What reading a file gave.
    struct Opened {
        // One, or the two halves of a whole palette memory.
        std::vector<PaletteDocument> documents;
        // What could not be kept exactly, for the user to hear once.
        std::vector<PaletteChange> losses;
        // Why nothing opened, as a phrase after the file's name; empty when it did.
        std::string error;
    };
    // `as`, where given, is the format the user says the file is of, whatever it looks like;
    // the document reads it as that again when another program changes it.
    static Opened Open(const std::string& path, const FileFormat* as = nullptr);
    // A whole palette memory's two halves as one document, which only raw words can save.
    static PaletteDocument Joined(std::vector<PaletteDocument> halves);

    // The document becomes `other` (another file, or its own file as it is now) and forgets its
    // history; its views stay and hear of it.
    void Replace(PaletteDocument&& other);

    // Views hear every change of the slots, the file or the saved state.
    int Listen(std::function<void()> heard);
    void Unlisten(int listener);

    const PaletteSlots& Slots() const { return history_.Current(); }
    void Edit(PaletteSlots next, std::string_view label, std::string_view fold = {});
    void EndFold() { history_.EndFold(); }
    // The slot becomes the color of 8-bit values the user typed, each read as value / 8 (as a
    // file's are): one step. An 8-bit file saved after holds the typed values for the slot
    // while it holds that color.
    void EditTyped(std::size_t slot, Rgb8 values, std::string_view label);
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    std::string_view UndoLabel() const { return history_.UndoLabel(); }
    std::string_view RedoLabel() const { return history_.RedoLabel(); }
    bool Undo();
    bool Redo();
    const PaletteHistory& History() const { return history_; }

    bool Modified() const { return history_.Modified() || wideningChanged_ || recovered_; }
    // Closing without saving was agreed to: nothing is unsaved any more.
    void Abandon();

    // The file, as the system names it; empty for a new palette.
    const std::string& Path() const { return path_; }
    const std::string& Title() const { return palette_.title; }
    const FileFormat& Format() const;
    // How the 8-bit formats store the levels when the palette is next saved.
    Widening SaveWidening() const { return palette_.widening; }
    void SetWidening(Widening widening);
    // A half of a whole palette memory: it is saved only under a name of its own, so that the
    // other half is never lost.
    bool Half() const { return half_; }
    // Whether the document knows what its file held when read or saved, and so can tell a change
    // by another program (the second half of a palette memory leaves that to the first).
    bool TracksFile() const { return !path_.empty() && !disk_.empty(); }

    // What the picture is where the file is one (a PNG): its size, depth, kind and the highest
    // index its pixels use; nothing for a palette file.
    const std::optional<Palette::Source::Picture>& Picture() const {
        return palette_.source.picture;
    }
    // The picture's pixels, row by row as png_decode gives them (an index a pixel where it has a
    // palette), from the file as read or last saved; empty once every row came, else why not.
    std::string DecodePicture(png_decode::RowVisit visit, void* context) const;
    // The alpha each slot is shown with (-1 where none): a picture's tRNS, by index, or as the
    // colors took their alphas along.
    std::vector<int> SourceAlphas() const;

    // How many of the picture's pixels show each slot now; empty without an indexed picture.
    std::vector<std::uint64_t> Uses() const;
    // Whether an edit whose slots went to `places` (as palette_edit::Places gives them) moves or
    // removes a color some pixel shows: only then do the pixels have a choice to make.
    bool MovesPixels(const std::vector<int>& places) const;
    // An edit that moves, adds or removes slots, one step. With `follow` the picture's pixels go
    // with their colors, a removed slot's to the nearest color left, so that the picture looks
    // the same and its next save writes the pixels anew; without it each keeps its index.
    void EditMoving(PaletteSlots next, const std::vector<int>& places, bool follow,
                    std::string_view label);
    // Changes whenever the indices the picture's pixels are read with do (by an edit, its undo
    // or a file read anew); 0 while every pixel has its index as in the file.
    std::uint64_t PixelsKey() const;
    // How the indices a view read with the map `fromKey` named become the current ones (a
    // slot each of 256, -1 for an index no pixel uses): nothing where that map is gone or the
    // current one parts pixels it had together, and the view must read the pixels anew.
    std::optional<std::vector<int>> Reindexing(std::uint64_t fromKey) const;
    // Whether a save may write the palette back into the document's own file. A picture
    // without a palette of its own cannot take one: its Save must ask for a palette file to
    // save to instead, as a plan for its own file says with `needsPaletteFile`.
    bool TakesPalette() const {
        return !palette_.source.picture || palette_.source.picture->Indexed();
    }

    struct SaveOptions {
        // The format, else the one the name asks for, else the palette's own.
        const FileFormat* format = nullptr;
        std::optional<Widening> widening;
        // Written anew, whatever the name: never a save over the document's own file, so
        // nothing there is checked for another program's changes.
        bool asNew = false;
    };
    // What a save would write, and what it could not keep; `error` where it cannot save at all.
    struct Plan {
        std::string path;
        Palette out;
        std::string bytes;
        std::vector<PaletteChange> losses;
        // Over the document's own file, keeping its layout.
        bool sameFile = false;
        std::string error;
        // The error is the file's saved to, not the palette's: a picture the palette does not
        // fit, or one that cannot be read to be saved into.
        bool targetRefuses = false;
        // The file saved to is a picture without a palette of its own, which no palette is
        // saved into: the user must choose a palette file to save to instead.
        bool needsPaletteFile = false;
        // `bytes` as they read back, checked before the save and then the document's palette.
        std::vector<Palette> readBack;
        // The map the picture's pixels are written with, as PixelsKey names it.
        std::uint64_t pixelsKey = 0;
        // The file saved is the document's own picture (where it was, or under a new name).
        bool ownPicture = false;
    };
    Plan PlanSave(const std::string& path, const SaveOptions& options) const;
    Plan PlanSave(const std::string& path) const { return PlanSave(path, SaveOptions()); }
    // Whether another program has written the file since it was read or saved here.
    bool ChangedOnDisk() const;
    // Empty once the plan is on the disk, the document then of the file as saved; else why not,
    // as a phrase after the file's name, with the file and the document as they were. Where the
    // file was written in place rather than replaced, `inPlace` hears why, as a phrase after
    // "written in place: ".
    std::string Save(const Plan& plan, std::string* inPlace = nullptr);

    // The document's file as it is on the disk now, where another program changed it.
    struct OnDisk {
        enum class Kind { Same, Unreadable, Changed };
        Kind kind = Kind::Same;
        Opened read;
    };
    OnDisk Reread() const;

    // What a recovery file keeps of the document beyond its slots: its file, what that file held
    // when read or saved, and the palette's format, widening, title and source.
    struct Kept {
        std::string path;
        std::string disk;
        Palette palette;
        bool half = false;
        bool whole = false;
    };
    Kept Keep() const;
    // The document made again from what was kept, with the slots it had: of the same file, so
    // that a save writes there as the lost one's would have, and unsaved, whatever the slots.
    static PaletteDocument Recovered(Kept kept, PaletteSlots slots);

private:
    PaletteDocument(Palette palette, std::string path, std::string disk);
    static Opened FromBytes(std::string_view bytes, const std::string& path, const FileFormat* as);
    void Tell() const;

    Palette palette_;
    PaletteHistory history_;
    std::string path_;
    // What the file held when it was last read or saved, to tell a change by another program;
    // empty where the document does not own the file (a second half).
    std::string disk_;
    bool half_ = false;
    bool whole_ = false;
    // The format the user chose to read the file as; null where its content and name decide.
    const FileFormat* as_ = nullptr;
    // The widening differs from the one the file was read or saved with.
    bool wideningChanged_ = false;
    // Made again from a recovery file and not saved since: its slots are the lost work.
    bool recovered_ = false;
    // What EditTyped was given, a slot each (nothing where none was typed), until a save
    // writes the values into the file's own.
    std::vector<std::optional<Rgb8>> typed_;
    // Pixels that follow their colors: the slot each index of the picture first read shows, and
    // the index whose alpha each slot takes, as of the step `at` of the history (and until the
    // next entry). `base` is that picture, kept while any entry is.
    struct PixelMap {
        std::size_t at = 0;
        std::uint64_t key = 0;
        std::vector<int> slotOf;
        std::vector<int> alphaOf;
    };
    const PixelMap* CurrentMap() const;
    // The map an edit starts from: the current one, or every index its own.
    PixelMap MapNow() const;
    const Palette::Source& PixelSource() const;
    std::vector<PixelMap> maps_;
    std::shared_ptr<const Palette::Source> base_;
    std::uint64_t lastMap_ = 0;
    // The map the file's pixels were written with (0: they are the base's as read).
    std::uint64_t fileKey_ = 0;
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int lastListener_ = 0;
};
