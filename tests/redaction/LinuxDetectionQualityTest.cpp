#include "platform/DataDetectorPatterns.h"
#include "platform/LanguageIdCld2.h"
#include "platform/LanguageTaggerGazetteer.h"
#include "redaction/PIIDetector.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <cstdio>
#include <map>

using namespace corvane;

namespace {

struct GoldSpan
{
    QString kind;
    QString text;
};

struct Sentence
{
    QString text;
    QList<GoldSpan> gold;
};

QList<Sentence> readCorpus()
{
    QFile file(QStringLiteral(CORVANE_TEST_DATA_DIR "/redaction/corpus.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QList<Sentence> sentences;
    static const QRegularExpression mark(QStringLiteral(R"(\[\[(\w+)\|([^\]]+)\]\])"));
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'#')) {
            continue;
        }
        Sentence s;
        qsizetype from = 0;
        for (auto it = mark.globalMatch(line); it.hasNext();) {
            const auto m = it.next();
            s.text += line.mid(from, m.capturedStart() - from) + m.captured(2);
            s.gold.append({ m.captured(1), m.captured(2) });
            from = m.capturedEnd();
        }
        s.text += line.mid(from);
        sentences.append(s);
    }
    return sentences;
}

struct Score
{
    int gold = 0;
    int found = 0;
    int correct = 0;
    double recall() const { return gold ? double(correct) / gold : 1.0; }
    double precision() const { return found ? double(correct) / found : 1.0; }
};

} // namespace

// Measures the Linux tagger, language identification and data detector together on a fixture corpus
// of English, German, French and Spanish sentences; the floors sit a little under the measured
// figures so a regression in the gazetteers or patterns shows.
TEST(LinuxDetectionQuality, RecallAndPrecisionPerKindOnTheFixtureCorpus)
{
    const QList<Sentence> corpus = readCorpus();
    ASSERT_GE(corpus.size(), 200);
    PIIDetector detector(std::make_shared<GazetteerLanguageTagger>(), std::make_shared<Cld2LanguageIdentifier>(),
        std::make_shared<PatternDataDetector>());
    const QStringList kinds
        = { u"person"_qs, u"organization"_qs, u"place"_qs, u"email"_qs, u"phone"_qs, u"creditCard"_qs, u"iban"_qs };
    std::map<QString, Score> scores;
    for (const Sentence& s : corpus) {
        const auto found = detector.detectAll(s.text);
        for (const GoldSpan& g : s.gold) {
            scores[g.kind].gold += 1;
        }
        QList<GoldSpan> unmatched = s.gold;
        for (const DetectedPIIEntity& e : found) {
            const QString kind = rawValue(e.type);
            if (!kinds.contains(kind)) {
                continue;
            }
            scores[kind].found += 1;
            auto hit = std::find_if(unmatched.begin(), unmatched.end(),
                [&](const GoldSpan& g) { return g.kind == kind && g.text == e.text; });
            if (hit != unmatched.end()) {
                scores[kind].correct += 1;
                unmatched.erase(hit);
            }
        }
    }
    std::printf("%-14s %6s %6s %9s %9s\n", "kind", "gold", "found", "recall", "precision");
    for (const QString& kind : kinds) {
        const Score& s = scores[kind];
        std::printf("%-14s %6d %6d %8.1f%% %8.1f%%\n", qPrintable(kind), s.gold, s.found, 100 * s.recall(),
            100 * s.precision());
    }
    EXPECT_EQ(scores[u"email"_qs].recall(), 1.0);
    EXPECT_EQ(scores[u"creditCard"_qs].recall(), 1.0);
    EXPECT_EQ(scores[u"iban"_qs].recall(), 1.0);
    EXPECT_GE(scores[u"person"_qs].recall(), 0.65);
    EXPECT_GE(scores[u"person"_qs].precision(), 0.8);
    EXPECT_GE(scores[u"organization"_qs].recall(), 0.55);
    EXPECT_GE(scores[u"place"_qs].recall(), 0.75);
    EXPECT_GE(scores[u"phone"_qs].precision(), 0.9);
}
