#include "Recovery.h"

#include "BaseFolders.h"
#include "FileIo.h"
#include "formats/FileFormats.h"

#include "colormodel/PaletteRules.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

// The first line says what the file is and which version of the format wrote it; a later
// version is refused rather than misread.
constexpr std::string_view kMagic = "Korvena recovery 1\n";
constexpr std::string_view kSuffix = ".recovery";
constexpr std::string_view kLockSuffix = ".lock";
// Two copies of a palette file at most, and the slots' names.
constexpr std::size_t kMaxRecoveryBytes = 3 * kMaxPaletteFileBytes;

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

void Blob(std::string& out, std::string_view key, std::string_view bytes) {
    out.append(key).append(" ").append(std::to_string(bytes.size())).append("\n");
    out.append(bytes).append("\n");
}

void Line(std::string& out, std::string_view key, std::string_view value) {
    out.append(key).append(" ").append(value).append("\n");
}

std::string_view FormatName(const FileFormat* format) {
    return format ? format->name : std::string_view("-");
}

// Reads the fields in the order they were written; the first that is not as written stops it.
class Fields {
public:
    explicit Fields(std::string_view bytes) : rest_(bytes) {}

    bool Magic() {
        if (rest_.substr(0, kMagic.size()) != kMagic)
            return false;
        rest_.remove_prefix(kMagic.size());
        return true;
    }
    // The value of `key`'s line.
    std::optional<std::string_view> Value(std::string_view key) {
        const std::size_t end = rest_.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view line = rest_.substr(0, end);
        if (line.size() <= key.size() || line.substr(0, key.size()) != key ||
            line[key.size()] != ' ')
            return std::nullopt;
        rest_.remove_prefix(end + 1);
        return line.substr(key.size() + 1);
    }
    std::optional<std::size_t> Number(std::string_view key, std::size_t most) {
        const auto value = Value(key);
        if (!value)
            return std::nullopt;
        return Parse(*value, most);
    }
    // `key`'s count of bytes, and as many bytes after it.
    std::optional<std::string_view> Bytes(std::string_view key) {
        const auto size = Number(key, kMaxRecoveryBytes);
        if (!size || rest_.size() < *size + 1 || rest_[*size] != '\n')
            return std::nullopt;
        const std::string_view bytes = rest_.substr(0, *size);
        rest_.remove_prefix(*size + 1);
        return bytes;
    }
    bool End() const { return rest_ == "end\n"; }

    static std::optional<std::size_t> Parse(std::string_view digits, std::size_t most) {
        std::size_t number = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
            number > most)
            return std::nullopt;
        return number;
    }

private:
    std::string_view rest_;
};

RecoveryRead Refused(std::string why) {
    RecoveryRead read;
    read.error = std::move(why);
    return read;
}

const FileFormat* FormatOf(std::string_view name, bool& known) {
    known = true;
    if (name == "-")
        return nullptr;
    const FileFormat* format = FormatNamed(name);
    known = format != nullptr;
    return format;
}

// The source as reading its bytes again gives it, which is what reading the file gave: the
// spans, the colors as read and the rest follow from the bytes alone.
std::optional<Palette::Source> SourceAgain(const FileFormat* format, Widening widening,
                                           std::string_view bytes, std::string_view path) {
    if (bytes.empty())
        return format ? std::nullopt : std::optional<Palette::Source>(Palette::Source{});
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (!format || format->recognize(bytes, name) == Recognition::No)
        return std::nullopt;
    PaletteRead read = format->read(bytes);
    if (!read.error.empty() || read.palettes.size() != 1)
        return std::nullopt;
    Palette::Source source = std::move(read.palettes.front().source);
    if (source.format != format || source.widening != widening)
        return std::nullopt;
    return source;
}

// Every folder of `path` made where missing, for its owner alone, as the base directory rules
// ask of the state folder; empty once they are there, else why not.
std::string MakeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return std::strerror(errno);
        if (slash == std::string::npos)
            break;
    }
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::strerror(errno);
    if (!S_ISDIR(status.st_mode))
        return "it is not a folder";
    return {};
}

// Whether the lock held on `fd` is on the file `path` names now, and not on one removed since.
bool StillNamed(int fd, const std::string& path) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

std::string DataPath(std::string_view lock) {
    return std::string(lock.substr(0, lock.size() - kLockSuffix.size())) + std::string(kSuffix);
}

} // namespace

std::string RecoveryFolder() {
    const std::string state = BaseFolder("XDG_STATE_HOME", ".local/state");
    return state.empty() ? state : state + "/korvena";
}

