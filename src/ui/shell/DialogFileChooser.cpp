#include "ui/shell/DialogFileChooser.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

#include <QCoro/QCoroSignal>

#include <algorithm>
#include <memory>

namespace corvane::ui {

namespace dialog_file_chooser_detail {

/// Hears the dialog's end however it comes: its answer, or its destruction by a window closing
/// under it (then a cancel). It lives in the waiting coroutine, never in the dialog, so the
/// coroutine always resumes.
class DialogEnd : public QObject
{
    Q_OBJECT
public:
    explicit DialogEnd(QFileDialog* dialog)
    {
        connect(dialog, &QDialog::finished, this, &DialogEnd::ended);
        connect(dialog, &QObject::destroyed, this, [this] { Q_EMIT ended(QDialog::Rejected); });
    }

Q_SIGNALS:
    void ended(int result);
};

/// Qt's dialog that takes files and folders alike: a folder chosen in the list (or typed) and
/// confirmed is taken as it is instead of being opened; a double click still opens it to browse.
/// The desktop's own dialogs cannot offer both, so this one is always Qt's.
class FilesAndFoldersDialog : public QFileDialog
{
    Q_OBJECT
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        const bool folderAmongThem
            = std::any_of(chosen.cbegin(), chosen.cend(), [](const QString& path) { return QFileInfo(path).isDir(); });
        const bool allThere
            = std::all_of(chosen.cbegin(), chosen.cend(), [](const QString& path) { return QFileInfo::exists(path); });
        if (!chosen.isEmpty() && folderAmongThem && allThere) {
            // QFileDialog's own accept opens a chosen folder instead of returning it.
            QDialog::accept(); // NOLINT(bugprone-parent-virtual-call)
            return;
        }
        QFileDialog::accept();
    }
};

// The window the dialog stays over. The active window may be one that is closing this very moment
// (a sheet whose button asked for files): a dialog owned by it would go down with it.
QWidget* hostWindow()
{
    QWidget* host = QApplication::activeWindow();
    while (host && !host->isVisible()) {
        host = host->parentWidget() ? host->parentWidget()->window() : nullptr;
    }
    return host;
}

} // namespace dialog_file_chooser_detail

using namespace dialog_file_chooser_detail;

QCoro::Task<QStringList> DialogFileChooser::choose(FileChoiceRequest request)
{
    // Not deleted on close: its choice is read after it has closed.
    // Qt's own dialog starts in the working folder, which for a program started from a terminal is
    // wherever that terminal stood; the home folder is where a user looks for their files.
    const QString folder = request.directory.isEmpty() ? QDir::homePath() : request.directory;
    QPointer<QFileDialog> dialog = request.kind == FileChoiceKind::FilesAndFolders
        ? new FilesAndFoldersDialog(hostWindow(), request.title, folder)
        : new QFileDialog(hostWindow(), request.title, folder);
    dialog->setObjectName(QStringLiteral("fileChooserDialog"));
    dialog->setWindowModality(Qt::WindowModal);
    if (request.kind == FileChoiceKind::FilesAndFolders) {
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
        dialog->setFileMode(request.allowsMultiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        if (!request.nameFilters.isEmpty()) {
            dialog->setNameFilters(request.nameFilters);
        }
    } else if (request.kind == FileChoiceKind::Folder) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly, true);
    } else if (request.kind == FileChoiceKind::SaveFile) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        if (!request.nameFilters.isEmpty()) {
            dialog->setNameFilters(request.nameFilters);
        }
        dialog->selectFile(request.proposedName);
    } else {
        dialog->setFileMode(request.allowsMultiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        if (!request.nameFilters.isEmpty()) {
            dialog->setNameFilters(request.nameFilters);
        }
    }
    auto end = std::make_unique<DialogEnd>(dialog.data());
    dialog->open();
    auto ending = qCoro(end.get(), &DialogEnd::ended);
    const int result = co_await std::move(ending);
    if (!dialog) {
        co_return QStringList();
    }
    const QStringList chosen = result == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
    dialog->deleteLater();
    co_return chosen;
}

} // namespace corvane::ui

#include "DialogFileChooser.moc"

#include "moc_DialogFileChooser.cpp"
