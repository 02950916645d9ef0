/*
 * Writes a piece of text to a new, time-stamped file in one configured folder. A call checks the
 * format, makes the folder, picks an unused path and then writes, in that order, so a refused
 * format leaves the disk untouched. An unsupported format is an error, while an unusable folder or
 * a failed write is logged and answered with an empty value.
 */
#include "agent/tools/FolderContentExporter.h"

#include "foundation/DebugLog.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace corvane::agent {

namespace folder_exporter_detail {

bool writeUtf8(const QString& path, const QString& text)
{
    // QSaveFile writes to a temporary file and moves it into place on commit, so a failure leaves
    // no partial file at the path. Commit also fails after an earlier write error, which is why
    // write's own result is not read.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(text.toUtf8());
    return file.commit();
}

} // namespace folder_exporter_detail

QStringList answerOutputFolders(const QString& appDirectory)
{
    if (appDirectory.isEmpty()) {
        return {};
    }
    const QDir root(appDirectory);
    return { root.filePath(agentExportsFolderName), root.filePath(workflowExportsFolderName),
        root.filePath(generatedImagesFolderName) };
}

FolderContentExporter::FolderContentExporter(QString folder, PdfWriter pdfWriter)
    : m_folder(std::move(folder))
    , m_pdfWriter(std::move(pdfWriter))
{ }

QString FolderContentExporter::freePath(const QString& folder, const QString& extension)
{
    const QString stem = u"Corvane Export "_s + QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH.mm.ss"_s);
    QString path = QDir(folder).filePath(stem + u"."_s + extension);
    // Exports within the same second share a stem: the second gets " 2" before the dot, the third
    // " 3".
    for (int n = 2; QFileInfo::exists(path); ++n) {
        path = QDir(folder).filePath(stem + u" "_s + QString::number(n) + u"."_s + extension);
    }
    return path;
}

QCoro::Task<Result<std::optional<QString>>> FolderContentExporter::exportContent(
    QString format, QString text, QString /*instruction*/)
{
    const QString lower = format.toLower();
    // An empty PdfWriter makes "pdf" unsupported; calling it further down would throw.
    if (lower != u"txt" && lower != u"md" && !(lower == u"pdf" && m_pdfWriter)) {
        co_return AppError(u"ExportError"_s, 1, u"This format cannot be exported here yet."_s);
    }
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder)) {
        print(u"Export: the export folder is not available"_s);
        co_return std::optional<QString>();
    }
    const QString path = freePath(m_folder, lower);
    const bool written = lower == u"pdf" ? m_pdfWriter(text, path) : folder_exporter_detail::writeUtf8(path, text);
    if (!written) {
        print(u"Export: writing the "_s + lower + u" file failed"_s);
        co_return std::optional<QString>();
    }
    co_return std::optional<QString>(path);
}

} // namespace corvane::agent
