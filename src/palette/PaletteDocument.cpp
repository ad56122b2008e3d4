#include "PaletteDocument.h"

#include "DisplayName.h"
#include "FileIo.h"
#include "formats/FileFormats.h"

#include "colormodel/PaletteRules.h"

#include <algorithm>

namespace {

std::string_view BaseName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The name without its folder and its last suffix: what a palette without a title is called.
std::string Stem(std::string_view path) {
    std::string_view name = BaseName(path);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return std::string(name);
}

PaletteSlots SlotsOf(const Palette& palette) {
    return {palette.words, palette.names};
}

// A picture's rows handed on with each index read through a map.
struct MappedRows {
    png_decode::RowVisit visit;
    void* context;
    const std::vector<int>* slotOf;
    std::vector<std::uint8_t> samples;
};

void MapRow(void* context, const png_decode::Row& row) {
    MappedRows& mapped = *static_cast<MappedRows*>(context);
    mapped.samples.resize(row.count);
    for (std::uint32_t i = 0; i < row.count; ++i) {
        const int to = (*mapped.slotOf)[row.samples[i]];
        mapped.samples[i] = static_cast<std::uint8_t>(to < 0 ? row.samples[i] : to);
    }
    png_decode::Row again = row;
    again.samples = mapped.samples.data();
    mapped.visit(mapped.context, again);
}

int SquaredDistance(std::uint16_t a, std::uint16_t b) {
    const Levels x = SplitWord(a & 0x7FFF), y = SplitWord(b & 0x7FFF);
    const int r = x.red - y.red, g = x.green - y.green, bl = x.blue - y.blue;
    return r * r + g * g + bl * bl;
}

} // namespace

PaletteDocument::PaletteDocument() : history_(PaletteSlots{std::vector<std::uint16_t>(16, 0), {}}) {
    palette_.format = &DefaultFormat();
    palette_.words = Slots().words;
}

PaletteDocument::PaletteDocument(Palette palette, std::string path, std::string disk)
    : palette_(std::move(palette)), history_(SlotsOf(palette_)), path_(std::move(path)),
      disk_(std::move(disk)) {}

PaletteDocument::Opened PaletteDocument::Open(const std::string& path, const FileFormat* as) {
    const FileBytes file = ReadWholeFile(path);
    if (!file.error.empty())
        return {{}, {}, file.error};
    return FromBytes(file.bytes, path, as);
}

PaletteDocument PaletteDocument::Joined(std::vector<PaletteDocument> halves) {
    if (halves.size() == 1)
        return std::move(halves.front());
    Palette whole = halves.front().palette_;
    whole.title.clear();
    whole.source = Palette::Source{};
    whole.words.clear();
    whole.names.clear();
    for (const PaletteDocument& half : halves) {
        whole.words.insert(whole.words.end(), half.Slots().words.begin(), half.Slots().words.end());
        std::vector<std::string> names = half.Slots().names;
        names.resize(half.Slots().size());
        whole.names.insert(whole.names.end(), names.begin(), names.end());
    }
    PaletteDocument joined(std::move(whole), halves.front().path_, {});
    joined.whole_ = true;
    joined.as_ = halves.front().as_;
    return joined;
}

void PaletteDocument::Replace(PaletteDocument&& other) {
    palette_ = std::move(other.palette_);
    history_ = std::move(other.history_);
    path_ = std::move(other.path_);
    disk_ = std::move(other.disk_);
    half_ = other.half_;
    whole_ = other.whole_;
    as_ = other.as_;
    wideningChanged_ = other.wideningChanged_;
    recovered_ = other.recovered_;
    typed_ = std::move(other.typed_);
    maps_ = std::move(other.maps_);
    base_ = std::move(other.base_);
    fileKey_ = other.fileKey_;
    lastMap_ = std::max(lastMap_, other.lastMap_);
    Tell();
}

int PaletteDocument::Listen(std::function<void()> heard) {
    listeners_.emplace_back(++lastListener_, std::move(heard));
    return lastListener_;
}

void PaletteDocument::Unlisten(int listener) {
    std::erase_if(listeners_, [listener](const auto& l) { return l.first == listener; });
}

void PaletteDocument::Tell() const {
    // A view may stop listening while it hears.
    const auto listeners = listeners_;
    for (const auto& [id, heard] : listeners)
        heard();
}

