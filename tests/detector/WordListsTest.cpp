#include "detector/GazetteerLanguageTagger.h"
#include "detector/Lexicon.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

/// The sentences of the development sets the rules were tuned on, their marks taken out, with their language.
QList<QPair<QString, QString>> developmentSentences()
{
    QList<QPair<QString, QString>> sentences;
    static const QRegularExpression mark(QStringLiteral(R"(\[\[\w+\|([^\]]+)\]\])"));
    const QDir folder(QStringLiteral(CORVANE_TEST_DATA_DIR "/redaction"));
    for (const QString& name : folder.entryList({ u"dev.txt"_qs, u"office-dev*.txt"_qs }, QDir::Files)) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(name);
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            if (!line.startsWith(u'#') && line.indexOf(u'\t') == 2) {
                sentences.append({ line.left(2), line.mid(3).replace(mark, u"\\1"_qs) });
            }
        }
    }
    return sentences;
}

} // namespace

// The rules name their word lists in the shipped files: a list renamed on one side only would leave a rule reading
// nothing, which no figure would show at once.
TEST(DetectorWordLists, EveryListTheRulesAskForIsShipped)
{
    const QList<QPair<QString, QString>> sentences = developmentSentences();
    ASSERT_GE(sentences.size(), 1000);
    const GazetteerLanguageTagger tagger;
    for (const auto& [language, text] : sentences) {
        tagger.nameTokens(text, language);
        // Without a language the tagger reads the text's own words first.
        tagger.nameTokens(text, QString());
    }
    const QStringList missing = detector::missingWordLists();
    EXPECT_TRUE(missing.isEmpty()) << qPrintable(missing.join(u", "_qs));
}

TEST(DetectorWordLists, EachListIsNamedOnce)
{
    const QStringList names = detector::wordListNames();
    ASSERT_GE(names.size(), 700);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
    // The grammar words of every language the tagger reads.
    for (const QString& code : { u"en"_qs, u"de"_qs, u"fr"_qs, u"es"_qs }) {
        EXPECT_TRUE(names.contains(code + u".titles"_qs)) << qPrintable(code);
        EXPECT_TRUE(names.contains(code + u".greetings"_qs)) << qPrintable(code);
    }
    EXPECT_TRUE(detector::wordList(u"de.titles").contains(QStringView(u"frau")));
}
