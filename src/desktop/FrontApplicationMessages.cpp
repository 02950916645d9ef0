#include "desktop/FrontApplicationMessages.h"

#include "desktop/AccessibilityText.h"
#include "desktop/WindowAutomation.h"
#include "foundation/DebugLog.h"
#include "foundation/Regex.h"
#include "foundation/Tasks.h"
#include "text/HtmlToMarkdown.h"

#include <algorithm>

namespace corvane {

const QStringList& validBrowsers()
{
    static const QStringList list = [] {
        QStringList browsers { QStringLiteral("com.apple.Safari") };
        browsers += chromiumBrowsers();
        return browsers;
    }();
    return list;
}

namespace readers_detail {

// Page programs written with single quotes only: they stand inside a double-quoted script string.
const QString gmailProgram = QStringLiteral(
    "(function () {"
    " var sel = window.getSelection(); var saved = sel.rangeCount ? sel.getRangeAt(0) : null;"
    " var expand = document.querySelector('div[aria-label=\\'Expand all\\']'); if (expand) { expand.scrollIntoView(); "
    "expand.click(); }"
    " var el = document.querySelector('div[role=list] div[role=listitem]'); var out = ''; var first = true;"
    " function collect(root) { var seen = []; (function walk(node) {"
    "  if (node.nodeType === 3) { var t = node.nodeValue.trim();"
    "   if (t && t.indexOf('wrote:') < 0 && t !== 'Reply' && t !== 'Forward' && seen.indexOf(t) < 0) { seen.push(t); } "
    "return; }"
    "  if (node.nodeType !== 1) { return; }"
    "  try { if (node.matches('.gmail_quote, .adL') || node.style.display === 'none' || node.getAttribute('role') === "
    "'region'"
    "   || node.tagName === 'BLOCKQUOTE') { return; } } catch (e) { return; }"
    "  for (var c = node.firstChild; c; c = c.nextSibling) { walk(c); } })(root); return seen; }"
    " for (; el; el = el.nextElementSibling) {"
    "  out += collect(el).join(',') + '<BREAK>';"
    "  var reply = document.querySelector('table[role=presentation] button[aria-label=Reply]'); if (reply) { "
    "reply.scrollIntoView(); }"
    "  if (first) { var h = document.querySelector('h2[class=hP]'); out = 'Subject:' + (h ? h.innerText : '') + "
    "'<SUBJECT>\\n' + out; first = false; }"
    "  if (saved) { sel.addRange(saved); } }"
    " return out; })()");

const QString outlookProgram
    = QStringLiteral("(function () {"
                     " var all = document.querySelector('[class*=PCN7W]'); if (all) { all.click(); }"
                     " document.querySelectorAll('div[class*=isFirstCard]:not([aria-label=\\'Email message\\']) "
                     "div[class*=allowTextSelection]')"
                     "  .forEach(function (e) { e.click(); });"
                     " var out = ''; document.querySelectorAll('div[aria-label=\\'Email message\\'] "
                     "div[aria-label=\\'Message body\\'][class*=XbIp4]')"
                     "  .forEach(function (e) { out += e.innerText + '<BREAK>'; });"
                     " var h = document.querySelector('#ReadingPaneContainerId div[role=heading]'); if (h) { out = "
                     "'Subject:' + h.innerText + '<SUBJECT>' + out; }"
                     " return out; })()");

const QString mailScript = QStringLiteral(
    "tell application \"Mail\"\n"
    "    log \"Starting script\"\n"
    "    set theMessages to selected messages of message viewer 1\n"
    "    if theMessages is {} then\n"
    "        display alert \"No messages are selected in the frontmost window.\"\n"
    "        return\n"
    "    end if\n"
    "    log \"Number of messages: \" & (count of theMessages)\n"
    "    set theSubject to subject of item 1 of theMessages\n"
    "    set output to \"\"\n"
    "    repeat with i from (count of theMessages) to 1 by -1\n"
    "        set m to item i of theMessages\n"
    "        set senderName to extract name from sender of m\n"
    "        set d to date received of m\n"
    "        set stamp to (year of d as string) & \"-\" & text -2 thru -1 of (\"0\" & ((month of d) as integer)) & "
    "\"-\" & "
    "text -2 thru -1 of (\"0\" & day of d) & \"T\" & text -2 thru -1 of (\"0\" & hours of d) & \":\" & "
    "text -2 thru -1 of (\"0\" & minutes of d) & \":\" & text -2 thru -1 of (\"0\" & seconds of d)\n"
    "        set body to content of m\n"
    "        repeat with marker in {\" wrote:\", \" escribió:\", \" écrite:\", \" écrit:\", \" schrieb:\", \" "
    "escreveu:\", "
    "\" написал:\", \" schreef:\"}\n"
    "            set cut to offset of (senderName & marker) in body\n"
    "            if cut > 1 then set body to text 1 thru (cut - 1) of body\n"
    "        end repeat\n"
    "        set cut to offset of (return & return) in body\n"
    "        if cut > 1 then set body to text 1 thru (cut - 1) of body\n"
    "        set output to output & \"Date: {{\" & stamp & \"}}\" & return & \"From: \" & senderName & return & "
    "\"Message: \" & body & return & \"<BREAK>\"\n"
    "    end repeat\n"
    "    return \"Subject: \" & theSubject & \"<SUBJECT>\" & return & return & output\n"
    "end tell");

QString asScriptString(const QString& program)
{
    QString quoted = program;
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    quoted.replace(u'"', QStringLiteral("\\\""));
    return u'"' + quoted + u'"';
}

QString browserFrame(const QString& appId, const QString& program)
{
    if (appId == u"com.apple.Safari") {
        return u"tell application id \"com.apple.Safari\"\n    tell current tab of front window\n        set jsScript "
               u"to "
            + asScriptString(program) + u"\n        set msg to do JavaScript jsScript\n    end tell\nend tell";
    }
    return u"tell application id \"" + appId + u"\"\n    tell active tab of front window\n        set jsScript to "
        + asScriptString(program) + u"\n        set msg to execute javascript jsScript\n    end tell\nend tell";
}

} // namespace readers_detail

std::optional<QString> getMessage(const QString& appId, const QString& type)
{
    using namespace readers_detail;
    print("getMessage", appId);
    print("APP TYPE", type);
    if (validBrowsers().contains(appId)) {
        if (type == u"Gmail") {
            return browserFrame(appId, gmailProgram);
        }
        if (type == u"OutlookWeb") {
            return browserFrame(appId, outlookProgram);
        }
        return QString();
    }
    if (appId == u"com.apple.mail") {
        print("Mail match");
        return mailScript;
    }
    return std::nullopt;
}

QString getAppMessages(const QString& appId, const QString& type, ScriptRunner& runner)
{
    print("getAppMessages", appId);
    const std::optional<QString> script = getMessage(appId, type);
    if (!script) {
        print("erorr getAppMessages");
        return {};
    }
    const QString output = runner.run(*script, true);
    const QString condensed = processString(trimmingLeadingAndTrailingSpaces(output));
    print("Final", condensed.size());
    return condensed;
}

std::optional<QDateTime> extractDate(const QString& message)
{
    static const Regex datePattern = Regex::compile(QStringLiteral("Date:\\s*\\{\\{([^\\}]+)\\}\\}")).valueOrThrow();
    const std::optional<RegexMatch> match = datePattern.search(message);
    if (!match) {
        return std::nullopt;
    }
    const QStringList parts = match->captured().split(QStringLiteral("{{"));
    if (parts.size() < 2) {
        return std::nullopt;
    }
    const QString stamp = trimmingLeadingAndTrailingSpaces(parts[1].split(QStringLiteral("}}")).first());
    QDateTime date = QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    if (!date.isValid()) {
        return std::nullopt;
    }
    date.setTimeZone(QTimeZone::utc());
    return date;
}

void sortArrayByDate(QStringList& messages)
{
    std::stable_sort(messages.begin(), messages.end(), [](const QString& a, const QString& b) {
        const auto first = extractDate(a);
        const auto second = extractDate(b);
        if (first && second) {
            return *first < *second;
        }
        return first.has_value() && !second.has_value();
    });
}

QString processString(const QString& raw)
{
    QString text = raw;
    text.replace(QStringLiteral("\\u003C"), QStringLiteral("<"));
    text.replace(QStringLiteral("\\u003E"), QStringLiteral(">"));
    const QStringList halves = text.split(QStringLiteral("<SUBJECT>"));
    const QString subject = halves.size() >= 2 ? halves[0] : QString();
    const QString body = halves.size() >= 2 ? halves[1] : text;

    QStringList pieces = body.split(QStringLiteral("<BREAK>"));
    sortArrayByDate(pieces);
    QList<int> limits { 50, 75, 150 };
    QStringList retained;
    if (pieces.size() > 1) {
        for (qsizetype i = pieces.size() - 2; i >= 0 && retained.size() < 3; --i) {
            QStringList words;
            qsizetype start = 0;
            const QString& piece = pieces[i];
            for (qsizetype k = 0; k <= piece.size(); ++k) {
                if (k == piece.size() || piece[k] == u' ' || piece[k] == u'\t') {
                    words.append(piece.mid(start, k - start));
                    start = k + 1;
                }
            }
            if (words.size() < 2) {
                continue;
            }
            const int allowance = limits.isEmpty() ? 50 : limits.last();
            limits.removeAll(allowance);
            retained.prepend(QStringList(words.mid(0, allowance)).join(u' '));
        }
    }
    QString result = subject + u"\n\n";
    for (qsizetype n = 0; n < retained.size(); ++n) {
        result += u"Message " + QString::number(n + 1) + u':' + retained[n] + u'\n';
    }
    return result;
}

QString getWebPageBody(const QString& appId, const AccessibleElement* element, ScriptRunner& runner)
{
    const QString program = QStringLiteral("(function () { var b = document.getElementsByTagName('body')[0];"
                                           " var h = b ? b.innerHTML : ''; console.log('ssss', h); return h; })()");
    QString script = u"    tell application id \"" + appId + u"\"\n";
    if (appId == u"com.apple.Safari") {
        script
            += u"tell current tab of front window\nset msg to do JavaScript " + readers_detail::asScriptString(program);
    } else {
        script += u"tell the active tab of the front window\nset msg to execute javascript "
            + readers_detail::asScriptString(program);
    }
    script += QStringLiteral("\nreturn msg\nend tell\nend tell");
    const QString output = runner.run(script, true);
    QString text;
    if (!output.isEmpty()) {
        text = htmlToReadableText(trimmingLeadingAndTrailingSpaces(output));
    }
    if (!text.isEmpty()) {
        return text;
    }
    if (element) {
        print("Body empty, get AX element");
        return trimmingLeadingAndTrailingSpaces(getActiveElementText(*element).value_or(QString()));
    }
    return {};
}

QCoro::Task<QString> readWebPageBody(QString appId, std::shared_ptr<ScriptRunner> runner)
{
    auto reading = offload([appId, runner] { return getWebPageBody(appId, nullptr, *runner); });
    co_return co_await std::move(reading);
}

} // namespace corvane
