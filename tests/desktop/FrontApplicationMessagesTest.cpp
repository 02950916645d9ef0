#include "desktop/FrontApplicationMessages.h"
#include "desktop/WindowAutomation.h"

#include "platform/AccessibilityDouble.h"

#include <gtest/gtest.h>

#include "DesktopTestSupport.h"

namespace corvane {
namespace {

QString words(int count, const QString& word)
{
    QStringList list;
    for (int i = 0; i < count; ++i) {
        list.append(word + QString::number(i));
    }
    return list.join(u' ');
}

TEST(FrontApplicationMessagesTest, ThreadKeepsTheThreeLatestMessagesWithTheirWordCaps)
{
    QString raw = QStringLiteral("Subject:Plans<SUBJECT>\n");
    for (int m = 1; m <= 5; ++m) {
        raw += words(200, QStringLiteral("m%1w").arg(m)) + u"<BREAK>";
    }
    const QString condensed = processString(raw);
    const QStringList lines = condensed.split(u'\n');
    ASSERT_EQ(lines.size(), 6) << condensed.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Subject:Plans"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_TRUE(lines[2].startsWith(u"Message 1:\nm3w0") || lines[2].startsWith(u"Message 1:m3w0"))
        << lines[2].toStdString();
    EXPECT_EQ(lines[2].count(u' '), 50) << "the space of \"Message 1\" and 49 between words";
    EXPECT_TRUE(lines[3].startsWith(u"Message 2:m4w0"));
    EXPECT_EQ(lines[3].count(u' '), 75);
    EXPECT_TRUE(lines[4].startsWith(u"Message 3:m5w0"));
    EXPECT_EQ(lines[4].count(u' '), 150);
}

TEST(FrontApplicationMessagesTest, CondenserEdgeCases)
{
    EXPECT_EQ(processString(QString()), QStringLiteral("\n\n"));
    EXPECT_EQ(processString(QStringLiteral("no markers at all")), QStringLiteral("\n\n"));
    EXPECT_EQ(processString(QStringLiteral("a b<BREAK>")), QStringLiteral("\n\nMessage 1:a b\n"));
    // A one-word piece is skipped and keeps its allowance for the next.
    EXPECT_EQ(
        processString(QStringLiteral("S<SUBJECT>x y<BREAK>single<BREAK>")), QStringLiteral("S\n\nMessage 1:x y\n"));
    EXPECT_EQ(processString(QStringLiteral("\\u003Cb\\u003E c<BREAK>")), QStringLiteral("\n\nMessage 1:<b> c\n"));
}

TEST(FrontApplicationMessagesTest, MailMessagesAreSortedByTheirDates)
{
    QStringList messages { QStringLiteral("Date: {{2024-03-02T10:00:00}}\nlate"), QStringLiteral("undated one"),
        QStringLiteral("Date: {{2024-03-01T09:00:00}}\nearly"), QStringLiteral("undated two"),
        QStringLiteral("Date: {{not a date}}") };
    sortArrayByDate(messages);
    EXPECT_TRUE(messages[0].endsWith(u"early"));
    EXPECT_TRUE(messages[1].endsWith(u"late"));
    EXPECT_EQ(messages[2], QStringLiteral("undated one"));
    EXPECT_EQ(messages[3], QStringLiteral("undated two"));
    EXPECT_EQ(extractDate(QStringLiteral("Date:{{ 2024-01-02T03:04:05 }}")),
        QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), QTimeZone::utc()));
}

TEST(FrontApplicationMessagesTest, ScriptChoice)
{
    EXPECT_EQ(validBrowsers().size(), 21);
    const QString chrome = getMessage(QStringLiteral("com.google.Chrome"), QStringLiteral("Gmail")).value_or(QString());
    EXPECT_TRUE(chrome.startsWith(u"tell application id \"com.google.Chrome\""));
    EXPECT_TRUE(chrome.contains(u"execute javascript"));
    const QString safari = getMessage(QStringLiteral("com.apple.Safari"), QStringLiteral("Gmail")).value_or(QString());
    EXPECT_TRUE(safari.contains(u"do JavaScript"));
    EXPECT_EQ(getMessage(QStringLiteral("com.apple.Safari"), QStringLiteral("Reddit")), QString());
    EXPECT_EQ(getMessage(QStringLiteral("com.apple.mail"), QStringLiteral("anything")),
        getMessage(QStringLiteral("com.apple.mail"), QStringLiteral("Gmail")));
    EXPECT_EQ(getMessage(QStringLiteral("org.mozilla.firefox"), QStringLiteral("Gmail")), std::nullopt);
}

TEST(FrontApplicationMessagesTest, ThreadReadingThroughTheAutomationLayer)
{
    ScriptedAutomation automation;
    automation.answers.append({ QStringLiteral("  Subject:Hi<SUBJECT>\nhello there<BREAK>  "), std::nullopt });
    ScriptRunner runner(automation, nullptr);
    EXPECT_EQ(getAppMessages(QStringLiteral("com.google.Chrome"), QStringLiteral("Gmail"), runner),
        QStringLiteral("Subject:Hi\n\nMessage 1:\nhello there\n"));
    EXPECT_EQ(getAppMessages(QStringLiteral("org.mozilla.firefox"), QStringLiteral("Gmail"), runner), QString());
    EXPECT_EQ(
        getAppMessages(QStringLiteral("com.apple.Safari"), QStringLiteral("Other"), runner), QStringLiteral("\n\n"));
    EXPECT_EQ(automation.scripts.size(), 1) << "no script for an unlisted app or an empty one";

    // Where scripting is unavailable the readers give their empty results.
    UnavailableAutomation none;
    ScriptRunner unavailable(none, nullptr);
    EXPECT_EQ(getAppMessages(QStringLiteral("com.apple.mail"), QString(), unavailable), QStringLiteral("\n\n"));
}

TEST(FrontApplicationMessagesTest, PageBodyFallsBackToTheElement)
{
    ScriptedAutomation automation;
    automation.answers.append({ QStringLiteral("<div>Page <b>text</b></div>"), std::nullopt });
    automation.answers.append({ QString(), std::nullopt });
    ScriptRunner runner(automation, nullptr);
    EXPECT_EQ(getWebPageBody(QStringLiteral("com.google.Chrome"), nullptr, runner), QStringLiteral("Page text"));

    ScriptedElement element;
    element.addChild()->texts.insert(AXAttribute::Value, QStringLiteral(" from the element "));
    EXPECT_EQ(getWebPageBody(QStringLiteral("com.apple.Safari"), &element, runner), QStringLiteral("from the element"));
    EXPECT_TRUE(automation.scripts[1].contains(u"do JavaScript"));
    EXPECT_EQ(getWebPageBody(QStringLiteral("com.apple.Safari"), nullptr, runner), QString());
}

} // namespace
} // namespace corvane
