#include "platform/desktop/TextPdfWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace corvane {

bool writeTextAsPdf(const QString& text, const QString& path)
{
    if (QFileInfo::exists(path)) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        QTextDocument document;
        document.setMarkdown(text);
        document.print(&writer);
    }
    file.close();
    if (file.error() != QFileDevice::NoError || file.size() == 0) {
        file.remove();
        return false;
    }
    return true;
}

} // namespace corvane
