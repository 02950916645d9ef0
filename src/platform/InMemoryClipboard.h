#pragma once

#include "platform/Clipboard.h"

namespace corvane {

/// Test double of the clipboard: both clipboards in memory, the selection optional, and a way to
/// play another application copying something.
class InMemoryClipboard : public Clipboard
{
    Q_OBJECT
public:
    explicit InMemoryClipboard(bool hasSelection = true, QObject* parent = nullptr);

    bool supportsSelection() const override { return m_hasSelection; }
    bool selectionIsOwn() const override { return m_selectionIsOwn; }
    qint64 changeCount() const override { return m_changeCount; }

    /// Another application copies `content`: the same effect as `write`, counted as a change.
    void simulateExternalCopy(ClipboardContent content) { (void)write(std::move(content), ClipboardMode::Clipboard); }
    /// One of this program's own fields selects `text`: the selection changes, and is the program's.
    void simulateOwnSelection(QString text)
    {
        m_writingOwnSelection = true;
        (void)setText(std::move(text), ClipboardMode::Selection);
        m_writingOwnSelection = false;
    }
    /// How many writes (clears included) reached each clipboard.
    int writeCount(ClipboardMode mode) const
    {
        return mode == ClipboardMode::Clipboard ? m_clipboardWrites : m_selectionWrites;
    }

protected:
    ClipboardContent readContent(ClipboardMode mode) const override;
    void writeContent(ClipboardContent content, ClipboardMode mode) override;
    void clearContent(ClipboardMode mode) override { writeContent(ClipboardContent {}, mode); }

private:
    ClipboardContent m_clipboard;
    ClipboardContent m_selection;
    bool m_hasSelection;
    bool m_selectionIsOwn = false;
    bool m_writingOwnSelection = false;
    qint64 m_changeCount = 0;
    int m_clipboardWrites = 0;
    int m_selectionWrites = 0;
};

} // namespace corvane