void PaletteDocument::Edit(PaletteSlots next, std::string_view label, std::string_view fold) {
    const std::size_t at = history_.Position();
    history_.Apply(std::move(next), label, fold);
    // A new step forgets the steps it replaces, and how their pixels were.
    if (history_.Position() > at)
        std::erase_if(maps_, [at](const PixelMap& map) { return map.at > at; });
    Tell();
}

const PaletteDocument::PixelMap* PaletteDocument::CurrentMap() const {
    const PixelMap* found = nullptr;
    for (const PixelMap& map : maps_)
        if (map.at <= history_.Position())
            found = &map;
    return found;
}

PaletteDocument::PixelMap PaletteDocument::MapNow() const {
    if (const PixelMap* map = CurrentMap())
        return *map;
    PixelMap identity;
    identity.slotOf.resize(256);
    identity.alphaOf.resize(256);
    for (int i = 0; i < 256; ++i)
        identity.slotOf[static_cast<std::size_t>(i)] =
            identity.alphaOf[static_cast<std::size_t>(i)] = i;
    return identity;
}

const Palette::Source& PaletteDocument::PixelSource() const {
    return base_ ? *base_ : palette_.source;
}

std::uint64_t PaletteDocument::PixelsKey() const {
    const PixelMap* map = CurrentMap();
    return map ? map->key : 0;
}

std::optional<std::vector<int>> PaletteDocument::Reindexing(std::uint64_t fromKey) const {
    if (!base_ || !base_->picture || base_->picture->uses.size() < 256)
        return std::nullopt;
    PixelMap from;
    if (fromKey == 0) {
        from.slotOf.resize(256);
        for (int i = 0; i < 256; ++i)
            from.slotOf[static_cast<std::size_t>(i)] = i;
    } else {
        const auto found = std::find_if(maps_.begin(), maps_.end(), [fromKey](const PixelMap& map) {
            return map.key == fromKey;
        });
        if (found == maps_.end())
            return std::nullopt;
        from = *found;
    }
    const PixelMap to = MapNow();
    std::vector<int> table(256, -1);
    for (std::size_t i = 0; i < 256; ++i) {
        if (base_->picture->uses[i] == 0)
            continue;
        const int a = from.slotOf[i], b = to.slotOf[i];
        if (a < 0 || a > 255 || b < 0)
            return std::nullopt;
        int& entry = table[static_cast<std::size_t>(a)];
        if (entry >= 0 && entry != b)
            return std::nullopt;
        entry = b;
    }
    return table;
}

std::vector<int> PaletteDocument::SourceAlphas() const {
    if (!base_)
        return palette_.source.alphas;
    const std::vector<int>& alphas = base_->alphas;
    const PixelMap map = MapNow();
    std::vector<int> shown(Slots().size(), -1);
    for (std::size_t slot = 0; slot < shown.size() && slot < map.alphaOf.size(); ++slot) {
        const int from = map.alphaOf[slot];
        if (from >= 0 && static_cast<std::size_t>(from) < alphas.size())
            shown[slot] = alphas[static_cast<std::size_t>(from)];
    }
    return shown;
}

std::vector<std::uint64_t> PaletteDocument::Uses() const {
    const Palette::Source& source = PixelSource();
    if (!source.picture || !source.picture->Indexed() || source.picture->uses.size() < 256)
        return {};
    const PixelMap map = MapNow();
    std::vector<std::uint64_t> uses(Slots().size(), 0);
    for (std::size_t i = 0; i < 256; ++i) {
        const int slot = map.slotOf[i];
        if (slot >= 0 && static_cast<std::size_t>(slot) < uses.size())
            uses[static_cast<std::size_t>(slot)] += source.picture->uses[i];
    }
    return uses;
}

bool PaletteDocument::MovesPixels(const std::vector<int>& places) const {
    const Palette::Source& source = PixelSource();
    if (!source.picture || !source.picture->Indexed() || source.picture->uses.size() < 256)
        return false;
    const PixelMap map = MapNow();
    for (std::size_t i = 0; i < 256; ++i) {
        const int slot = map.slotOf[i];
        if (source.picture->uses[i] > 0 && slot >= 0 &&
            static_cast<std::size_t>(slot) < places.size() &&
            places[static_cast<std::size_t>(slot)] != slot)
            return true;
    }
    return false;
}

