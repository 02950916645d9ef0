#include "platform/desktop/SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace corvane {

namespace {
QClipboard::Mode toQtMode(ClipboardMode mode)
{
    return mode == ClipboardMode::Selection ? QClipboard::Selection : QClipboard::Clipboard;
}
} // namespace

SystemClipboard::SystemClipboard(QObject* parent)
    : Clipboard(parent)
    , m_clipboard(QGuiApplication::clipboard())
{
    connect(m_clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard) {
            ++m_changeCount;
            Q_EMIT changed(ClipboardMode::Clipboard);
        } else if (mode == QClipboard::Selection) {
            Q_EMIT changed(ClipboardMode::Selection);
        }
    });
}

bool SystemClipboard::supportsSelection() const
{
    return m_clipboard->supportsSelection();
}

bool SystemClipboard::selectionIsOwn() const
{
    return m_clipboard->supportsSelection() && m_clipboard->ownsSelection();
}

ClipboardContent SystemClipboard::readContent(ClipboardMode mode) const
{
    ClipboardContent content;
    const QMimeData* data = m_clipboard->mimeData(toQtMode(mode));
    if (!data) {
        return content;
    }
    // Qt makes up plain text from a copied file list; only text the source offered counts, so
    // files copied in a file manager stay files.
    if (data->hasFormat(QStringLiteral("text/plain")) || data->hasFormat(QStringLiteral("text/plain;charset=utf-8"))) {
        content.plainText = data->text();
    }
    if (data->hasHtml()) {
        content.html = data->html();
    }
    if (data->hasUrls()) {
        content.urls = data->urls();
    }
    for (const QString& type : rtfMimeTypes) {
        if (data->hasFormat(type)) {
            content.rtf = data->data(type);
            break;
        }
    }
    return content;
}

void SystemClipboard::writeContent(ClipboardContent content, ClipboardMode mode)
{
    auto* data = new QMimeData;
    if (!content.plainText.isEmpty()) {
        data->setText(content.plainText);
    }
    if (!content.html.isEmpty()) {
        data->setHtml(content.html);
    }
    if (!content.rtf.isEmpty()) {
        data->setData(rtfMimeTypes.first(), content.rtf);
    }
    if (!content.urls.isEmpty()) {
        data->setUrls(content.urls);
    }
    // QClipboard takes ownership of the data.
    m_clipboard->setMimeData(data, toQtMode(mode));
}

void SystemClipboard::clearContent(ClipboardMode mode)
{
    m_clipboard->clear(toQtMode(mode));
}

} // namespace corvane

#include "moc_SystemClipboard.cpp"
