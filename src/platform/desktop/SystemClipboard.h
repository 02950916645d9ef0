#pragma once

#include "platform/Clipboard.h"

class QClipboard;

namespace corvane {

/// The desktop clipboard through Qt (X11 or Wayland; the in-process one under the offscreen
/// platform). Needs a QGuiApplication.
class SystemClipboard : public Clipboard
{
    Q_OBJECT
public:
    explicit SystemClipboard(QObject* parent = nullptr);

    bool supportsSelection() const override;
    bool selectionIsOwn() const override;
    qint64 changeCount() const override { return m_changeCount; }

protected:
    ClipboardContent readContent(ClipboardMode mode) const override;
    void writeContent(ClipboardContent content, ClipboardMode mode) override;
    void clearContent(ClipboardMode mode) override;

private:
    QClipboard* m_clipboard;
    qint64 m_changeCount = 0;
};

/// MIME types of rich text on the Linux clipboard; the first is the one written.
inline const QStringList rtfMimeTypes { QStringLiteral("text/rtf"), QStringLiteral("application/rtf"),
    QStringLiteral("text/richtext") };

} // namespace corvane
