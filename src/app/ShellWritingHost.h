#pragma once

#include "ai/engine/WritingHost.h"
#include "platform/desktop/PlatformServices.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

/// The writing features' side of the shell until the result windows exist: failures and result
/// texts go through the alert service, answers are put on the clipboard for the user to paste,
/// and the selection is the desktop's selected text (the clipboard where there is none).
/// GUI thread.
class ShellWritingHost : public WritingHost
{
public:
    /// The shell's windows, once it is up; a hook left empty falls back to the alerts.
    struct WindowHooks
    {
        std::function<void(const QString& title, const QString& message)> openGenericWindow;
        std::function<void(const QString& title, const QString& message)> openErrorWindow;
        std::function<void(const QString& title, const QString& message)> openRepurposeWindow;
        std::function<void(const QString& title, const QString& message, const QString& type)> openReplyEmailWindow;
        std::function<void(const QString& title)> openPresentationWindow;
        /// The command palette, with a text handed in, the field's text and the entry to run.
        std::function<void(const QString& text, const QString& filter, const PaletteSnippetItem& item)> openPalette;
        /// A writing request started (true) or ended (false).
        std::function<void(bool busy)> busyChanged;
    };

    explicit ShellWritingHost(PlatformServices platform);
    ~ShellWritingHost() override;
    void setWindowHooks(WindowHooks hooks) { m_hooks = std::move(hooks); }
    /// Takes the front application's selection where the desktop keeps no selection of its own
    /// (a synthetic Copy that tells the user when nothing is selected); nothing when it found none.
    using SelectionReader = std::function<QCoro::Task<std::optional<QString>>()>;
    void setSelectionReader(SelectionReader reader) { m_readSelection = std::move(reader); }

    void setBusy(bool busy) override;
    void recordPointer() override { }
    void openGenericWindow(const QString& title, const QString& message) override;
    void openErrorWindow(const QString& title, const QString& message, const QString& image) override;
    void openPresentationWindow(const QString& title) override;
    void openRepurposeWindow(const QString& title, const QString& message) override;
    void openReplyEmailWindow(const QString& title, const QString& message) override;
    void openChat(const ChatOpening& opening) override;
    void openSuperCommand(const QString& text, const QString& filter, const PaletteSnippetItem& item) override;
    void callPresentation(const QString& answer, const QString& title) override;
    void showTemplateOutput(const TemplateOutput& output) override { m_output = output; }
    void pasteIntoSource(const QString& text) override;
    void offerDiff(const QString&, const QString&) override { }
    QCoro::Task<QString> captureSelection() override;
    PasteType capturedTextType() const override { return PasteType::Plain; }
    QString frontApplicationMessages() override { return {}; }
    QString activeWindowTitle() override { return m_activeWindowTitle; }
    QString activeApp() const override { return m_activeApp; }
    /// Desktop applications here do not tell the address they show.
    QString activeUrl() const override { return {}; }
    /// The application now in front and the title of its focused window. Another window in front
    /// makes the desktop's selection stale: it was made elsewhere.
    void setFrontApplication(const QString& appId, const QString& windowTitle);

    bool isBusy() const { return m_busy; }
    const TemplateOutput& templateOutput() const { return m_output; }

private:
    void notShownYet(const QString& what);

    PlatformServices m_platform;
    WindowHooks m_hooks;
    SelectionReader m_readSelection;
    bool m_busy = false;
    TemplateOutput m_output;
    QString m_activeApp;
    QString m_activeWindowTitle;
    /// The desktop's selection changed since the front window last changed and since the last
    /// answer went in: only then is it the selection the user means now.
    bool m_selectionFresh = false;
    /// Ends the clipboard watch with the host.
    std::unique_ptr<QObject> m_watch;
};

} // namespace corvane