std::string RecoveryBytes(const PaletteDocument& document) {
    const PaletteDocument::Kept kept = document.Keep();
    const Palette& palette = kept.palette;
    const PaletteSlots& slots = document.Slots();
    std::string out(kMagic);
    Blob(out, "path", kept.path);
    Line(out, "format", FormatName(palette.format));
    Line(out, "widening", WideningName(palette.widening));
    Blob(out, "title", palette.title);
    Line(out, "half", kept.half ? "1" : "0");
    Line(out, "whole", kept.whole ? "1" : "0");
    Blob(out, "disk", kept.disk);
    Line(out, "source-format", FormatName(palette.source.format));
    Line(out, "source-widening", WideningName(palette.source.widening));
    Blob(out, "source", palette.source.bytes);
    Line(out, "slots", std::to_string(slots.size()));
    for (const std::uint16_t word : slots.words)
        Line(out, "word", std::to_string(word));
    Line(out, "names", std::to_string(slots.names.size()));
    for (const std::string& name : slots.names)
        Blob(out, "name", name);
    if (const auto& pixels = palette.pixels) {
        Blob(out, "pixels", *pixels->base);
        Line(out, "pixel-slots", std::to_string(pixels->slotOf.size()));
        for (const int slot : pixels->slotOf)
            Line(out, "slot", std::to_string(slot + 1));
        Line(out, "pixel-alphas", std::to_string(pixels->alphaOf.size()));
        for (const int from : pixels->alphaOf)
            Line(out, "alpha", std::to_string(from + 1));
    }
    out.append("end\n");
    return out;
}

RecoveryRead ReadRecovery(std::string_view bytes) {
    const std::string corrupt = "is damaged or cut short";
    Fields fields(bytes);
    if (!fields.Magic())
        return Refused("is not a recovery file of this version of Korvena");
    PaletteDocument::Kept kept;
    bool known = true;
    const auto path = fields.Bytes("path");
    const auto format = fields.Value("format");
    const auto widening = fields.Value("widening");
    const auto title = fields.Bytes("title");
    const auto half = fields.Number("half", 1);
    const auto whole = fields.Number("whole", 1);
    const auto disk = fields.Bytes("disk");
    const auto sourceFormat = fields.Value("source-format");
    const auto sourceWidening = fields.Value("source-widening");
    const auto source = fields.Bytes("source");
    const auto count = fields.Number("slots", kMaxPaletteSlots);
    if (!count)
        return Refused(corrupt);
    PaletteSlots slots;
    for (std::size_t i = 0; i < *count; ++i) {
        const auto word = fields.Number("word", 0x7FFF);
        if (!word)
            return Refused(corrupt);
        slots.words.push_back(static_cast<std::uint16_t>(*word));
    }
    const auto names = fields.Number("names", *count);
    if (!names)
        return Refused(corrupt);
    for (std::size_t i = 0; i < *names; ++i) {
        const auto name = fields.Bytes("name");
        if (!name)
            return Refused(corrupt);
        slots.names.emplace_back(*name);
    }
    // Pixels that followed their colors, where they did: each number one past the slot or index,
    // so that none is negative.
    if (const auto base = fields.Bytes("pixels")) {
        Palette::Pixels pixels;
        pixels.base = std::make_shared<const std::string>(*base);
        for (const auto& [key, item, most, into] :
             {std::tuple{"pixel-slots", "slot", std::size_t{256}, &pixels.slotOf},
              std::tuple{"pixel-alphas", "alpha", kMaxPaletteSlots, &pixels.alphaOf}}) {
            const auto n = fields.Number(key, most);
            if (!n)
                return Refused(corrupt);
            for (std::size_t i = 0; i < *n; ++i) {
                const auto value = fields.Number(item, 256);
                if (!value)
                    return Refused(corrupt);
                into->push_back(static_cast<int>(*value) - 1);
            }
        }
        kept.palette.pixels = std::move(pixels);
    }
    if (!path || !format || !widening || !title || !half || !whole || !disk || !sourceFormat ||
        !sourceWidening || !source || !fields.End())
        return Refused(corrupt);
    const auto save = WideningNamed(*widening);
    const auto read = WideningNamed(*sourceWidening);
    kept.palette.format = FormatOf(*format, known);
    if (!known || !save || !read)
        return Refused(corrupt);
    const FileFormat* readFormat = FormatOf(*sourceFormat, known);
    if (!known)
        return Refused(corrupt);
    std::optional<Palette::Source> again = SourceAgain(readFormat, *read, *source, *path);
    if (!again)
        return Refused("holds a file that no longer reads as it did");
    kept.path = std::string(*path);
    kept.disk = std::string(*disk);
    kept.half = *half == 1;
    kept.whole = *whole == 1;
    kept.palette.widening = *save;
    kept.palette.title = std::string(*title);
    kept.palette.source = std::move(*again);
    RecoveryRead done;
    done.document = PaletteDocument::Recovered(std::move(kept), std::move(slots));
    return done;
}

