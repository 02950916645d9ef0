#include "overlay/OverlayStrategies.h"

#include "platform/LanguageIdDouble.h"

#include <gtest/gtest.h>

namespace corvane::overlay {
namespace {

using A = OverlayActionType;

QString ofLength(int characters)
{
    return QString(characters, u'x');
}

TEST(OverlayStrategies, ActionsByApplicationKindAndLength)
{
    const LanguageIdDouble english(QStringLiteral("en"));
    const QString page = QStringLiteral("https://example.org/article");
    const struct
    {
        const char* name;
        const char* appId;
        QString url;
        int length;
        FieldFacts facts;
        QList<A> actions;
    } cases[] = {
        { "page of 250", "firefox", page, 250, {}, { A::chat } },
        { "page of 251", "firefox", page, 251, {}, { A::summary, A::elif, A::addToBrain, A::qa, A::chat } },
        { "empty page", "firefox", page, 0, {}, {} },
        { "page without an address", "firefox", QString(), 400, {}, {} },
        { "notes of 10", "org.gnome.Notes", QString(), 10, {}, { A::addToBrain } },
        { "notes of 11", "org.gnome.Notes", QString(), 11, {}, { A::continueWriting, A::addToBrain } },
        { "empty notes", "org.gnome.Notes", QString(), 0, {}, {} },
        { "mail, editable", "thunderbird", QString(), 3, { true, false },
            { A::replyEmail, A::continueWriting, A::expandEmail } },
        { "mail of 25", "thunderbird", QString(), 25, {}, { A::replyEmail, A::chat } },
        { "mail of 26", "thunderbird", QString(), 26, {}, { A::replyEmail, A::addToBrain, A::chat } },
        { "mail of 250", "evolution", QString(), 250, {}, { A::replyEmail, A::addToBrain, A::chat } },
        { "mail of 251", "evolution", QString(), 251, {}, { A::replyEmail, A::summary, A::addToBrain, A::chat } },
        { "mail with a compose window", "thunderbird", QString(), 30, { false, true },
            { A::replyEmail, A::continueWriting, A::expandEmail, A::addToBrain, A::chat } },
        { "empty mail", "thunderbird", QString(), 0, {}, { A::replyEmail } },
        { "any other application", "org.gnome.Terminal", page, 400, {}, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto actions
            = getOverlayStrategy(QString::fromUtf8(c.appId), c.url, ofLength(c.length), c.facts, english);
        ASSERT_TRUE(actions.has_value());
        EXPECT_EQ(*actions, c.actions);
    }
}

TEST(OverlayStrategies, LengthsCountCharactersAsSeenAndTranslateFollowsTheLanguage)
{
    // 251 "é" written as e + accent are 502 UTF-16 units but 251 characters.
    QString accented;
    for (int i = 0; i < 250; ++i) {
        accented += QStringLiteral("e\u0301");
    }
    const LanguageIdDouble unknown;
    const QString page = QStringLiteral("https://example.org/a");
    EXPECT_EQ(*getOverlayStrategy(QStringLiteral("firefox"), page, accented, {}, unknown), QList<A> { A::chat })
        << "250 characters, and a language no one can tell counts as understood";
    const LanguageIdDouble german(QStringLiteral("de"));
    EXPECT_EQ(*getOverlayStrategy(QStringLiteral("firefox"), page, QStringLiteral("Guten Tag"), {}, german),
        QList<A>({ A::chat, A::translate }));
}

TEST(OverlayStrategies, SensitivePagesAndShortWebMailAddressesGetNothing)
{
    const LanguageIdDouble english(QStringLiteral("en"));
    const QString text = ofLength(300);
    for (const char* url : { "https://example.org/PAYMENT/confirm", "https://example.org/bankruptcy-news",
             "https://example.org/connexion", "file:///home/me/page.html", "https://example.org/ログイン" }) {
        SCOPED_TRACE(url);
        EXPECT_TRUE(
            getOverlayStrategy(QStringLiteral("firefox"), QString::fromUtf8(url), text, {}, english)->isEmpty());
    }
    const QString inbox = QStringLiteral("https://mail.google.com/mail/u/0/#inbox/");
    const QString shortAddress = inbox + QString(65 - inbox.size(), u'a');
    const QString longAddress = inbox + QString(66 - inbox.size(), u'a');
    EXPECT_FALSE(getOverlayStrategy(QStringLiteral("firefox"), shortAddress, text, {}, english).has_value());
    EXPECT_EQ(getOverlayStrategy(QStringLiteral("firefox"), longAddress, text, {}, english)->first(), A::replyEmail);
}

TEST(OverlayStrategies, TitlesRoundTripExactly)
{
    for (A action : { A::summary, A::qa, A::chat, A::translate, A::elif, A::addToBrain, A::continueWriting,
             A::replyEmail, A::expandEmail }) {
        EXPECT_EQ(overlayActionFromRawValue(rawValue(action)), action);
    }
    EXPECT_EQ(rawValue(A::qa), QStringLiteral("Ask a question"));
    EXPECT_FALSE(overlayActionFromRawValue(QStringLiteral("summarize")).has_value());
}

TEST(RemoveMailThread, KeepsTheNewestMessageOnlyBeforeAQuotedHeader)
{
    const struct
    {
        const char* name;
        const char* content;
        const char* kept;
    } cases[] = {
        { "header on the first line", "Thanks! On 3 Mar 2025, Ann <ann@example.org> wrote:\n> Hi", "Thanks!" },
        { "German header", "Danke. Am 12.03.2025 um 10:00 schrieb Ann:\n> Hallo", "Danke." },
        { "Polish marker of two words", "Dzięki W dniu 3 marca 2025 Ann napisał(a):\n> Cześć", "Dzięki" },
        { "marker on the second line", "Thanks!\nOn 3 Mar 2025, Ann wrote:\n> Hi",
            "Thanks!\nOn 3 Mar 2025, Ann wrote:\n> Hi" },
        { "a capital A inside a sentence", "Version A 2 is ready for review", "Version A 2 is ready for review" },
        { "a marker inside a word", "We met at SPA 3 times", "We met at SPA 3 times" },
        { "a marker without the writer's colon", "Meet me On 3 March please", "Meet me On 3 March please" },
        { "no marker", "Plain text", "Plain text" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(removeMailThread(QString::fromUtf8(c.content)), QString::fromUtf8(c.kept));
    }
}

} // namespace
} // namespace corvane::overlay
