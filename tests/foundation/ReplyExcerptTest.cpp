#include "foundation/ReplyExcerpt.h"

#include <gtest/gtest.h>

namespace corvane::reply_excerpt_test {

TEST(ReplyExcerpt, ShortRepliesStayWholeWithTheirBlanksFolded)
{
    struct Case
    {
        const char* name;
        QByteArray body;
        QString excerpt;
    };
    const Case cases[] = {
        { "plain", "Service busy", QStringLiteral("Service busy") },
        { "blanks and line breaks fold", "  <html>\n\n  <b>busy</b>\r\n</html>\t",
            QStringLiteral("<html> <b>busy</b> </html>") },
        { "empty", "", QString() },
        { "accents kept", "d\xc3\xa9j\xc3\xa0 vu", QStringLiteral(u"déjà vu") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(replyExcerpt(c.body), c.excerpt);
        EXPECT_EQ(replyExcerpt(QString::fromUtf8(c.body)), c.excerpt);
    }
}

TEST(ReplyExcerpt, AHugeReplyKeepsItsHeadAndSaysHowLargeItWas)
{
    // Fifty megabytes of a body no reader understood: the excerpt is a line, not the body.
    QByteArray body = QByteArray("not json: ") + QByteArray(50 * 1024 * 1024, 'x');
    const QString excerpt = replyExcerpt(body);
    EXPECT_TRUE(excerpt.startsWith(QStringLiteral("not json: xxx")));
    EXPECT_TRUE(excerpt.endsWith(QStringLiteral("… (%1 bytes in all)").arg(body.size()))) << excerpt.toStdString();
    EXPECT_LE(excerpt.size(), replyExcerptCharacters + 40);

    const QString text = QString(10000, u'y');
    const QString fromText = replyExcerpt(text);
    EXPECT_EQ(fromText, QString(replyExcerptCharacters, u'y') + QStringLiteral("… (10000 characters in all)"));
}

TEST(ReplyExcerpt, ACutThroughACharacterLeavesNoBrokenOne)
{
    // A reply of blanks whose decoded head ends inside a two-byte character: what is kept reads
    // as text, with no replacement character where the cut fell.
    QByteArray body = QByteArray(2399, ' ');
    for (int i = 0; i < 100; ++i) {
        body += "\xc3\xa9";
    }
    const QString excerpt = replyExcerpt(body);
    EXPECT_FALSE(excerpt.contains(QChar::ReplacementCharacter)) << excerpt.toStdString();
    EXPECT_TRUE(excerpt.endsWith(QStringLiteral("(2599 bytes in all)")));
}

} // namespace corvane::reply_excerpt_test
