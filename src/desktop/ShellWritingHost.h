#pragma once

#include "ai/engine/WritingHost.h"
#include "desktop/SelectionCapture.h"
#include "foundation/Result.h"
#include "platform/desktop/PlatformServices.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class KeyValueStore;

/// The writing features' side of the desktop: the selection is the desktop's selected text when
/// it was made in the window in front, else what a Copy sent to that window gives; answers are
/// pasted back into it in the form the selection came in, and the user's clipboard is given back.
/// Where the desktop allows no synthetic keys the answer stays on the clipboard and the user is
/// told. GUI thread.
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
        /// The main window's chat, with the question sent there on the user's behalf.
        std::function<void(const ChatOpening& opening)> openChat;
        /// The word differences between the user's text and the answer that replaced it, beside it.
        std::function<void(const QString& original, const QString& changed)> offerDiff;
        /// The command palette, with a text handed in, the field's text and the entry to run.
        std::function<void(const QString& text, const QString& filter, const PaletteSnippetItem& item)> openPalette;
        /// A writing request started (true) or ended (false).
        std::function<void(bool busy)> busyChanged;
    };

    /// `capture` is how the front application's selection is taken and answers pasted back;
    /// `settings` hold the user's choice whether page addresses are read (none known: none read).
    ShellWritingHost(
        PlatformServices platform, SelectionCapture::Services capture, std::shared_ptr<const KeyValueStore> settings);
    ~ShellWritingHost() override;
    void setWindowHooks(WindowHooks hooks) { m_hooks = std::move(hooks); }
    /// The one capture of the front application's selection, which also pastes back into it.
    SelectionCapture& selectionCapture() { return *m_capture; }

    void setBusy(bool busy) override;
    void recordPointer() override { }
    void openGenericWindow(const QString& title, const QString& message) override;
    void openErrorWindow(const QString& title, const QString& message, const QString& image) override;
    void openPresentationWindow(const QString& title) override;
    void openRepurposeWindow(const QString& title, const QString& message) override;
    void openReplyEmailWindow(const QString& title, const QString& message) override;
    void openChat(const ChatOpening& opening) override;
    void openSuperCommand(const QString& text, const QString& filter, const PaletteSnippetItem& item) override;
    void pasteIntoSource(const QString& text) override;
    void offerDiff(const QString& original, const QString& changed) override;
    QCoro::Task<QString> captureSelection() override;
    QCoro::Task<CapturedSelection> captureSelectionOrFiles(std::function<void()> copySent) override;
    void abandonCapture() override;
    PasteType capturedTextType() const override { return m_capture->textType(); }
    QString frontApplicationMessages() override { return {}; }
    QString activeWindowTitle() override { return m_activeWindowTitle; }
    QString activeApp() const override { return m_activeApp; }
    /// The address of the document the focused element of the desktop sits in, read over the
    /// accessibility service on its own thread (browsers tell it; most other applications show no
    /// address). Nothing is read of a password field, not even its page, and nothing at all while
    /// the user has switched browser address reading off.
    QCoro::Task<QString> readActiveUrl() override;
    /// The application now in front and the title of its focused window. Another window in front
    /// makes the desktop's selection stale: it was made elsewhere.
    void setFrontApplication(const QString& appId, const QString& windowTitle);

    /// Where generated decks are written; the user's documents folder unless set.
    void setPresentationFolder(const QString& folder) { m_presentationFolder = folder; }
    QString presentationFolder() const;
    /// Writes the deck a model's answer describes into the presentation folder, under the title's
    /// safe name and never over an earlier deck; the file written. A failure carries the message
    /// the user is shown.
    Result<QString> writePresentation(const QString& answer, const QString& title);

    bool isBusy() const { return m_busy; }

private:
    void notShownYet(const QString& what);
    /// The selection of `app`, in front when the capture began; files only with `filesToo`.
    QCoro::Task<CapturedSelection> capture(QString app, bool filesToo, std::function<void()> copySent = {});

    PlatformServices m_platform;
    WindowHooks m_hooks;
    std::shared_ptr<Accessibility> m_accessibility;
    std::shared_ptr<const KeyValueStore> m_settings;
    std::unique_ptr<SelectionCapture> m_capture;
    bool m_busy = false;
    QString m_activeApp;
    QString m_activeWindowTitle;
    /// The application in front when the last selection was captured.
    QString m_selectionApp;
    QString m_presentationFolder;
    /// The desktop's selection changed since the front window last changed and since the last
    /// answer went in: only then is it the selection the user means now.
    bool m_selectionFresh = false;
    /// Ends the clipboard watch with the host.
    std::unique_ptr<QObject> m_watch;
};

} // namespace corvane
