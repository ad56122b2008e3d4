// What the palette windows remember, read back from the file as a user or another program may
// have left it: only what this program would have written counts, the rest is the defaults.
#include "palettes/PaletteSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

Q_DECLARE_METATYPE(palette_settings::View)

namespace {

using palette_settings::SlotSize;
using palette_settings::View;

std::string Local(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

class PaletteSettingsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> config;

    QString File() const { return config->filePath(QStringLiteral("korvena/korvena.ini")); }

    void Leave(const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(File()).path());
        QFile file(File());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    QByteArray Content() const {
        QFile file(File());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }

private slots:
    void init() {
        config = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", config->path().toLocal8Bit());
    }

    void theFileIsUnderTheConfigurationFolder() {
        QCOMPARE(palette_settings::FilePath(), File());
        // Relative, it is ignored for the home's, as the base directory rules ask: Qt itself
        // would take it from the working folder.
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", config->path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", "relative/config");
        QCOMPARE(palette_settings::FilePath(), config->path() + "/.config/korvena/korvena.ini");
        qputenv("HOME", home);
    }

    void viewValuesAreCheckedAsTheyAreRead_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<View>("view");
        const View defaults;
        QTest::newRow("written") << QByteArray("[view]\nrowsOf=4\nslotSize=large\nscreen=gbc\n")
                                 << View{4, SlotSize::Large, ScreenModel::Gbc};
        QTest::newRow("small gba") << QByteArray("[view]\nslotSize=small\nscreen=gba\n")
                                   << View{16, SlotSize::Small, ScreenModel::Gba};
        QTest::newRow("no file") << QByteArray() << defaults;
        QTest::newRow("words") << QByteArray("[view]\nrowsOf=banana\nslotSize=huge\nscreen=crt\n")
                               << defaults;
        QTest::newRow("other rows") << QByteArray("[view]\nrowsOf=8\n") << defaults;
        QTest::newRow("rows as a fraction") << QByteArray("[view]\nrowsOf=4.0\n") << defaults;
        QTest::newRow("rows negative") << QByteArray("[view]\nrowsOf=-4\n") << defaults;
        QTest::newRow("rows past int") << QByteArray("[view]\nrowsOf=4294967300\n") << defaults;
        QTest::newRow("names in capitals")
            << QByteArray("[view]\nslotSize=Large\nscreen=GBA\n") << defaults;
        QTest::newRow("lists") << QByteArray("[view]\nrowsOf=4, 16\nslotSize=large, small\n"
                                             "screen=gba, gbc\n")
                               << defaults;
        QTest::newRow("empty values")
            << QByteArray("[view]\nrowsOf=\nslotSize=\nscreen=\n") << defaults;
        QTest::newRow("variants") << QByteArray(
                                         "[view]\nrowsOf=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x4)\n"
                                         "slotSize=@ByteArray(large)\nscreen=@Invalid()\n")
                                  << defaults;
        QTest::newRow("another section")
            << QByteArray("[General]\nrowsOf=4\nslotSize=large\n") << defaults;
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe[view\nrowsOf\x00=4\n\x01\x02", 18)
                                << defaults;
        // One bad value takes only itself.
        QTest::newRow("one bad") << QByteArray("[view]\nrowsOf=5\nslotSize=large\nscreen=gba\n")
                                 << View{16, SlotSize::Large, ScreenModel::Gba};
    }
    void viewValuesAreCheckedAsTheyAreRead() {
        QFETCH(QByteArray, file);
        QFETCH(View, view);
        QFile::remove(File());
        if (!file.isEmpty())
            Leave(file);
        const View read = palette_settings::ReadView();
        QCOMPARE(read.columns, view.columns);
        QCOMPARE(read.slotSize, view.slotSize);
        QCOMPARE(read.model, view.model);
        // Junk is written over with what is kept, and is no file that cannot be written.
        QCOMPARE(palette_settings::KeepScreen(ScreenModel::Gbc), QString());
        QCOMPARE(palette_settings::ReadView().model, ScreenModel::Gbc);
        QCOMPARE(palette_settings::ReadView().columns, view.columns);
    }

    // What is kept is read back, each choice on its own.
    void choicesAreKeptEachOnItsOwn() {
        QCOMPARE(palette_settings::KeepColumns(4), QString());
        QCOMPARE(palette_settings::KeepSlotSize(SlotSize::Small), QString());
        QCOMPARE(palette_settings::KeepScreen(ScreenModel::Gba), QString());
        QCOMPARE(palette_settings::KeepSlotSize(SlotSize::Large), QString());
        const View read = palette_settings::ReadView();
        QCOMPARE(read.columns, 4);
        QCOMPARE(read.slotSize, SlotSize::Large);
        QCOMPARE(read.model, ScreenModel::Gba);
        const QByteArray content = Content();
        QVERIFY2(content.contains("rowsOf=4") && content.contains("slotSize=large") &&
                     content.contains("screen=gba"),
                 content.constData());
    }

