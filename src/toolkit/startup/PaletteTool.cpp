#include "PaletteTool.h"

#include "colormodel/PaletteFiles.h"
#include "colormodel/PaletteText.h"
#include "toolkit/files/PaletteIo.h"

#include <filesystem>

namespace {

constexpr std::size_t kReadLimit = 4 * 1024 * 1024;
constexpr int kFailed = 1;

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

struct Source {
    std::vector<Palette> palettes;
    std::vector<PaletteChange> changes;
    bool ok = false;
};

Source Read(const std::string& path, std::string& err) {
    Source source;
    const FileBytes file = ReadWholeFile(path, kReadLimit);
    if (!file.error.empty()) {
        err += "korvena: " + Quoted(path) + " " + file.error + "\n";
        return source;
    }
    PaletteRead read = ReadPalette(file.bytes, path);
    if (!read.error.empty()) {
        err += "korvena: " + Quoted(path) + " " + read.error + "\n";
        return source;
    }
    source.palettes = std::move(read.palettes);
    source.changes = std::move(read.changes);
    source.ok = true;
    return source;
}

// Says what changed on the way; under --strict that is a failure.
bool Allowed(const std::vector<PaletteChange>& changes, const std::string& path, bool strict,
             std::string& err) {
    if (changes.empty())
        return true;
    err += "korvena: " + Quoted(path) + ": " + DescribeChanges(changes) +
           (strict ? "; nothing is written, since --strict allows no change\n" : "\n");
    return !strict;
}

std::vector<std::uint16_t> AllWords(const Source& source) {
    std::vector<std::uint16_t> words;
    for (const Palette& palette : source.palettes)
        words.insert(words.end(), palette.words.begin(), palette.words.end());
    return words;
}

int Convert(const CommandLine& line, std::string& err) {
    const std::string& in = line.files[0];
    const std::string& outPath = line.files[1];
    std::optional<PaletteFormat> format =
        line.format ? FormatNamed(*line.format) : FormatForName(outPath);
    if (!format) {
        err += "korvena: the name " + Quoted(outPath) +
               " asks for no format; give one with --format; see 'korvena --help'\n";
        return kUsageExit;
    }
    const Source source = Read(in, err);
    if (!source.ok)
        return kFailed;
    Palette out;
    out.format = *format;
    const Palette& first = source.palettes.front();
    // An 8-bit file's own widening is kept; raw words know of none, so a new file's is taken.
    out.widening = line.widen             ? *WideningNamed(*line.widen)
                   : Widens(first.format) ? first.widening
                                          : Widening::Scaled;
    out.title = first.title;
    for (const Palette& palette : source.palettes) {
        out.words.insert(out.words.end(), palette.words.begin(), palette.words.end());
        out.names.insert(out.names.end(), palette.names.begin(), palette.names.end());
    }
    if (source.palettes.size() > 1) {
        if (out.format != PaletteFormat::Raw) {
            err += "korvena: " + Quoted(in) +
                   " holds a whole palette memory of 512 colors, which only raw words hold in "
                   "one file\n";
            return kFailed;
        }
        out.title.clear();
    }
    // A GIMP palette is listed by its name; a file's own name serves where it had none.
    if (out.title.empty())
        out.title = std::filesystem::path(outPath).stem().string();
    std::vector<PaletteChange> changes = source.changes;
    const std::string bytes = WritePalette(out, &changes);
    if (!Allowed(changes, in, line.strict, err))
        return kFailed;
    if (const std::string why = SaveAtomically(outPath, bytes); !why.empty()) {
        err += "korvena: " + Quoted(outPath) + " " + why + "\n";
        return kFailed;
    }
    return 0;
}

int Print(const CommandLine& line, std::string& out, std::string& err) {
    const std::string& path = line.files[0];
    const Source source = Read(path, err);
    if (!source.ok)
        return kFailed;
    if (!Allowed(source.changes, path, line.strict, err))
        return kFailed;
    out += FormatPalette(*PaletteFormNamed(line.form), AllWords(source));
    return 0;
}

} // namespace

int RunPaletteTool(const CommandLine& line, std::string& out, std::string& err) {
    if (line.action == CommandLine::Action::Convert)
        return Convert(line, err);
    if (line.action == CommandLine::Action::Print)
        return Print(line, out, err);
    return kUsageExit;
}