void PaletteDocument::EditMoving(PaletteSlots next, const std::vector<int>& places, bool follow,
                                 std::string_view label) {
    if (!follow || !MovesPixels(places)) {
        Edit(std::move(next), label);
        return;
    }
    const PixelMap from = MapNow();
    const std::vector<int>& alphas = PixelSource().alphas;
    PixelMap to;
    to.alphaOf.assign(next.size(), -1);
    for (std::size_t slot = 0; slot < places.size(); ++slot) {
        const int place = places[slot];
        if (place >= 0 && static_cast<std::size_t>(place) < next.size())
            to.alphaOf[static_cast<std::size_t>(place)] =
                slot < from.alphaOf.size() ? from.alphaOf[slot] : -1;
    }
    // Index 0 and the fully transparent indices are the picture's background: a pixel of a
    // removed slot stays background, or stays drawn, whichever color is nearest.
    const auto clear = [&alphas](std::size_t slot, int alphaFrom) {
        return slot == 0 ||
               (alphaFrom >= 0 && static_cast<std::size_t>(alphaFrom) < alphas.size() &&
                alphas[static_cast<std::size_t>(alphaFrom)] == 0);
    };
    const std::vector<std::uint16_t>& words = Slots().words;
    to.slotOf.resize(256);
    for (std::size_t i = 0; i < 256; ++i) {
        const int slot = from.slotOf[i];
        if (slot < 0 || static_cast<std::size_t>(slot) >= places.size()) {
            to.slotOf[i] = slot;
            continue;
        }
        const auto s = static_cast<std::size_t>(slot);
        if (places[s] >= 0) {
            to.slotOf[i] = places[s];
            continue;
        }
        const bool wantClear = clear(s, s < from.alphaOf.size() ? from.alphaOf[s] : -1);
        long best = -1;
        int nearest = 0;
        for (std::size_t j = 0; j < next.size(); ++j) {
            const long score = (clear(j, to.alphaOf[j]) != wantClear ? 1L << 20 : 0) +
                               SquaredDistance(words[s], next.words[j]);
            if (best < 0 || score < best) {
                best = score;
                nearest = static_cast<int>(j);
            }
        }
        to.slotOf[i] = nearest;
    }
    const std::size_t at = history_.Position();
    // A step of its own, which no later edit folds into.
    history_.EndFold();
    history_.Apply(std::move(next), label);
    if (history_.Position() == at) {
        Tell();
        return;
    }
    std::erase_if(maps_, [at](const PixelMap& map) { return map.at > at; });
    if (!base_)
        base_ = std::make_shared<const Palette::Source>(palette_.source);
    to.at = history_.Position();
    to.key = ++lastMap_;
    maps_.push_back(std::move(to));
    Tell();
}

void PaletteDocument::EditTyped(std::size_t slot, Rgb8 values, std::string_view label) {
    if (slot >= Slots().size())
        return;
    const auto byte = [](int v) { return std::clamp(v, 0, 255); };
    values = {byte(values.red), byte(values.green), byte(values.blue)};
    if (typed_.size() <= slot)
        typed_.resize(slot + 1);
    typed_[slot] = values;
    const auto word =
        static_cast<std::uint16_t>(ColorWord(values.red / 8, values.green / 8, values.blue / 8));
    Edit(palette_edit::SetWord(Slots(), slot, word), label);
}

bool PaletteDocument::Undo() {
    if (!history_.Undo())
        return false;
    Tell();
    return true;
}

bool PaletteDocument::Redo() {
    if (!history_.Redo())
        return false;
    Tell();
    return true;
}

void PaletteDocument::Abandon() {
    history_.MarkSaved();
    wideningChanged_ = false;
    recovered_ = false;
}

const FileFormat& PaletteDocument::Format() const {
    return palette_.format ? *palette_.format : DefaultFormat();
}

void PaletteDocument::SetWidening(Widening widening) {
    if (palette_.widening == widening)
        return;
    palette_.widening = widening;
    wideningChanged_ = widening != palette_.source.widening || palette_.source.bytes.empty();
    Tell();
}