RecoveryFile::RecoveryFile(RecoveryFile&& other) noexcept
    : path_(std::move(other.path_)), lock_(std::exchange(other.lock_, -1)) {}

RecoveryFile& RecoveryFile::operator=(RecoveryFile&& other) noexcept {
    if (this != &other) {
        Close();
        path_ = std::move(other.path_);
        lock_ = std::exchange(other.lock_, -1);
    }
    return *this;
}

RecoveryFile::~RecoveryFile() {
    Close();
}

void RecoveryFile::Close() {
    if (lock_ >= 0)
        ::close(lock_);
    lock_ = -1;
}

std::string RecoveryFile::LockPath(const std::string& path) {
    const std::string_view data = path;
    return std::string(data.substr(0, data.size() - kSuffix.size())) + std::string(kLockSuffix);
}

std::optional<RecoveryFile> RecoveryFile::Create(const std::string& folder, std::string& error) {
    if (folder.empty()) {
        error = "has no folder: neither XDG_STATE_HOME nor HOME names an absolute one";
        return std::nullopt;
    }
    if (std::string why = MakeFolders(folder); !why.empty()) {
        error = "cannot be made in '" + folder + "': " + why;
        return std::nullopt;
    }
    // A name of its own, made with the file itself so that no other program can take it.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string lock = folder + "/palette-XXXXXX" + std::string(kLockSuffix);
        const int fd = ::mkostemps(lock.data(), static_cast<int>(kLockSuffix.size()), O_CLOEXEC);
        if (fd < 0) {
            error = "cannot be made in '" + folder + "': " + std::strerror(errno);
            return std::nullopt;
        }
        RecoveryFile file(DataPath(lock), fd);
        // Another start may have taken the new lock file for a left one and removed it.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !StillNamed(fd, lock))
            continue;
        if (::access(file.path_.c_str(), F_OK) != 0)
            return file;
        // A recovery file of that name lost its lock: it stays for the next start to offer.
        ::unlink(lock.c_str());
    }
    error = "cannot be made in '" + folder + "'";
    return std::nullopt;
}

std::optional<RecoveryFile> RecoveryFile::Claim(const std::string& path) {
    const std::string lock = LockPath(path);
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return std::nullopt;
        RecoveryFile file(path, fd);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            return std::nullopt;
        if (!StillNamed(fd, lock))
            continue;
        // Its program removed it as it ended: only the lock was left.
        if (::access(path.c_str(), F_OK) != 0) {
            ::unlink(lock.c_str());
            return std::nullopt;
        }
        return file;
    }
    return std::nullopt;
}

std::string RecoveryFile::Write(const PaletteDocument& document) const {
    return SaveFile(path_, RecoveryBytes(document)).error;
}

void RecoveryFile::Remove() {
    // The recovery file first: a lock file alone is nothing to recover.
    ::unlink(path_.c_str());
    ::unlink(LockPath(path_).c_str());
    Close();
}

std::vector<LeftRecovery> ClaimLeftRecoveries(const std::string& folder) {
    std::vector<std::pair<std::string, timespec>> found;
    if (DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.empty() || name[0] == '.')
                continue;
            const std::string path = folder + "/" + name;
            if (EndsWith(name, kLockSuffix)) {
                // A lock left without its file goes; Claim removes it.
                if (::access(DataPath(path).c_str(), F_OK) != 0)
                    RecoveryFile::Claim(DataPath(path));
                continue;
            }
            struct stat status {};
            if (EndsWith(name, kSuffix) && ::lstat(path.c_str(), &status) == 0 &&
                S_ISREG(status.st_mode))
                found.emplace_back(path, status.st_mtim);
        }
        ::closedir(dir);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.second.tv_sec != b.second.tv_sec)
            return a.second.tv_sec < b.second.tv_sec;
        if (a.second.tv_nsec != b.second.tv_nsec)
            return a.second.tv_nsec < b.second.tv_nsec;
        return a.first < b.first;
    });
    std::vector<LeftRecovery> left;
    for (const auto& [path, written] : found) {
        std::optional<RecoveryFile> file = RecoveryFile::Claim(path);
        if (!file)
            continue;
        const FileBytes bytes = ReadWholeFile(path, kMaxRecoveryBytes);
        RecoveryRead read = bytes.error.empty() ? ReadRecovery(bytes.bytes) : Refused(bytes.error);
        left.push_back({std::move(*file), std::move(read)});
    }
    return left;
}
