/*
 * Turns the writing features' requests into alerts, clipboard text or log lines, using the
 * platform services handed over at construction. The alert and clipboard services may be null, so
 * they are tested before use. Requests for richer windows end in a log line, and their texts are
 * dropped.
 */
#include "app/ShellWritingHost.h"

#include "foundation/DebugLog.h"
#include "platform/AlertService.h"
#include "platform/Clipboard.h"

namespace corvane {

ShellWritingHost::ShellWritingHost(PlatformServices platform)
    : m_platform(std::move(platform))
{ }

void ShellWritingHost::setBusy(bool busy)
{
    m_busy = busy;
    print("Writing command busy", busy);
}

void ShellWritingHost::openGenericWindow(const QString& title, const QString& message)
{
    if (m_platform.alerts) {
        m_platform.alerts->showInfo(title, message);
    }
}

// The third argument is ignored, so an image given with the error is not shown.
void ShellWritingHost::openErrorWindow(const QString& title, const QString& message, const QString&)
{
    if (m_platform.alerts) {
        m_platform.alerts->showError(title, message);
    }
}

// Callers pass a fixed label, not the user's text, so the log names only the kind of window.
void ShellWritingHost::notShownYet(const QString& what)
{
    print("No window for this yet:", what);
}

void ShellWritingHost::openPresentationWindow(const QString&)
{
    notShownYet(QStringLiteral("presentation"));
}

void ShellWritingHost::openRepurposeWindow(const QString&, const QString&)
{
    notShownYet(QStringLiteral("repurpose"));
}

void ShellWritingHost::openReplyEmailWindow(const QString&, const QString&)
{
    notShownYet(QStringLiteral("reply"));
}

void ShellWritingHost::openChat(const ChatOpening&)
{
    notShownYet(QStringLiteral("chat"));
}

void ShellWritingHost::openSuperCommand(const QString&, const QString&, const PaletteSnippetItem&)
{
    notShownYet(QStringLiteral("palette"));
}

void ShellWritingHost::callPresentation(const QString&, const QString&)
{
    notShownYet(QStringLiteral("slides"));
}

void ShellWritingHost::pasteIntoSource(const QString& text)
{
    // With no clipboard service the answer is dropped without an alert.
    if (!m_platform.clipboard) {
        return;
    }
    // A refused write must return here, or the success alert would follow the error.
    if (!m_platform.clipboard->setText(text)) {
        openErrorWindow(
            QStringLiteral("The answer could not be placed"), QStringLiteral("The clipboard refused it."), QString());
        return;
    }
    if (m_platform.alerts) {
        m_platform.alerts->showSuccess(
            QStringLiteral("The answer is on the clipboard"), QStringLiteral("Paste it where you want it."));
    }
}

QCoro::Task<QString> ShellWritingHost::captureSelection()
{
    // An empty string also stands for a missing clipboard service.
    if (!m_platform.clipboard) {
        co_return QString();
    }
    // Where the desktop has no separate selection, supportsSelection() is false and whatever was
    // last copied is read instead.
    const ClipboardMode mode
        = m_platform.clipboard->supportsSelection() ? ClipboardMode::Selection : ClipboardMode::Clipboard;
    co_return m_platform.clipboard->text(mode);
}

} // namespace corvane
