#pragma once

#include "foundation/Result.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace corvane {

/// Which clipboard: the one filled by Copy, or the X11 PRIMARY selection (the text the user last
/// selected, pasted with the middle button).
enum class ClipboardMode
{
    Clipboard,
    Selection,
};

/// What one clipboard holds, in the forms this program reads and writes. Empty fields are absent forms.
struct ClipboardContent
{
    QString plainText;
    QString html;
    QByteArray rtf;
    /// The addresses of a copied set of files or links ("text/uri-list"): a file manager's Copy
    /// may offer nothing else.
    QList<QUrl> urls;

    bool isEmpty() const { return plainText.isEmpty() && html.isEmpty() && rtf.isEmpty() && urls.isEmpty(); }
    /// The local paths the addresses name; none unless every address is a local file, so a copied
    /// web link is never taken for a file.
    QStringList localFiles() const;
    bool operator==(const ClipboardContent& other) const = default;
};

/// Error codes of the "clipboard" domain.
enum class ClipboardError
{
    /// The platform has no such clipboard (no PRIMARY selection under Wayland or offscreen).
    Unavailable = 1,
};

inline const QString clipboardErrorDomain = QStringLiteral("clipboard");

/// The system clipboard. Lives on the GUI thread; every call is made there.
class Clipboard : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~Clipboard() override;

    /// Whether the PRIMARY selection exists here; asked at run time, not decided at build time.
    virtual bool supportsSelection() const = 0;
    /// Whether the PRIMARY selection is text selected in one of this program's own windows (a
    /// field of the palette or of the quick action bar), not in the application the user works in.
    virtual bool selectionIsOwn() const = 0;

    /// The current content; empty when the clipboard holds nothing readable, or when the mode is
    /// not supported.
    ClipboardContent read(ClipboardMode mode = ClipboardMode::Clipboard) const;
    /// Replaces the whole content with the non-empty forms of `content`. Fails with `Unavailable`
    /// for the selection where there is none.
    Result<void> write(ClipboardContent content, ClipboardMode mode = ClipboardMode::Clipboard);
    Result<void> clear(ClipboardMode mode = ClipboardMode::Clipboard);

    /// Counts every change of the Copy clipboard, by this program or another, since the object was
    /// made: compare two readings to learn whether something was copied in between.
    virtual qint64 changeCount() const = 0;

    QString text(ClipboardMode mode = ClipboardMode::Clipboard) const { return read(mode).plainText; }
    Result<void> setText(QString text, ClipboardMode mode = ClipboardMode::Clipboard)
    {
        return write(ClipboardContent { std::move(text), {}, {} }, mode);
    }

Q_SIGNALS:
    void changed(corvane::ClipboardMode mode);

protected:
    // Called only for modes that `supportsSelection()` allows.
    virtual ClipboardContent readContent(ClipboardMode mode) const = 0;
    virtual void writeContent(ClipboardContent content, ClipboardMode mode) = 0;
    virtual void clearContent(ClipboardMode mode) = 0;
};

} // namespace corvane
