#include "PaletteSettings.h"

#include "palette/BaseFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <unistd.h>
#include <utility>

namespace palette_settings {

namespace {

constexpr std::size_t kLongestPath = 4096;

const QString kColumns = QStringLiteral("view/rowsOf");
const QString kSlotSize = QStringLiteral("view/slotSize");
const QString kScreen = QStringLiteral("view/screen");
const QString kFiles = QStringLiteral("recent/files");

const std::pair<SlotSize, QString> kSlotSizes[] = {
    {SlotSize::Small, QStringLiteral("small")},
    {SlotSize::Medium, QStringLiteral("medium")},
    {SlotSize::Large, QStringLiteral("large")},
};
const std::pair<ScreenModel, QString> kScreens[] = {
    {ScreenModel::Monitor, QStringLiteral("monitor")},
    {ScreenModel::Gba, QStringLiteral("gba")},
    {ScreenModel::Gbc, QStringLiteral("gbc")},
};

// Said once: set by the first write that fails, cleared by the next that succeeds.
bool failed = false;

// The folder a user's INI settings are kept in, by the base directory rules. Qt takes a
// relative XDG_CONFIG_HOME from the working folder, where the rules say to ignore it: the folder
// is given to Qt before each settings object is made.
QString ConfigHome() {
    const std::string config = BaseFolder("XDG_CONFIG_HOME", ".config");
    return QFile::decodeName(QByteArray::fromStdString(config));
}

std::unique_ptr<QSettings> Settings() {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, ConfigHome());
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("korvena"), QStringLiteral("korvena"));
}

// The file as it is now, or null where there is none to read: reading makes no file.
std::unique_ptr<QSettings> Reading() {
    const QString path = FilePath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return nullptr;
    return Settings();
}

QString Write(const std::function<void(QSettings&)>& change) {
    const QString path = FilePath();
    QString why;
    if (path.isEmpty()) {
        why = QStringLiteral("no home folder is known to keep them in");
    } else {
        const std::unique_ptr<QSettings> settings = Settings();
        change(*settings);
        settings->sync();
        // A file Qt could not parse is still written over (FormatError stays from the read):
        // only a file or folder it could not write is a failure.
        if (settings->status() == QSettings::AccessError)
            why = QStringLiteral("%1 cannot be written").arg(path);
    }
    if (why.isEmpty()) {
        failed = false;
        return {};
    }
    if (failed)
        return {};
    failed = true;
    return QStringLiteral("Recent files and View choices are not remembered: ") + why;
}

template <typename Kind, std::size_t N>
std::optional<Kind> Named(const std::pair<Kind, QString> (&names)[N], const QVariant& value) {
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    for (const auto& [kind, name] : names)
        if (value.toString() == name)
            return kind;
    return std::nullopt;
}

template <typename Kind, std::size_t N>
QString NameOf(const std::pair<Kind, QString> (&names)[N], Kind kind) {
    for (const auto& [each, name] : names)
        if (each == kind)
            return name;
    return {};
}

// A file's name as the INI file keeps it: text where the bytes are text, else the bytes.
QVariant Stored(const std::string& localPath) {
    const QByteArray bytes = QByteArray::fromStdString(localPath);
    const QString text = QFile::decodeName(bytes);
    if (QFile::encodeName(text) == bytes)
        return text;
    return bytes;
}

std::optional<std::string> Read(const QVariant& value) {
    std::string path;
    if (value.typeId() == QMetaType::QString)
        path = QFile::encodeName(value.toString()).toStdString();
    else if (value.typeId() == QMetaType::QByteArray)
        path = value.toByteArray().toStdString();
    else
        return std::nullopt;
    if (path.empty() || path[0] != '/' || path.size() > kLongestPath ||
        path.find('\0') != std::string::npos)
        return std::nullopt;
    return path;
}

QString WriteFiles(const std::vector<std::string>& files) {
    return Write([&files](QSettings& settings) {
        if (files.empty()) {
            settings.remove(kFiles);
            return;
        }
        QVariantList list;
        for (const std::string& file : files)
            list << Stored(file);
        // A list of one would be written as Qt's binary form of a list, which no one can read
        // or edit; it reads back the same as its one value.
        settings.setValue(kFiles, list.size() == 1 ? list.front() : QVariant(list));
    });
}

// `path` from the working folder, without the "." steps a command line often gives it.
std::string Absolute(const std::string& path) {
    std::string whole = path;
    if (whole.empty() || whole[0] != '/') {
        const std::unique_ptr<char, decltype(&std::free)> here(::getcwd(nullptr, 0), &std::free);
        if (!here)
            return {};
        whole = std::string(here.get()) + "/" + whole;
    }
    for (std::size_t at; (at = whole.find("/./")) != std::string::npos;)
        whole.erase(at, 2);
    for (std::size_t at; (at = whole.find("//")) != std::string::npos;)
        whole.erase(at, 1);
    return whole;
}

} // namespace

QString FilePath() {
    const QString config = ConfigHome();
    if (config.isEmpty())
        return {};
    return config + QStringLiteral("/korvena/korvena.ini");
}

View ReadView() {
    View view;
    const std::unique_ptr<QSettings> settings = Reading();
    if (!settings)
        return view;
    if (const QVariant columns = settings->value(kColumns); columns.typeId() == QMetaType::QString)
        if (columns.toString() == QStringLiteral("16") || columns.toString() == QStringLiteral("4"))
            view.columns = columns.toString().toInt();
    view.slotSize = Named(kSlotSizes, settings->value(kSlotSize)).value_or(view.slotSize);
    view.model = Named(kScreens, settings->value(kScreen)).value_or(view.model);
    return view;
}

QString KeepColumns(int columns) {
    // As text, as it reads back from the file: the program's other readers of the file share
    // what this one wrote.
    return Write(
        [columns](QSettings& settings) { settings.setValue(kColumns, QString::number(columns)); });
}

QString KeepSlotSize(SlotSize size) {
    return Write(
        [size](QSettings& settings) { settings.setValue(kSlotSize, NameOf(kSlotSizes, size)); });
}

QString KeepScreen(ScreenModel model) {
    return Write(
        [model](QSettings& settings) { settings.setValue(kScreen, NameOf(kScreens, model)); });
}

std::vector<std::string> RecentFiles() {
    std::vector<std::string> files;
    const std::unique_ptr<QSettings> settings = Reading();
    if (!settings)
        return files;
    const QVariant value = settings->value(kFiles);
    // One file reads back as a single value, not as a list of one.
    const QVariantList items =
        value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList
            ? value.toList()
            : QVariantList{value};
    for (const QVariant& item : items) {
        const std::optional<std::string> path = Read(item);
        if (path && std::find(files.begin(), files.end(), *path) == files.end())
            files.push_back(*path);
        if (files.size() == kRecentFiles)
            break;
    }
    return files;
}

QString KeepRecent(const std::string& localPath) {
    const std::string path = Absolute(localPath);
    if (path.empty())
        return {};
    std::vector<std::string> files = RecentFiles();
    std::erase(files, path);
    files.insert(files.begin(), path);
    if (files.size() > kRecentFiles)
        files.resize(kRecentFiles);
    return WriteFiles(files);
}

QString ForgetRecent(const std::string& localPath) {
    std::vector<std::string> files = RecentFiles();
    if (std::erase(files, localPath) == 0)
        return {};
    return WriteFiles(files);
}

QString ForgetAllRecent() {
    if (RecentFiles().empty())
        return {};
    return WriteFiles({});
}

} // namespace palette_settings
