#pragma once

#include "platform/Automation.h"
#include "text/Markdown.h"

#include <QCoro/QCoroTask>

#include <QPointF>
#include <QString>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

namespace corvane {

class Accessibility;
class AlertService;
class Clipboard;
class KeyValueStore;
class SyntheticKeys;

/// Runs scripts in other applications with one way of reporting failures: the debug log, the
/// usage event "AppleScriptError" and, when asked, an error banner through the program's alert
/// service — never a second script, so nothing in the message can run.
class ScriptRunner
{
public:
    /// `alerts` may be null (no banner can be shown then).
    ScriptRunner(AppAutomation& automation, AlertService* alerts);

    /// The script's text result, or "" when it is empty, failed or had none. Where scripting is
    /// unavailable nothing is shown: there is no failure the user could act on. Any thread; blocks
    /// while the script runs.
    QString run(const QString& source, bool showError = false);

    AppAutomation& automation() { return m_automation; }

private:
    AppAutomation& m_automation;
    AlertService* m_alerts;
};

/// The front window as recorded when a selection is captured.
struct ActiveWindowRecord
{
    qint64 windowNumber = -1;
    QString bundleId;
    QString url;
    bool operator==(const ActiveWindowRecord&) const = default;
};

/// The 20 Chromium-family browser identifiers and the two Safari ones.
const QStringList& chromiumBrowsers();
const QStringList& safariBrowsers();

/// The script that answers the address of a browser's active tab; nothing for other applications.
std::optional<QString> getActiveBrowserTabURLAppleScriptCommand(const QString& bundleId);

/// Whether the address of the browser's active tab can be read on this desktop at all: browsers
/// tell it over the accessibility service, where one runs.
bool canReadBrowserAddresses(Accessibility* service);

/// The page script that opens the reply box of a site or mail program (empty for unknown types).
QString replyAction(const QString& type);

/// Relative near-equality of two floating-point values.
template<typename T> bool isNearlyEqual(T a, T b)
{
    if (a == b) {
        return true;
    }
    const T difference = std::abs(a - b);
    const T sum = std::abs(a) + std::abs(b);
    const T epsilon = std::numeric_limits<T>::epsilon();
    const T leastNormal = std::numeric_limits<T>::min();
    if (a != 0 && b != 0 && sum >= leastNormal) {
        return difference / std::min(sum, std::numeric_limits<T>::max()) < epsilon;
    }
    return difference < epsilon * leastNormal;
}

/// Delays of the reply paste-back, so that the target window is in front before each step.
struct ReplyTiming
{
    std::chrono::milliseconds beforeScript { 400 };
    std::chrono::milliseconds beforePaste { 500 };
};

/// Acts on other applications: which window is in front, bringing one back, and pasting
/// generated text in the format the captured selection had. GUI thread.
class WindowAutomation
{
public:
    WindowAutomation(WindowSystem& windows, ScriptRunner& scripts, Clipboard& clipboard, SyntheticKeys& keys,
        const KeyValueStore& settings, CaptureFormat& capture);

    /// The front application's focused window, with the browser tab's address when
    /// "browserURLReadingEnabled" is on; window number -1 and empty texts when unknown.
    ActiveWindowRecord getActiveWindow();
    /// The front application's normal window whose top-left corner is at `point`; the last one
    /// considered (or -1) when none is.
    ActiveWindowRecord topmostAppWindowAtPoint(QPointF point);
    QString getActiveWindowTitle();
    /// Brings the owner of the window forward; false when the window is gone.
    bool switchToApp(qint64 windowNumber);

    /// Clears the clipboard, puts `text` on it in the captured format (RTF, HTML, or plain when
    /// the text holds no Markdown) and sends the paste keystroke on the next turn of the event
    /// loop. The clipboard keeps the pasted text afterwards.
    void pasteFromClipboard3(const QString& text);
    void setChars(const QString& text) { pasteFromClipboard3(text); }

    /// Opens the reply box of the site or mail program the text came from and pastes the text;
    /// without a script for that application it only pastes. This object must outlive the task.
    QCoro::Task<void> reply(QString appId, QString type, QString text, ReplyTiming timing = {});

private:
    ActiveWindowRecord matchWindow(QPointF point, qint64 pid, qint64 activeId);

    WindowSystem& m_windows;
    ScriptRunner& m_scripts;
    Clipboard& m_clipboard;
    SyntheticKeys& m_keys;
    const KeyValueStore& m_settings;
    CaptureFormat& m_capture;
};

} // namespace corvane
