#include "desktop/WindowAutomation.h"

#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/UsageLog.h"
#include "platform/Accessibility.h"
#include "platform/AlertService.h"
#include "platform/Clipboard.h"
#include "platform/SyntheticKeys.h"

#include <QPointer>
#include <QTimer>

#include <QCoro/QCoroTimer>

namespace corvane {

ScriptRunner::ScriptRunner(AppAutomation& automation, AlertService* alerts)
    : m_automation(automation)
    , m_alerts(alerts)
{ }

QString ScriptRunner::run(const QString& source, bool showError)
{
    if (source.isEmpty()) {
        return {};
    }
    if (!m_automation.isAvailable()) {
        print("Scripting other applications is not available here");
        return {};
    }
    const ScriptOutcome outcome = m_automation.run(source);
    if (outcome.output) {
        return *outcome.output;
    }
    if (!outcome.errorBrief) {
        return {};
    }
    print("error: ", *outcome.errorBrief);
    trackLog(QStringLiteral("AppleScriptError"), { { QStringLiteral("info"), UsageValue(*outcome.errorBrief) } });
    if (showError && m_alerts) {
        const QString title
            = outcome.errorBrief->isEmpty() ? QStringLiteral("Something went wrong") : *outcome.errorBrief;
        QPointer<AlertService> alerts = m_alerts;
        // The message is shown as text of our own banner on the next turn of the alert service's
        // event loop, as the caller may still be in the middle of its own work, or on a worker
        // thread (scripts block while they run).
        QMetaObject::invokeMethod(
            alerts,
            [alerts, title] {
                if (alerts) {
                    alerts->showBanner(Banner { BannerKind::Error, title, QString(), QString() });
                }
            },
            Qt::QueuedConnection);
    }
    return {};
}

const QStringList& chromiumBrowsers()
{
    static const QStringList list {
        QStringLiteral("com.google.Chrome"),
        QStringLiteral("com.google.Chrome.beta"),
        QStringLiteral("com.google.Chrome.dev"),
        QStringLiteral("com.google.Chrome.canary"),
        QStringLiteral("com.brave.Browser"),
        QStringLiteral("com.brave.Browser.beta"),
        QStringLiteral("com.brave.Browser.nightly"),
        QStringLiteral("com.microsoft.edgemac"),
        QStringLiteral("com.microsoft.edgemac.Beta"),
        QStringLiteral("com.microsoft.edgemac.Dev"),
        QStringLiteral("com.microsoft.edgemac.Canary"),
        QStringLiteral("com.mighty.app"),
        QStringLiteral("com.ghostbrowser.gb1"),
        QStringLiteral("com.bookry.wavebox"),
        QStringLiteral("com.pushplaylabs.sidekick"),
        QStringLiteral("com.operasoftware.Opera"),
        QStringLiteral("com.operasoftware.OperaNext"),
        QStringLiteral("com.operasoftware.OperaDeveloper"),
        QStringLiteral("com.vivaldi.Vivaldi"),
        QStringLiteral("company.thebrowser.Browser"),
    };
    return list;
}

const QStringList& safariBrowsers()
{
    static const QStringList list { QStringLiteral("com.apple.Safari"),
        QStringLiteral("com.apple.SafariTechnologyPreview") };
    return list;
}

bool canReadBrowserAddresses(Accessibility* service)
{
    // No browser here offers its address bar to scripts; the page address of the focused document
    // is read over the accessibility bus instead, which only a running bus answers.
    return service && service->isTrusted(false);
}

std::optional<QString> getActiveBrowserTabURLAppleScriptCommand(const QString& bundleId)
{
    if (chromiumBrowsers().contains(bundleId)) {
        return u"tell app id \"" + bundleId + u"\" to get the URL of active tab of front window";
    }
    if (safariBrowsers().contains(bundleId)) {
        return u"tell app id \"" + bundleId + u"\" to get URL of front document";
    }
    return std::nullopt;
}

QString replyAction(const QString& type)
{
    // Page programs use single quotes only, so they can stand inside a double-quoted script string.
    static const QHash<QString, QString> actions {
        { QStringLiteral("Gmail"),
            QStringLiteral(
                "var b = document.querySelector('span[role=link][aria-label=Reply]')"
                " || Array.from(document.querySelectorAll('span[role=link]')).find(e => e.textContent.trim() === "
                "'Reply')"
                " || Array.from(document.querySelectorAll('button')).find(e => e.textContent.trim() === 'Reply')"
                " || document.querySelector('div[role=button][aria-label=Reply]');"
                " if (b) { b.scrollIntoView(); b.focus(); b.click(); }") },
        { QStringLiteral("Reddit"),
            QStringLiteral("window.focus(); var e = document.getElementsByClassName('public-DraftEditor-content')[0];"
                           " if (e) { e.scrollIntoView(); e.focus(); }") },
        { QStringLiteral("OutlookWeb"),
            QStringLiteral("var b = document.evaluate('//button[@aria-label=\\'Reply\\']', document, null,"
                           " XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue; if (b) { b.scrollIntoView(); "
                           "b.click(); }") },
        { QStringLiteral("InstagramPost"),
            QStringLiteral("var n = window.getSelection().rangeCount ? "
                           "window.getSelection().getRangeAt(0).commonAncestorContainer : null;"
                           " for (var i = 0; n && n.nodeName !== 'ARTICLE' && i < 100; i++) { n = n.parentElement; }"
                           " if (n) { n.scrollIntoView(); n.focus(); var t = "
                           "n.querySelector('textarea[aria-label=\\'Add a comment…\\']');"
                           " if (t) { t.scrollIntoView(); t.focus(); t.click(); } }") },
        { QStringLiteral("TwitterTweet"),
            QStringLiteral("var e = document.evaluate('//div[@class=\\'DraftEditor-root\\']', document, null,"
                           " XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue; if (e) { e.scrollIntoView(); "
                           "e.click(); }") },
        { QStringLiteral("TwitterHome"),
            QStringLiteral("var n = window.getSelection().rangeCount ? "
                           "window.getSelection().getRangeAt(0).commonAncestorContainer : null;"
                           " for (var i = 0; n && n.nodeName !== 'ARTICLE' && i < 15; i++) { n = n.parentElement; }"
                           " var r = n ? n.querySelector('div[data-testid=reply]') : null; if (r) { "
                           "r.scrollIntoView(); r.click(); }") },
        { QStringLiteral("LinkedInStory"),
            QStringLiteral("var e = document.evaluate('//div[@aria-placeholder=\\'Add a comment…\\']', document, null,"
                           " XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue; if (e) { e.scrollIntoView(); "
                           "e.focus(); }") },
        { QStringLiteral("LinkedInFeed"),
            QStringLiteral(
                "var n = window.getSelection().rangeCount ? "
                "window.getSelection().getRangeAt(0).commonAncestorContainer : null;"
                " for (var i = 0; n && (!n.classList || "
                "!n.classList.contains('feed-shared-update-v2__description-wrapper'));) {"
                " if (n.classList && ++i > 30) { n = null; break; } n = n.parentNode; }"
                " for (var j = 0; n && (!n.classList || !n.classList.contains('update-v2-social-activity'));) {"
                " if (n.classList && ++j > 30) { n = null; break; } n = n.nextSibling; }"
                " var b = n ? n.querySelector('button.comment-button') : null; if (b) { b.scrollIntoView(); b.focus(); "
                "b.click(); }") },
        { QStringLiteral("Mail"),
            QStringLiteral("click menu item \"Reply\" of menu 1 of menu bar item \"Message\" of menu bar 1") },
        { QStringLiteral("Message"), QString() },
    };
    return actions.value(type);
}

namespace automation_detail {

QString replyScript(const QString& appId, const QString& action)
{
    const QString quotedAction = u'"' + action + u'"';
    if (chromiumBrowsers().contains(appId)) {
        return u"tell application id \"" + appId + u"\"\n    activate\n    {title, URL} of active tab of front window\n"
            + u"    tell active tab of front window\n        execute javaScript " + quotedAction
            + u"\n    end tell\nend tell";
    }
    if (safariBrowsers().contains(appId)) {
        return u"tell application id \"" + appId + u"\"\n    activate\n    tell current tab of front window\n"
            + u"        do JavaScript " + quotedAction + u"\n    end tell\nend tell";
    }
    if (appId == u"com.apple.mail") {
        return u"tell application \"System Events\"\ntell process \"Mail\"\n   set frontmost to true\n   " + action
            + u"\nend tell\nend tell";
    }
    if (appId == u"com.microsoft.teams") {
        return QStringLiteral(
            "tell application \"System Events\"\n    tell process \"Microsoft Teams\"\n        activate\n"
            "        set frontmost to true\n        keystroke tab\n        delay 0.1\n    end tell\nend tell");
    }
    if (appId == u"com.superhuman.electron") {
        return QStringLiteral(
            "tell application \"System Events\"\n    tell process \"Superhuman\"\n        activate\n"
            "        set frontmost to true\n        delay 0.1\n        keystroke return\n    end tell\nend tell");
    }
    if (appId == u"com.microsoft.Outlook") {
        return QStringLiteral(
            "tell application \"System Events\"\n    tell process \"Outlook\"\n        activate\n"
            "        set frontmost to true\n        delay 0.1\n        keystroke \"r\" using command down\n"
            "    end tell\nend tell");
    }
    return {};
}

} // namespace automation_detail

WindowAutomation::WindowAutomation(WindowSystem& windows, ScriptRunner& scripts, Clipboard& clipboard,
    SyntheticKeys& keys, const KeyValueStore& settings, CaptureFormat& capture)
    : m_windows(windows)
    , m_scripts(scripts)
    , m_clipboard(clipboard)
    , m_keys(keys)
    , m_settings(settings)
    , m_capture(capture)
{ }

ActiveWindowRecord WindowAutomation::getActiveWindow()
{
    const std::optional<DesktopWindow> active = m_windows.activeWindow();
    if (!active) {
        return {};
    }
    return matchWindow(active->position, active->pid, active->windowId);
}

ActiveWindowRecord WindowAutomation::topmostAppWindowAtPoint(QPointF point)
{
    const std::optional<DesktopWindow> active = m_windows.activeWindow();
    if (!active) {
        return {};
    }
    return matchWindow(point, active->pid, -1);
}

ActiveWindowRecord WindowAutomation::matchWindow(QPointF point, qint64 pid, qint64 activeId)
{
    ActiveWindowRecord record;
    for (const DesktopWindow& window : m_windows.windows()) {
        if (window.layer != 0 || window.pid != pid) {
            continue;
        }
        record.windowNumber = window.windowId;
        const bool samePlace = isNearlyEqual(static_cast<float>(window.position.x()), static_cast<float>(point.x()))
            && isNearlyEqual(static_cast<float>(window.position.y()), static_cast<float>(point.y()));
        if (!samePlace && window.windowId != activeId) {
            continue;
        }
        record.bundleId = window.appId;
        if (m_settings.boolValue(QStringLiteral("browserURLReadingEnabled"))) {
            if (const auto command = getActiveBrowserTabURLAppleScriptCommand(window.appId)) {
                record.url = m_scripts.run(*command, false);
            }
        }
        return record;
    }
    return record;
}

QString WindowAutomation::getActiveWindowTitle()
{
    const std::optional<DesktopWindow> active = m_windows.activeWindow();
    return active ? active->title : QString();
}

bool WindowAutomation::switchToApp(qint64 windowNumber)
{
    for (const DesktopWindow& window : m_windows.windows()) {
        if (window.windowId == windowNumber) {
            return m_windows.activate(windowNumber);
        }
    }
    return false;
}

void WindowAutomation::pasteFromClipboard3(const QString& text)
{
    // Writing replaces every form, so a failed clear leaves nothing stale behind the new text.
    [[maybe_unused]] const Result<void> cleared = m_clipboard.clear();
    ClipboardContent content;
    if (m_capture.textType == PasteType::Rtf) {
        content.rtf = convertMarkdownToRTF(text).toUtf8();
        content.plainText = text;
    } else if (m_capture.textType == PasteType::Html) {
        const QString html = convertMarkdown(text, m_capture);
        if (m_capture.textType == PasteType::Html) {
            content.html = html;
        }
        content.plainText = text;
    } else {
        content.plainText = text;
    }
    if (!m_clipboard.write(content)) {
        print("Paste: the clipboard could not be written");
        return;
    }
    print("Copy done");
    SyntheticKeys* keys = &m_keys;
    QTimer::singleShot(0, &m_clipboard, [keys] {
        if (!keys->sendPaste()) {
            print("Paste: no keystroke could be sent; the text waits on the clipboard");
        }
    });
}

QCoro::Task<void> WindowAutomation::reply(QString appId, QString type, QString text, ReplyTiming timing)
{
    const QString action = replyAction(type);
    if (timing.beforeScript.count() > 0) {
        auto pausing = QCoro::sleepFor(timing.beforeScript);
        co_await std::move(pausing);
    }
    m_scripts.run(automation_detail::replyScript(appId, action), true);
    if (timing.beforePaste.count() > 0) {
        auto pausing = QCoro::sleepFor(timing.beforePaste);
        co_await std::move(pausing);
    }
    setChars(text);
}

} // namespace corvane
