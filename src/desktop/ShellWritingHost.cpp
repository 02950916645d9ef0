#include "desktop/ShellWritingHost.h"

#include "ai/engine/Presentation.h"
#include "desktop/AccessibilityText.h"
#include "foundation/DebugLog.h"
#include "foundation/SafePath.h"
#include "platform/AlertService.h"
#include "platform/Clipboard.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

namespace corvane {

ShellWritingHost::ShellWritingHost(
    PlatformServices platform, SelectionCapture::Services capture, std::shared_ptr<const KeyValueStore> settings)
    : m_platform(std::move(platform))
    , m_accessibility(capture.accessibility)
    , m_settings(std::move(settings))
    , m_capture(std::make_unique<SelectionCapture>(std::move(capture)))
    , m_watch(std::make_unique<QObject>())
{
    if (m_platform.clipboard) {
        QObject::connect(m_platform.clipboard.get(), &Clipboard::changed, m_watch.get(), [this](ClipboardMode mode) {
            // Text selected in this program's own fields (the instruction typed into the palette or
            // the quick action bar) is not the user's selection in the application in front.
            if (mode == ClipboardMode::Selection) {
                m_selectionFresh = !m_platform.clipboard->selectionIsOwn();
            }
        });
    }
}

ShellWritingHost::~ShellWritingHost() = default;

void ShellWritingHost::setFrontApplication(const QString& appId, const QString& windowTitle)
{
    if (appId != m_activeApp || windowTitle != m_activeWindowTitle) {
        m_selectionFresh = false;
    }
    m_activeApp = appId;
    m_activeWindowTitle = windowTitle;
}

QCoro::Task<QString> ShellWritingHost::readActiveUrl()
{
    // Held here so the service outlives the read it was handed.
    const std::shared_ptr<Accessibility> service = m_accessibility;
    const std::shared_ptr<const KeyValueStore> settings = m_settings;
    if (!service || !settings) {
        co_return QString();
    }
    auto reading = readPermittedPageAddress(*service, *settings);
    co_return co_await std::move(reading);
}

void ShellWritingHost::setBusy(bool busy)
{
    m_busy = busy;
    print("Writing command busy", busy);
    if (m_hooks.busyChanged) {
        m_hooks.busyChanged(busy);
    }
}

void ShellWritingHost::openGenericWindow(const QString& title, const QString& message)
{
    if (m_hooks.openGenericWindow) {
        m_hooks.openGenericWindow(title, message);
    } else if (m_platform.alerts) {
        m_platform.alerts->showInfo(title, message);
    }
}

void ShellWritingHost::openErrorWindow(const QString& title, const QString& message, const QString&)
{
    if (m_hooks.openErrorWindow) {
        m_hooks.openErrorWindow(title, message);
    } else if (m_platform.alerts) {
        m_platform.alerts->showError(title, message);
    }
}

void ShellWritingHost::notShownYet(const QString& what)
{
    print("No window for this yet:", what);
}

void ShellWritingHost::openPresentationWindow(const QString& title)
{
    if (m_hooks.openPresentationWindow) {
        m_hooks.openPresentationWindow(title);
        return;
    }
    notShownYet(QStringLiteral("presentation"));
}

void ShellWritingHost::openRepurposeWindow(const QString& title, const QString& message)
{
    if (m_hooks.openRepurposeWindow) {
        m_hooks.openRepurposeWindow(title, message);
        return;
    }
    notShownYet(QStringLiteral("repurpose"));
}

void ShellWritingHost::openReplyEmailWindow(const QString& title, const QString& message)
{
    if (m_hooks.openReplyEmailWindow) {
        // The text reached here through a writing command, not a mail reader: an e-mail reply.
        m_hooks.openReplyEmailWindow(title, message, QStringLiteral("Email"));
        return;
    }
    notShownYet(QStringLiteral("reply"));
}

void ShellWritingHost::openChat(const ChatOpening& opening)
{
    if (m_hooks.openChat) {
        m_hooks.openChat(opening);
        return;
    }
    notShownYet(QStringLiteral("chat"));
}

void ShellWritingHost::offerDiff(const QString& original, const QString& changed)
{
    if (m_hooks.offerDiff) {
        m_hooks.offerDiff(original, changed);
        return;
    }
    notShownYet(QStringLiteral("differences"));
}

void ShellWritingHost::openSuperCommand(const QString& text, const QString& filter, const PaletteSnippetItem& item)
{
    if (m_hooks.openPalette) {
        m_hooks.openPalette(text, filter, item);
        return;
    }
    notShownYet(QStringLiteral("palette"));
}

QString ShellWritingHost::presentationFolder() const
{
    return m_presentationFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                          : m_presentationFolder;
}

Result<QString> ShellWritingHost::writePresentation(const QString& answer, const QString& title)
{
    const QString folder = presentationFolder();
    QDir().mkpath(folder);
    // A deck never replaces an earlier one of the same title.
    const QString base = safeFolderName(title, QStringLiteral("Presentation"));
    QString path = QDir(folder).filePath(base + QStringLiteral(".pptx"));
    for (int copy = 2; QFileInfo::exists(path); ++copy) {
        path = QDir(folder).filePath(QStringLiteral("%1 %2.pptx").arg(base).arg(copy));
    }
    const Result<int> written = presentation::createPresentation(answer, title, path);
    if (!written) {
        const QString message = written.error().code() == presentation::Decode
            ? QStringLiteral("Failed to parse presentation data. Please try again.\n\nError: ")
                + written.error().message().left(256)
            : written.error().code() == presentation::NoSlides
            ? QStringLiteral("Could not format slides for presentation. Please check your content.")
            : QStringLiteral("Could not save presentation: ") + written.error().message().left(256);
        return Failure(written.error().domain(), written.error().code(), message);
    }
    return path;
}

void ShellWritingHost::pasteIntoSource(const QString& text)
{
    // The answer replaces what was selected: that selection is gone from the page.
    m_selectionFresh = false;
    // Judged by the application the selection was taken from: by now this program's own window
    // (the palette) may have been the last one seen in front.
    if (m_capture->replaceSelection(text, m_selectionApp)) {
        return;
    }
    if (!m_capture->writeInForm(text)) {
        openErrorWindow(
            QStringLiteral("The answer could not be placed"), QStringLiteral("The clipboard refused it."), QString());
        return;
    }
    if (m_platform.alerts) {
        m_platform.alerts->showInfo(QStringLiteral("The answer is on the clipboard"),
            QStringLiteral("This desktop does not let Corvane paste into other applications. Paste it where you "
                           "want it."));
    }
}

QCoro::Task<QString> ShellWritingHost::captureSelection()
{
    auto capturing = capture(m_activeApp, false);
    const CapturedSelection captured = co_await std::move(capturing);
    co_return QString(captured.text);
}

QCoro::Task<CapturedSelection> ShellWritingHost::captureSelectionOrFiles(std::function<void()> copySent)
{
    auto capturing = capture(m_activeApp, true, std::move(copySent));
    co_return co_await std::move(capturing);
}

void ShellWritingHost::abandonCapture()
{
    m_capture->abandon();
}

QCoro::Task<CapturedSelection> ShellWritingHost::capture(QString app, bool filesToo, std::function<void()> copySent)
{
    // The newest capture wins from here on, before any read: an older one whose reads of the
    // desktop answer only after this one's Copy went out would send its own Copy into whatever
    // window has the keyboard by then, often one of this program's.
    const SelectionCapture::Claim claim = m_capture->claim();
    m_selectionApp = app;
    // The clipboard holds whatever the user copied earlier: it is never taken for the selection.
    // The desktop's selection is kept until something else is selected, in any application, so
    // it counts only when it was made in the window in front since that window came to the front.
    if (m_platform.clipboard && m_platform.clipboard->supportsSelection() && m_selectionFresh
        && !m_platform.clipboard->selectionIsOwn()) {
        const ClipboardContent selection = m_platform.clipboard->read(ClipboardMode::Selection);
        if (QStringList files = selection.localFiles(); filesToo && !files.isEmpty()) {
            co_return CapturedSelection { QString(), std::move(files) };
        }
        if (!selection.plainText.trimmed().isEmpty()) {
            m_capture->tookDesktopSelection(selection.plainText);
            co_return CapturedSelection { selection.plainText, {} };
        }
    }
    // Otherwise a Copy sent to the front application takes it; the capture tells the user when
    // nothing was selected or the desktop allows no Copy. The capture is owned by this host, so
    // while it lives, so does the host.
    QPointer<SelectionCapture> capturing(m_capture.get());
    auto addressing = readActiveUrl();
    const QString url = co_await std::move(addressing);
    if (!capturing || capturing->overtaken(claim)) {
        co_return CapturedSelection {};
    }
    auto reading = capturing->getData(claim, app, url, filesToo, std::move(copySent));
    const std::optional<QString> selected = co_await std::move(reading);
    // Ended with nothing: the files found are a later capture's, if any.
    if (!selected || !capturing) {
        co_return CapturedSelection { selected.value_or(QString()), {} };
    }
    co_return CapturedSelection { *selected, capturing->capturedFiles() };
}

} // namespace corvane
