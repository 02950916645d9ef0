#include "platform/InMemoryClipboard.h"

namespace corvane {

InMemoryClipboard::InMemoryClipboard(bool hasSelection, QObject* parent)
    : Clipboard(parent)
    , m_hasSelection(hasSelection)
{ }

ClipboardContent InMemoryClipboard::readContent(ClipboardMode mode) const
{
    return mode == ClipboardMode::Selection ? m_selection : m_clipboard;
}

void InMemoryClipboard::writeContent(ClipboardContent content, ClipboardMode mode)
{
    if (mode == ClipboardMode::Selection) {
        m_selection = std::move(content);
        m_selectionIsOwn = m_writingOwnSelection;
        ++m_selectionWrites;
    } else {
        m_clipboard = std::move(content);
        ++m_clipboardWrites;
        ++m_changeCount;
    }
    Q_EMIT changed(mode);
}

} // namespace corvane

#include "moc_InMemoryClipboard.cpp"