PaletteDocument::Plan PaletteDocument::PlanSave(const std::string& path,
                                                const SaveOptions& options) const {
    Plan plan;
    plan.path = path;
    plan.sameFile = path == path_ && !half_ && !whole_ && !options.asNew;
    Palette& out = plan.out;
    out = palette_;
    out.words = Slots().words;
    out.names = Slots().names;
    if (options.widening)
        out.widening = *options.widening;
    out.typed = typed_;
    // The file's pixels are written anew only where they are not yet as the slots have them.
    plan.pixelsKey = fileKey_;
    if (base_ && PixelsKey() != fileKey_) {
        const PixelMap map = MapNow();
        Palette::Pixels pixels;
        pixels.base = std::shared_ptr<const std::string>(base_, &base_->bytes);
        pixels.slotOf = map.slotOf;
        pixels.alphaOf = map.alphaOf;
        const std::vector<std::uint32_t>& uses = base_->picture->uses;
        for (std::size_t i = 0; i < uses.size() && i < pixels.slotOf.size(); ++i)
            if (uses[i] > 0)
                pixels.highest = std::max(pixels.highest, pixels.slotOf[i]);
        out.pixels = std::move(pixels);
        plan.pixelsKey = PixelsKey();
    }
    if (!plan.sameFile) {
        // A new name asks for its own format. The same format keeps the layout of what was
        // read (its line ends, its comments, a trailer); WritePalette drops it for another.
        const FileFormat* named = options.format ? options.format : FormatForName(BaseName(path));
        if (named)
            out.format = named;
        if (half_)
            out.title.clear();
        // A GIMP palette is listed by its name; the file's own serves where it had none, as it
        // is shown, since a line end in it would end the Name line and break the file.
        if (out.title.empty())
            out.title = DisplayName(Stem(path));
    }
    if (whole_ && out.format != FormatNamed("raw")) {
        plan.error = "holds a whole palette memory of 512 colors, which only raw words hold in "
                     "one file";
        return plan;
    }
    // A picture's pixels come from the picture alone: one that is there is saved into, its
    // palette replaced, and never written anew from a palette.
    const FileFormat* png = FormatNamed("png");
    if (!plan.sameFile && out.format == png) {
        const FileBytes there = ReadWholeFile(path);
        if (there.error.empty() && there.bytes.starts_with("\x89PNG")) {
            PaletteRead picture = ReadPaletteAs(there.bytes, *png);
            if (!picture.error.empty()) {
                plan.error = std::move(picture.error);
                plan.targetRefuses = true;
                return plan;
            }
            Palette& into = picture.palettes.front();
            out.source = std::move(into.source);
            // Another picture's pixels are its own.
            out.pixels.reset();
            plan.pixelsKey = 0;
            out.widening = options.widening ? *options.widening : into.widening;
        }
    }
    plan.ownPicture = out.format == png && out.source.bytes == palette_.source.bytes &&
                      palette_.source.picture && palette_.source.picture->Indexed();
    if (std::string why = CheckWrite(out, &plan.losses); !why.empty()) {
        plan.error = std::move(why);
        plan.targetRefuses = true;
        plan.needsPaletteFile =
            out.format == png && out.source.picture && !out.source.picture->Indexed();
        return plan;
    }
    plan.bytes = WritePalette(out, &plan.losses);
    // A file written that would not open again, or would open with other colors, is the user's
    // palette lost: the save is refused and the file stays as it was. Colors kept past the 256th
    // may follow the palette's own.
    PaletteRead back = ReadPaletteAs(plan.bytes, out.format ? *out.format : DefaultFormat());
    std::vector<std::uint16_t> words;
    for (const Palette& palette : back.palettes)
        words.insert(words.end(), palette.words.begin(), palette.words.end());
    if (!back.error.empty())
        plan.error = "would be saved as a file that does not open again (it " + back.error +
                     "); the file on the disk is left as it was";
    else if (words.size() < out.words.size() ||
             !std::equal(out.words.begin(), out.words.end(), words.begin()))
        plan.error = "would be saved as a file that opens with other colors; the file on the disk "
                     "is left as it was";
    plan.readBack = std::move(back.palettes);
    return plan;
}

std::string PaletteDocument::DecodePicture(png_decode::RowVisit visit, void* context) const {
    if (!palette_.source.picture)
        return "holds no picture";
    const PixelMap* map = CurrentMap();
    if (!base_ || (!map && fileKey_ == 0))
        return png_decode::Decode(palette_.source.bytes, visit, context);
    const PixelMap now = MapNow();
    MappedRows mapped{visit, context, &now.slotOf, {}};
    return png_decode::Decode(base_->bytes, MapRow, &mapped);
}

bool PaletteDocument::ChangedOnDisk() const {
    if (disk_.empty())
        return false;
    const FileBytes now = ReadWholeFile(path_);
    return now.error.empty() && now.bytes != disk_;
}

