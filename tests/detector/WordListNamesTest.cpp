#include "detector/Lexicon.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>

using namespace corvane;

namespace {

QString readText(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return QString::fromUtf8(file.readAll());
}

/// The list names a file of the detector's code asks for: by name of `wordList`, of a list file's `wordSet` or
/// `section`, and the grammar words each language's profile asks under its code ("de.titles").
QSet<QString> namesAskedIn(const QString& withComments)
{
    QSet<QString> names;
    // A name in a comment line, such as a rule's former list, asks for nothing.
    static const QRegularExpression commentLine(
        QStringLiteral(R"re(^[ \t]*//.*$)re"), QRegularExpression::MultilineOption);
    QString code = withComments;
    code.remove(commentLine);
    static const QRegularExpression asked(QStringLiteral(R"re(\b(?:wordList|wordSet|section)\(\s*u"([^"]+)")re"));
    for (auto match = asked.globalMatch(code); match.hasNext();) {
        names.insert(match.next().captured(1));
    }
    // The profile joins each language's code to the name of the field it fills.
    static const QRegularExpression codes(QStringLiteral(R"re(codes\s*=\s*\{([^}]*)\})re"));
    static const QRegularExpression quoted(QStringLiteral(R"re(u"([^"]+)")re"));
    static const QRegularExpression fields(QStringLiteral(R"re(\blist\(\s*u"([^"]+)"\))re"));
    if (const QRegularExpressionMatch listed = codes.match(code); listed.hasMatch()) {
        for (auto language = quoted.globalMatch(listed.captured(1)); language.hasNext();) {
            const QString prefix = language.next().captured(1);
            for (auto field = fields.globalMatch(code); field.hasNext();) {
                names.insert(prefix + u'.' + field.next().captured(1));
            }
        }
    }
    return names;
}

QSet<QString> namesAskedInFolder(const QString& folder)
{
    QSet<QString> names;
    QDirIterator files(folder, { u"*.cpp"_qs, u"*.h"_qs }, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        names.unite(namesAskedIn(readText(files.next())));
    }
    return names;
}

/// The names in order, on one line, for a failure to read.
std::string sorted(const QSet<QString>& names)
{
    QStringList list(names.begin(), names.end());
    std::sort(list.begin(), list.end());
    return list.join(u", "_qs).toStdString();
}

} // namespace

// A list renamed in its file or in the rule that reads it, on one side only, leaves the rule reading nothing, and a
// rule no development sentence reaches would not show it; a list no code asks for is data kept for nothing.
TEST(DetectorWordListNames, TheListsTheCodeAsksForAreTheListsShipped)
{
    const QSet<QString> asked = namesAskedInFolder(QStringLiteral(CORVANE_SOURCE_DIR "/detector"));
    const QStringList shippedNames = detector::wordListNames();
    const QSet<QString> shipped(shippedNames.begin(), shippedNames.end());
    ASSERT_GE(asked.size(), 700);
    EXPECT_TRUE(asked.contains(u"firms.nameJoiners"_qs));
    EXPECT_TRUE(asked.contains(u"addresses.postcodeOpenings"_qs));
    EXPECT_TRUE(asked.contains(u"es.placeCues"_qs));

    EXPECT_EQ(sorted(asked - shipped), "") << "asked by the code, shipped in no list file";
    EXPECT_EQ(sorted(shipped - asked), "") << "shipped, asked by no code";
}

// The comparison stands on the reading of the code: each way of asking gives its names, and neither a comment line
// nor a call that only looks alike gives one.
TEST(DetectorWordListNames, ReadsEveryWayTheCodeAsksForAList)
{
    const struct
    {
        const char* code;
        const char* names;
    } cases[] = {
        { R"(static const WordSet set = wordList(u"reading.agencyKinds");)", "reading.agencyKinds" },
        { "WordSet(wordList(\n    u\"places.parishes\")).unite(wordList(u\"places.parishOf\"))",
            "places.parishOf, places.parishes" },
        { R"(: m_nameJoiners(lists.wordSet(u"firms.nameJoiners"_qs)), m_labels(lists.section(u"firms.fieldLabels"_qs)))",
            "firms.fieldLabels, firms.nameJoiners" },
        { R"(const std::array<const char16_t*, 2> codes = { u"en", u"de" };
             p = { list(u"greetings"), list(u"titles") };)",
            "de.greetings, de.titles, en.greetings, en.titles" },
        { "const QString first = name.section(u' ', 0, 0); myWordList(u\"not.asked\");\n"
          "    // was wordList(u\"places.oldName\") before the lists were keyed by what they hold\n"
          "/// `wordList(u\"reading.inADocComment\")`",
            "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sorted(namesAskedIn(QString::fromUtf8(c.code))), c.names) << c.code;
    }
}
