#include "desktop/SelectionCapture.h"

#include "foundation/DebugLog.h"
#include "platform/Accessibility.h"
#include "platform/AlertService.h"
#include "platform/Clipboard.h"
#include "platform/SyntheticKeys.h"
#include "text/HtmlToMarkdown.h"

#include <QPointer>
#include <QTimer>

#include <QCoro/QCoroTimer>

#include <utility>

namespace corvane {

const QStringList& SelectionCapture::plainTextApps()
{
    static const QStringList apps { QStringLiteral("com.microsoft.VSCode"), QStringLiteral("com.sublimetext.3"),
        QStringLiteral("com.github.atom"), QStringLiteral("com.barebones.bbedit"),
        QStringLiteral("com.macromates.TextMate"), QStringLiteral("org.vim.MacVim"),
        QStringLiteral("io.brackets.appshell"), QStringLiteral("com.donho.Notepad-Plus-Plus"),
        QStringLiteral("com.idm.uedit32"), QStringLiteral("com.codingmonkeys.SubEthaEdit"),
        QStringLiteral("com.microsoft.Excel"), QStringLiteral("com.apple.iWork.Numbers"),
        QStringLiteral("org.libreoffice.calc") };
    return apps;
}

const QStringList& SelectionCapture::pasteKeepsSelectionApps()
{
    // The window classes of Tk's own shell and of Python's Tk programs.
    static const QStringList apps { QStringLiteral("Tk"), QStringLiteral("Wish") };
    return apps;
}

bool SelectionCapture::plainTextPage(const QString& url)
{
    return url.contains(QStringLiteral("docs.google.com/spreadsheets")) || url.contains(QStringLiteral("airtable.com"));
}

std::pair<QString, PasteType> SelectionCapture::richestForm(
    const ClipboardContent& content, const QString& appId, const QString& url)
{
    if (plainTextApps().contains(appId) || plainTextPage(url)) {
        return { content.plainText, PasteType::Plain };
    }
    if (!content.html.isEmpty()) {
        return { content.html, PasteType::Html };
    }
    if (!content.rtf.isEmpty()) {
        return { QString::fromUtf8(content.rtf), PasteType::Rtf };
    }
    return { content.plainText, PasteType::Plain };
}

SelectionCapture::SelectionCapture(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{ }

void SelectionCapture::close()
{
    if (m_closed) {
        return;
    }
    m_closed = true;
    ++m_abandoned;
    // On the next turn, not now: the captures' callers resume once whoever quits has finished.
    for (QTimer* waiting : std::as_const(m_copyWaits)) {
        waiting->start(0);
    }
}

void SelectionCapture::restore(const ClipboardContent& previous)
{
    const Result<void> restored
        = previous.isEmpty() ? m_services.clipboard->clear() : m_services.clipboard->write(previous);
    if (!restored) {
        print("The clipboard could not be restored: ", restored.error());
    }
}

QCoro::Task<std::optional<QString>> SelectionCapture::getData(
    Claim claim, QString appId, QString url, bool filesToo, std::function<void()> copySent)
{
    QPointer<SelectionCapture> self(this);
    if (m_closed || overtaken(claim)) {
        co_return std::nullopt;
    }
    m_files.clear();
    m_selected.clear();
    bool reportsSelection = false;
    if (Accessibility* accessibility = m_services.accessibility.get()) {
        // A read of the other application: where the service reads, while this thread goes on.
        auto reading = readOffThread(*accessibility, [accessibility] {
            const AccessibleElementPtr focused = accessibility->focusedElement();
            const std::optional<TextRange> range = focused ? focused->selectedRange() : std::nullopt;
            return range && range->length > 0;
        });
        reportsSelection = co_await std::move(reading);
        // A newer capture began meanwhile: only it sends the Copy and tells the user. Abandoned,
        // a window of this program has the keyboard, and a Copy would reach that.
        if (!self || overtaken(claim)) {
            co_return std::nullopt;
        }
    }
    const ClipboardContent previous = m_usersClipboard ? m_usersClipboard->content : m_services.clipboard->read();
    const qint64 countBefore = m_services.clipboard->changeCount();
    if (!m_services.keys || !m_services.keys->sendCopy()) {
        if (m_services.alerts) {
            m_services.alerts->showError(QStringLiteral("Can't read the selection"),
                QStringLiteral("This desktop does not let Corvane copy from other applications."));
        }
        co_return std::nullopt;
    }
    m_usersClipboard = HeldClipboard { previous, claim.generation };
    if (copySent) {
        copySent();
        if (!self) {
            co_return std::nullopt;
        }
    }
    if (!m_closed) {
        // The timer lives in this frame, so the wait ends also when the capture has gone.
        QTimer waiting;
        waiting.setSingleShot(true);
        m_copyWaits.append(&waiting);
        waiting.start(m_services.copyDelay);
        co_await waiting;
        if (!self) {
            co_return std::nullopt;
        }
        m_copyWaits.removeOne(&waiting);
    }
    if (m_closed) {
        if (m_usersClipboard && m_usersClipboard->heldBy == claim.generation) {
            restore(std::exchange(m_usersClipboard, std::nullopt)->content);
        }
        co_return std::nullopt;
    }
    // A newer capture began during the wait: what this one would read now may already be that
    // capture's Copy or the restored content. Where that capture sent no Copy of its own since
    // (it took the desktop's selection, or still waits on its reads), nothing after this one
    // gives the user's clipboard back, and this Copy has had its time to land.
    if (claim.generation != m_captureGeneration) {
        if (m_usersClipboard && m_usersClipboard->heldBy == claim.generation) {
            restore(std::exchange(m_usersClipboard, std::nullopt)->content);
        }
        co_return std::nullopt;
    }
    m_usersClipboard.reset();
    const ClipboardContent copied = m_services.clipboard->read();
    // An unchanged clipboard means the Copy found nothing to copy: what it holds is the user's
    // own earlier content, which must never be taken for the selection.
    const bool unchanged
        = m_services.clipboard->changeCount() == countBefore || (!reportsSelection && copied == previous);
    if (const QStringList files = copied.localFiles(); filesToo && !unchanged && !files.isEmpty()) {
        m_files = files;
        restore(previous);
        co_return QString();
    }
    auto [raw, form] = richestForm(copied, appId, url);
    if (unchanged || raw.trimmed().isEmpty()) {
        restore(previous);
        if (m_services.alerts) {
            m_services.alerts->showInfo(
                nothingSelectedTitle, QStringLiteral("Select some text first, then try again."));
        }
        co_return std::nullopt;
    }
    m_capture.textType = form;
    m_selected = copied.plainText;
    QString text = extractCoreFormatting(raw, m_capture);
    if (text.trimmed().isEmpty()) {
        m_capture.textType = PasteType::Plain;
        text = copied.plainText.isEmpty() ? raw : copied.plainText;
    }
    restore(previous);
    co_return text;
}

bool SelectionCapture::pasteBack(const QString& markdown)
{
    return paste(markdown, false);
}

bool SelectionCapture::replaceSelection(const QString& markdown, const QString& appId)
{
    const bool pasted = paste(markdown, pasteKeepsSelectionApps().contains(appId) && selectionStillHeld());
    // The selection has been replaced: a later paste has none to delete.
    m_selected.clear();
    return pasted;
}

bool SelectionCapture::selectionStillHeld() const
{
    // Such an application drops its selection once another one selects something, and its
    // delete key then takes a character instead: only the very text captured, still the
    // desktop's selection and not one of this program's fields, is deleted.
    const Clipboard& clipboard = *m_services.clipboard;
    return !m_selected.trimmed().isEmpty() && clipboard.supportsSelection() && !clipboard.selectionIsOwn()
        && clipboard.read(ClipboardMode::Selection).plainText == m_selected;
}

bool SelectionCapture::paste(const QString& markdown, bool deleteSelectionFirst)
{
    const ClipboardContent previous = m_services.clipboard->read();
    if (!writeInForm(markdown) || !m_services.keys || !m_services.keys->isAvailable()) {
        return false;
    }
    if (deleteSelectionFirst && !m_services.keys->deleteBackward()) {
        print("Paste: the selection could not be deleted; the answer goes in beside it");
    }
    if (!m_services.keys->sendPaste()) {
        return false;
    }
    // The receiving application reads the clipboard when it handles the paste, so the user's own
    // content comes back only after it had the time to; anything copied meanwhile stays.
    const qint64 ours = m_services.clipboard->changeCount();
    QTimer::singleShot(m_services.restoreDelay, this, [this, previous, ours] {
        if (m_services.clipboard->changeCount() == ours) {
            restore(previous);
        }
    });
    return true;
}

bool SelectionCapture::writeInForm(const QString& markdown)
{
    ClipboardContent content;
    switch (m_capture.textType) {
    case PasteType::Html:
        content.html = convertMarkdown(markdown, m_capture);
        content.plainText = markdown;
        break;
    case PasteType::Rtf:
        content.rtf = convertMarkdownToRTF(markdown).toUtf8();
        content.plainText = markdown;
        break;
    case PasteType::Plain:
        content.plainText = markdown;
        break;
    }
    if (const Result<void> written = m_services.clipboard->write(content); !written) {
        print("The reply could not be put on the clipboard: ", written.error());
        return false;
    }
    return true;
}

} // namespace corvane

#include "moc_SelectionCapture.cpp"