    // Junk in the list is passed over: not absolute, empty, repeated, or not a name at all;
    // ten at most are taken, in their order.
    void recentFilesAreCheckedAsTheyAreRead() {
        QByteArray list = "[recent]\nfiles=/a/1.pal, relative.pal, , /a/1.pal, @Invalid(), "
                          "\"/a/with, comma.pal\", @ByteArray(/a/bytes\\xff.pal)";
        for (int i = 2; i <= 12; ++i)
            list += ", /a/" + QByteArray::number(i) + ".pal";
        Leave(list + "\n");
        std::vector<std::string> expected = {"/a/1.pal", "/a/with, comma.pal", "/a/bytes\xff.pal"};
        for (int i = 2; i <= 8; ++i)
            expected.push_back("/a/" + std::to_string(i) + ".pal");
        QCOMPARE(palette_settings::RecentFiles(), expected);
        Leave("[recent]\nfiles=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x4)\n");
        QCOMPARE(palette_settings::RecentFiles(), std::vector<std::string>{});
        Leave("[recent]\nfiles=/only/one.pal\n");
        QCOMPARE(palette_settings::RecentFiles(), std::vector<std::string>{"/only/one.pal"});
    }

    // Newest first, each once, ten at most; a relative name from the working folder; a name that
    // is no UTF-8 comes back byte for byte, however often it is written and read.
    void recentFilesAreNewestFirst() {
        const std::string bytes = Local(config->path()) + "/n\xe9on&\xff.pal";
        QCOMPARE(palette_settings::KeepRecent("/a/1.pal"), QString());
        QCOMPARE(palette_settings::RecentFiles(), std::vector<std::string>{"/a/1.pal"});
        // As text a user can read and edit, one file as a list of many.
        QVERIFY2(Content().contains("\nfiles=/a/1.pal\n"), Content().constData());
        QCOMPARE(palette_settings::KeepRecent(bytes), QString());
        QVERIFY2(Content().contains("\nfiles=@ByteArray(" + QFile::encodeName(config->path()) +
                                    "/n\\xe9on&\\xff.pal), /a/1.pal\n"),
                 Content().constData());
        QCOMPARE(palette_settings::KeepRecent("/a/1.pal"), QString());
        QCOMPARE(palette_settings::RecentFiles(), (std::vector<std::string>{"/a/1.pal", bytes}));
        QCOMPARE(palette_settings::KeepRecent("./here.pal"), QString());
        QCOMPARE(palette_settings::RecentFiles().front(), Local(QDir::currentPath()) + "/here.pal");
        for (int i = 2; i <= 12; ++i)
            palette_settings::KeepRecent("/a/" + std::to_string(i) + ".pal");
        std::vector<std::string> expected;
        for (int i = 12; i >= 3; --i)
            expected.push_back("/a/" + std::to_string(i) + ".pal");
        QCOMPARE(palette_settings::RecentFiles(), expected);
        QCOMPARE(palette_settings::ForgetRecent("/a/7.pal"), QString());
        std::erase(expected, "/a/7.pal");
        QCOMPARE(palette_settings::RecentFiles(), expected);
        QCOMPARE(palette_settings::ForgetAllRecent(), QString());
        QCOMPARE(palette_settings::RecentFiles(), std::vector<std::string>{});
        palette_settings::KeepRecent(bytes);
        palette_settings::KeepRecent("/a/1.pal");
        QCOMPARE(palette_settings::RecentFiles(), (std::vector<std::string>{"/a/1.pal", bytes}));
    }

    // Reading makes no file and no folder: a program that only reads leaves nothing behind.
    void readingWritesNothing() {
        palette_settings::ReadView();
        palette_settings::RecentFiles();
        QVERIFY(!QFileInfo::exists(File()));
        QVERIFY(!QFileInfo::exists(QFileInfo(File()).path()));
    }

    // A file that cannot be written (a folder in its place, which stops root as well) is said
    // once, naming it, and again only after a write went well; nothing hangs. Until the program
    // ends, what it could not write still holds for the windows opened later, and the next write
    // that succeeds takes it along.
    void anUnwritableFileIsSaidOnce() {
        QCOMPARE(palette_settings::KeepColumns(4), QString());
        const auto block = [this] {
            QVERIFY(QFile::remove(File()));
            QVERIFY(QDir().mkpath(File()));
        };
        block();
        const QString said = palette_settings::KeepSlotSize(SlotSize::Large);
        QVERIFY2(said.startsWith(QStringLiteral("Recent files and View choices are not "
                                                "remembered: ")) &&
                     said.contains(File()),
                 qPrintable(said));
        QCOMPARE(palette_settings::KeepScreen(ScreenModel::Gba), QString());
        QCOMPARE(palette_settings::KeepRecent("/a/1.pal"), QString());
        QCOMPARE(palette_settings::ReadView().slotSize, SlotSize::Large);
        QVERIFY(QDir(File()).removeRecursively());
        QCOMPARE(palette_settings::KeepScreen(ScreenModel::Gbc), QString());
        const QByteArray content = Content();
        QVERIFY2(content.contains("slotSize=large") && content.contains("screen=gbc"),
                 content.constData());
        block();
        QVERIFY(!palette_settings::KeepColumns(16).isEmpty());
        QVERIFY(QDir(File()).removeRecursively());
        QCOMPARE(palette_settings::KeepColumns(16), QString());
    }

    // A folder that cannot be made (a file is in its way) is said as well.
    void aFolderThatCannotBeMadeIsSaid() {
        QFile blocker(config->filePath(QStringLiteral("korvena")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(palette_settings::KeepRecent("/a/1.pal").contains(File()));
        QCOMPARE(palette_settings::RecentFiles(), std::vector<std::string>{});
        QVERIFY(blocker.remove());
        QCOMPARE(palette_settings::KeepRecent("/a/1.pal"), QString());
        QCOMPARE(palette_settings::RecentFiles(), std::vector<std::string>{"/a/1.pal"});
    }
};

QTEST_GUILESS_MAIN(PaletteSettingsTest)
#include "PaletteSettingsTest.moc"
