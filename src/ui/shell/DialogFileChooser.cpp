#include "ui/shell/DialogFileChooser.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>

#include <QCoro/QCoroSignal>

namespace corvane::ui {

QCoro::Task<QStringList> DialogFileChooser::choose(FileChoiceRequest request)
{
    QPointer<QFileDialog> dialog = new QFileDialog(QApplication::activeWindow(), request.title, request.directory);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    if (request.kind == FileChoiceKind::Folder) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly, true);
    } else {
        dialog->setFileMode(request.allowsMultiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        if (!request.nameFilters.isEmpty()) {
            dialog->setNameFilters(request.nameFilters);
        }
    }
    dialog->open();
    const auto result = co_await qCoro(dialog.data(), &QFileDialog::finished);
    // The dialog deletes itself on close; a program quitting meanwhile takes it down as a cancel.
    if (!dialog || result != QDialog::Accepted) {
        co_return QStringList();
    }
    co_return dialog->selectedFiles();
}

} // namespace corvane::ui