std::string PaletteDocument::Save(const Plan& plan, std::string* inPlace) {
    if (!plan.error.empty())
        return plan.error;
    Saved written = SaveFile(plan.path, plan.bytes);
    if (!written.error.empty())
        return std::move(written.error);
    if (inPlace)
        *inPlace = std::move(written.inPlace);
    // What was written is now what the file holds, and the layout the next save keeps: read as
    // the format it was written in, which its name or another reading might not say, as the
    // plan read it back.
    Palette saved = plan.readBack.size() == 1 ? plan.readBack.front() : plan.out;
    saved.widening = plan.out.widening;
    saved.names = plan.out.names;
    palette_ = std::move(saved);
    palette_.typed.clear();
    // The file holds what was typed now, as values read.
    typed_.clear();
    path_ = plan.path;
    half_ = false;
    whole_ = false;
    disk_ = plan.bytes;
    if (as_)
        as_ = plan.out.format;
    wideningChanged_ = false;
    recovered_ = false;
    history_.MarkSaved();
    if (plan.ownPicture) {
        fileKey_ = plan.pixelsKey;
    } else {
        // Another file now: its pixels, if any, are as it holds them.
        maps_.clear();
        base_.reset();
        fileKey_ = 0;
    }
    Tell();
    return {};
}

PaletteDocument::OnDisk PaletteDocument::Reread() const {
    OnDisk disk;
    if (path_.empty() || disk_.empty())
        return disk;
    const FileBytes now = ReadWholeFile(path_);
    if (!now.error.empty()) {
        disk.kind = OnDisk::Kind::Unreadable;
        return disk;
    }
    if (now.bytes == disk_)
        return disk;
    disk.read = FromBytes(now.bytes, path_, as_);
    disk.kind = disk.read.error.empty() ? OnDisk::Kind::Changed : OnDisk::Kind::Unreadable;
    return disk;
}

PaletteDocument::Kept PaletteDocument::Keep() const {
    Kept kept{path_, disk_, palette_, half_, whole_};
    // Pixels that followed their colors are work as much as the slots are.
    if (base_ && PixelsKey() != fileKey_) {
        const PixelMap map = MapNow();
        kept.palette.pixels = Palette::Pixels{
            std::shared_ptr<const std::string>(base_, &base_->bytes), map.slotOf, map.alphaOf, -1};
    }
    return kept;
}

PaletteDocument PaletteDocument::Recovered(Kept kept, PaletteSlots slots) {
    kept.palette.words = slots.words;
    kept.palette.names = slots.names;
    PaletteDocument document(std::move(kept.palette), std::move(kept.path), std::move(kept.disk));
    document.half_ = kept.half;
    document.whole_ = kept.whole;
    document.recovered_ = true;
    if (const std::optional<Palette::Pixels> pixels = std::exchange(document.palette_.pixels, {});
        pixels && pixels->base) {
        const FileFormat* png = FormatNamed("png");
        PaletteRead base = ReadPaletteAs(*pixels->base, *png);
        if (base.error.empty() && base.palettes.front().source.picture) {
            document.base_ =
                std::make_shared<const Palette::Source>(std::move(base.palettes.front().source));
            PixelMap map;
            map.key = ++document.lastMap_;
            map.slotOf = pixels->slotOf;
            map.alphaOf = pixels->alphaOf;
            map.slotOf.resize(256, -1);
            document.maps_.push_back(std::move(map));
        }
    }
    return document;
}

PaletteDocument::Opened PaletteDocument::FromBytes(std::string_view bytes, const std::string& path,
                                                   const FileFormat* as) {
    PaletteRead read = as ? ReadPaletteAs(bytes, *as) : ReadPalette(bytes, BaseName(path));
    Opened opened;
    if (!read.error.empty()) {
        opened.error = std::move(read.error);
        return opened;
    }
    opened.losses = std::move(read.changes);
    const bool halves = read.palettes.size() > 1;
    for (std::size_t i = 0; i < read.palettes.size(); ++i) {
        // The first half watches the file; the second leaves it to the first.
        PaletteDocument document(std::move(read.palettes[i]), path,
                                 i == 0 ? std::string(bytes) : std::string());
        document.half_ = halves;
        document.as_ = as;
        opened.documents.push_back(std::move(document));
    }
    return opened;
}
