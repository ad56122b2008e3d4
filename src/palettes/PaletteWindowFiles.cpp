// The palette window's file: opening one into it, the questions before a save or a close, the
// save itself, the file read again when another program rewrites it, and the recovery file that
// holds the unsaved work. Every rule of reading and saving is the document's; here are the names,
// the boxes, the watch and the timer.
#include "PaletteWindow.h"

#include "PaletteSettings.h"
#include "PaletteWindowOwner.h"
#include "palette/formats/FileFormats.h"
#include "toolkit/controls/ErrorBox.h"
#include "toolkit/controls/SlotGrid.h"
#include "toolkit/controls/StatusLine.h"
#include "toolkit/text/Latin1.h"
#include "toolkit/text/ShownName.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <filesystem>
#include <system_error>

namespace {

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString Quoted(const QString& name) {
    return QStringLiteral("'%1'").arg(name);
}

QString Title(const FileFormat& format) {
    QString title = Latin1(format.title);
    title[0] = title[0].toUpper();
    return title;
}

QString Patterns(const FileFormat& format) {
    QStringList patterns;
    for (const std::string_view suffix : format.suffixes)
        if (!suffix.empty())
            patterns << QLatin1Char('*') + Latin1(suffix);
    return patterns.join(QLatin1Char(' '));
}

// A filter a format, for the formats a name can ask for.
QStringList SaveFilters() {
    QStringList filters;
    for (const FileFormat* format : FileFormats())
        if (const QString patterns = Patterns(*format); !patterns.isEmpty())
            filters << QStringLiteral("%1 (%2)").arg(Title(*format), patterns);
    return filters;
}

// What reading the file could not keep, said once each time it is read: on opening, and again
// when another program rewrote it, so that no later save drops what no box named. Another
// format's reading loses nothing: it is told apart, with the command that takes it.
void TellLosses(QWidget* parent, const QString& name, std::vector<PaletteChange> losses) {
    std::vector<PaletteChange> readings;
    std::erase_if(losses, [&readings](const PaletteChange& change) {
        if (change.kind != PaletteChange::Kind::Reading)
            return false;
        readings.push_back(change);
        return true;
    });
    QStringList said;
    if (!losses.empty())
        said << QStringLiteral("%1 holds what a 15-bit palette cannot keep exactly: %2.")
                    .arg(name, Latin1(DescribeChanges(losses)));
    for (const PaletteChange& reading : readings)
        said << QStringLiteral("%1 was %2; File > Open as > %3 reads it so.")
                    .arg(name, Latin1(reading.detail),
                         reading.other ? Title(*reading.other) : QString());
    if (!said.isEmpty())
        QMessageBox::information(parent, QStringLiteral("Korvena"), said.join(QLatin1Char(' ')));
}

QString OpenFilter() {
    QStringList patterns;
    for (const FileFormat* format : FileFormats())
        if (const QString those = Patterns(*format); !those.isEmpty())
            patterns << those;
    return QStringLiteral("Palettes (%1);;All files (*)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace

void PaletteWindow::Watch() {
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (document_.TracksFile())
        watcher_.addPath(Path());
}

QString PaletteWindow::Load(const QString& path, const FileFormat* as) {
    return Load(LocalPath(path), as);
}

QString PaletteWindow::Load(const std::string& localPath, const FileFormat* as) {
    const QString name = Quoted(ShownName(localPath));
    PaletteDocument::Opened opened = PaletteDocument::Open(localPath, as);
    if (!opened.error.empty())
        return name + QLatin1Char(' ') + Latin1(opened.error) + QLatin1Char('.');
    if (!MayClose())
        return {};
    Unlink();
    document_.Replace(std::move(opened.documents.front()));
    grid_->Select(0);
    Watch();
    // A whole palette memory: this window takes its first half, one of its own the second.
    for (std::size_t i = 1; i < opened.documents.size(); ++i)
        owner_.OpenDocument(std::move(opened.documents[i]));
    TellSettings(palette_settings::KeepRecent(localPath));
    TellLosses(this, name, opened.losses);
    return {};
}

bool PaletteWindow::MayClose() {
    if (!Modified())
        return true;
    QMessageBox box(
        QMessageBox::Warning, QStringLiteral("Korvena"),
        QStringLiteral("Save the changes to %1 before closing it?").arg(Quoted(FileName())),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Save);
    raise();
    switch (box.exec()) {
    case QMessageBox::Save:
        return Save();
    case QMessageBox::Discard:
        // Given up: nothing is left to recover.
        document_.Abandon();
        DropRecovery();
        return true;
    default:
        return false;
    }
}

bool PaletteWindow::Save() {
    // A picture without a palette of its own takes none: its colors go to a palette file.
    if (document_.Path().empty() || document_.Half() || !document_.TakesPalette())
        return SaveAs();
    // The document's own bytes: a name that is no UTF-8 would not come back the same from Qt.
    return SaveTo(document_.Path());
}

bool PaletteWindow::SaveAs(QString path) {
    if (path.isEmpty()) {
        QFileDialog dialog(this, QStringLiteral("Save palette"),
                           document_.Path().empty() ? QString() : QFileInfo(Path()).path());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setNameFilters(SaveFilters());
        dialog.setDefaultSuffix(QStringLiteral("pal"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        path = dialog.selectedFiles().front();
    }
    return SaveTo(LocalPath(path));
}

bool PaletteWindow::SaveTo(const std::string& localPath) {
    const QString name =
        Quoted(ShownName(std::string_view(localPath).substr(localPath.rfind('/') + 1)));
    const PaletteDocument::Plan plan = document_.PlanSave(localPath);
    if (!MaySave(plan, name))
        return false;
    watcher_.removePaths(watcher_.files());
    std::string inPlace;
    if (const std::string why = document_.Save(plan, &inPlace); !why.empty()) {
        Watch();
        ShowErrorBox(QStringLiteral("%1 was not saved: it %2.").arg(name, Latin1(why)));
        return false;
    }
    Watch();
    TellSettings(palette_settings::KeepRecent(localPath));
    if (inPlace.empty()) {
        Say(QStringLiteral("Saved %1").arg(name));
        return true;
    }
    // Its other names see the new palette too, which the user should see as well as hear; the
    // slot's own line comes back with the next slot shown.
    const QString said =
        QStringLiteral("Saved %1, written in place: %2").arg(name, Latin1(inPlace));
    Say(said);
    info_->SetText(said);
    shownInfo_ = {};
    return true;
}

bool PaletteWindow::MaySave(const PaletteDocument::Plan& plan, const QString& name) {
    if (!plan.error.empty()) {
        ShowErrorBox(QStringLiteral("%1 was not saved: it %2.").arg(name, Latin1(plan.error)));
        return false;
    }
    if (!plan.losses.empty()) {
        const auto answer = QMessageBox::question(
            this, QStringLiteral("Korvena"),
            QStringLiteral("Saving %1 as %2 cannot keep everything: %3. Save it anyway?")
                .arg(name, Latin1(plan.out.format->title), Latin1(DescribeChanges(plan.losses))),
            QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer != QMessageBox::Save)
            return false;
    }
    // Another program changed the file since it was read: its changes would be lost.
    if (plan.sameFile && document_.ChangedOnDisk()) {
        const auto answer = QMessageBox::question(
            this, QStringLiteral("Korvena"),
            QStringLiteral("%1 has changed on disk since it was read. Save over it?").arg(name),
            QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer != QMessageBox::Save)
            return false;
    }
    return true;
}

void PaletteWindow::OpenAnother(const FileFormat* as) {
    const QString path = QFileDialog::getOpenFileName(
        this,
        as ? QStringLiteral("Open palette as %1").arg(Latin1(as->title))
           : QStringLiteral("Open palette"),
        document_.Path().empty() ? QString() : QFileInfo(Path()).path(), OpenFilter(), nullptr,
        QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return;
    OpenHere(LocalPath(path), as);
}

void PaletteWindow::OpenHere(const std::string& localPath, const FileFormat* as) {
    if (const QString problem = Load(localPath, as); !problem.isEmpty())
        ShowErrorBox(problem);
}

void PaletteWindow::OpenRecent(const std::string& localPath) {
    // Only a file that is not there at all: one that cannot be read now (its rights, a disk
    // not mounted) may be read again later, and its reason is Load's to say.
    std::error_code error;
    if (std::filesystem::status(localPath, error).type() == std::filesystem::file_type::not_found) {
        ShowErrorBox(QStringLiteral("%1 is no longer there: it was moved, renamed or deleted "
                                    "since it was opened. It is taken off File > Open recent.")
                         .arg(Quoted(ShownName(
                             std::string_view(localPath).substr(localPath.rfind('/') + 1)))));
        TellSettings(palette_settings::ForgetRecent(localPath));
        return;
    }
    OpenHere(localPath);
}

void PaletteWindow::DiskChanged() {
    if (document_.Path().empty() || asking_)
        return;
    // A file replaced by a rename is watched anew.
    if (!watcher_.files().contains(Path()) && QFileInfo::exists(Path()))
        watcher_.addPath(Path());
    PaletteDocument::OnDisk disk = document_.Reread();
    if (disk.kind != PaletteDocument::OnDisk::Kind::Changed)
        return;
    if (Modified()) {
        asking_ = true;
        const auto answer = QMessageBox::question(
            this, QStringLiteral("Korvena"),
            QStringLiteral("%1 has changed on disk. Read it again and lose the changes made here?")
                .arg(Quoted(FileName())),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        asking_ = false;
        // Asked once for this change; a later save asks before it writes over it.
        if (answer != QMessageBox::Yes)
            return;
    }
    const int current = grid_->Current();
    Unlink();
    document_.Replace(std::move(disk.read.documents.front()));
    grid_->Select(current);
    // Now a whole palette memory: its second half gets a window of its own, as on opening.
    for (std::size_t i = 1; i < disk.read.documents.size(); ++i)
        owner_.OpenDocument(std::move(disk.read.documents[i]));
    Say(QStringLiteral("%1 read again: it changed on disk").arg(Quoted(FileName())));
    asking_ = true;
    TellLosses(this, Quoted(FileName()), disk.read.losses);
    asking_ = false;
}

void PaletteWindow::KeepRecoveryIn(RecoveryFile file) {
    DropRecovery();
    recovery_ = std::move(file);
    RecoveryChanged();
}

QString PaletteWindow::RecoveryPath() const {
    return recovery_ ? QFile::decodeName(QByteArray::fromStdString(recovery_->Path())) : QString();
}

void PaletteWindow::RecoveryChanged() {
    if (!Modified()) {
        recoveryDue_.stop();
        DropRecovery();
    } else if (!recoveryDue_.isActive()) {
        recoveryDue_.start();
    }
}

void PaletteWindow::WriteRecovery() {
    recoveryDue_.stop();
    if (!Modified())
        return;
    std::string why;
    if (!recovery_)
        recovery_ = RecoveryFile::Create(RecoveryFolder(), why);
    if (recovery_)
        why = recovery_->Write(document_);
    if (why.empty()) {
        recoveryFailed_ = false;
        return;
    }
    if (!recoveryFailed_)
        Say(QStringLiteral("Unsaved changes are not kept for recovery: the recovery file %1")
                .arg(Latin1(why)));
    recoveryFailed_ = true;
}

void PaletteWindow::DropRecovery() {
    if (recovery_)
        recovery_->Remove();
    recovery_.reset();
    recoveryFailed_ = false;
}
