#include "app/CapturedNotes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace corvane;
using namespace corvane::capturedNotes;

namespace {

QString read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

CapturedText capture(QString brain, QString title)
{
    return { std::move(brain), QStringLiteral("The captured words 42"), QStringLiteral("org.mozilla.firefox"),
        QStringLiteral("https://example.org/plan"), std::move(title),
        QDateTime(QDate(2026, 3, 7), QTime(14, 5, 31), Qt::UTC) };
}

} // namespace

TEST(CapturedNotes, TitlesAreCutThenSanitised)
{
    EXPECT_EQ(sanitisedTitle(QStringLiteral("Re: Plan (v2)")), QStringLiteral("Re__Plan__v2_"));
    EXPECT_EQ(sanitisedTitle(QString()), QString());
    EXPECT_EQ(sanitisedTitle(QString(40, u'a') + QStringLiteral("/..")), QString(35, u'a'));
    EXPECT_EQ(sanitisedTitle(QStringLiteral("Café 😀")), QStringLiteral("Café__"));
}

TEST(CapturedNotes, TheNoteIsFiledByBrainMonthAndApplication)
{
    QTemporaryDir brains;
    const Result<QString> path
        = saveNote(brains.path(), capture(QStringLiteral("Research"), QStringLiteral("Re: Plan (v2)")));
    ASSERT_TRUE(path) << path.error().describe().toStdString();
    EXPECT_EQ(path.value(),
        QDir(brains.path())
            .filePath(QStringLiteral("notes/Research/2026_03/org_mozilla_firefox/Re__Plan__v2_-07 at 14_05.md")));
    const QString content = read(path.value());
    EXPECT_TRUE(content.startsWith(QStringLiteral("[Source](https://example.org/plan)")));
    EXPECT_TRUE(content.endsWith(QStringLiteral("The captured words 42")));
}

TEST(CapturedNotes, TheSameTitleInOneMinuteKeepsBothNotes)
{
    QTemporaryDir brains;
    CapturedText first = capture(QStringLiteral("Research"), QStringLiteral("Inbox"));
    CapturedText second = first;
    second.text = QStringLiteral("second capture");
    const Result<QString> a = saveNote(brains.path(), first);
    const Result<QString> b = saveNote(brains.path(), second);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.value(), b.value());
    EXPECT_TRUE(read(a.value()).endsWith(QStringLiteral("The captured words 42")));
    EXPECT_TRUE(read(b.value()).endsWith(QStringLiteral("second capture")));
}

TEST(CapturedNotes, NamesNeverLeadOutsideTheNotesFolder)
{
    QTemporaryDir brains;
    const QString notes = QDir(brains.path()).filePath(QStringLiteral("notes"));
    struct Case
    {
        QString brain;
        QString app;
        QString title;
    };
    const Case cases[] = {
        { QStringLiteral(".."), QStringLiteral("com.example"), QStringLiteral("t") },
        { QStringLiteral("../../escape"), QStringLiteral("com.example"), QStringLiteral("t") },
        { QStringLiteral("Research"), QStringLiteral("../.."), QStringLiteral("t") },
        { QStringLiteral("Research"), QStringLiteral("/etc"), QStringLiteral("../../../x") },
    };
    for (const Case& c : cases) {
        CapturedText captured = capture(c.brain, c.title);
        captured.appId = c.app;
        const Result<QString> path = saveNote(brains.path(), captured);
        ASSERT_TRUE(path) << c.brain.toStdString();
        EXPECT_TRUE(QDir::cleanPath(path.value()).startsWith(notes + u'/')) << path.value().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(brains.path()).filePath(QStringLiteral("escape"))));
}
