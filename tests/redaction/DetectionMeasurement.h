#pragma once

#include "detector/GazetteerLanguageTagger.h"
#include "platform/Cld2LanguageIdentifier.h"
#include "platform/PatternDataDetector.h"
#include "redaction/PIIDetector.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <cstdio>
#include <map>

// The measurement of marked sets: sentences whose names and data are marked, read from the test data, run through
// the Linux tagger, language identification and data detector together, and scored per kind and language.
namespace redaction_linux_detection_quality_test {

using namespace corvane;

struct GoldSpan
{
    QString kind;
    QString text;
    qsizetype start = 0;
    qsizetype end = 0;
};

struct Sentence
{
    QString language;
    QString text;
    QList<GoldSpan> gold;
    /// Text that looks personal and is not: order and invoice numbers, versions, failed checksums…
    QList<GoldSpan> lookalikes;
};

inline QList<Sentence> readCorpus(const QString& name)
{
    QFile file(QStringLiteral(CORVANE_TEST_DATA_DIR "/redaction/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(name);
    QList<Sentence> sentences;
    static const QRegularExpression mark(QStringLiteral(R"(\[\[(\w+)\|([^\]]+)\]\])"));
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'#')) {
            continue;
        }
        const qsizetype tab = line.indexOf(u'\t');
        EXPECT_EQ(tab, 2) << "no language code: " << qPrintable(line);
        Sentence s;
        s.language = line.left(tab);
        const QString marked = line.mid(tab + 1);
        qsizetype from = 0;
        for (auto it = mark.globalMatch(marked); it.hasNext();) {
            const auto m = it.next();
            s.text += marked.mid(from, m.capturedStart() - from);
            const GoldSpan span { m.captured(1), m.captured(2), s.text.size(), s.text.size() + m.capturedLength(2) };
            s.text += span.text;
            (span.kind == u"lookalike"_qs ? s.lookalikes : s.gold).append(span);
            from = m.capturedEnd();
        }
        s.text += marked.mid(from);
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
    /// Recall weighs four times as much as precision: a missed value leaves the machine.
    double f2() const
    {
        const double p = precision();
        const double r = recall();
        return p + r > 0 ? 5 * p * r / (4 * p + r) : 0.0;
    }
    Score& operator+=(const Score& other)
    {
        gold += other.gold;
        found += other.found;
        correct += other.correct;
        return *this;
    }
};

/// How much of a missed span still left the text: redaction replaces the characters of every detected span,
/// so a span another kind's detection covers is redacted even though it is counted as missed.
struct Misses
{
    int covered = 0;
    int partly = 0;
    int untouched = 0;
};

struct Measurement
{
    /// By kind, then by language.
    std::map<QString, std::map<QString, Score>> scores;
    std::map<QString, std::map<QString, Misses>> misses;
    int lookalikes = 0;
    int lookalikesFlagged = 0;
    /// Flagged only as amounts of money: the aim for look-alikes leaves money amounts aside.
    int lookalikesFlaggedAsMoney = 0;

    Score kind(const QString& kind) const
    {
        Score total;
        if (auto it = scores.find(kind); it != scores.end()) {
            for (const auto& [language, score] : it->second) {
                total += score;
            }
        }
        return total;
    }
    Score kindIn(const QString& kind, const QString& language) const
    {
        const auto it = scores.find(kind);
        if (it == scores.end()) {
            return {};
        }
        const auto found = it->second.find(language);
        return found == it->second.end() ? Score {} : found->second;
    }
    Score overall() const
    {
        Score total;
        for (const auto& [kind, byLanguage] : scores) {
            for (const auto& [language, score] : byLanguage) {
                total += score;
            }
        }
        return total;
    }
    double lookalikeRate() const { return lookalikes ? double(lookalikesFlagged) / lookalikes : 0.0; }
    double lookalikeRateBesideMoney() const
    {
        return lookalikes ? double(lookalikesFlagged - lookalikesFlaggedAsMoney) / lookalikes : 0.0;
    }
};

/// The kind a detection is scored as. The office sets' writers file an NHS number as a medical record number,
/// where the detector gives it a kind and a placeholder of its own: it counts as the kind they mark.
inline QString scoredKind(PIIEntityType type)
{
    return type == PIIEntityType::nhsNumber ? rawValue(PIIEntityType::medicalRecordNumber) : rawValue(type);
}

inline Measurement measure(const QList<Sentence>& corpus, bool listMistakes = false)
{
    PIIDetector detector(std::make_shared<GazetteerLanguageTagger>(), std::make_shared<Cld2LanguageIdentifier>(),
        std::make_shared<PatternDataDetector>());
    Measurement m;
    for (const Sentence& s : corpus) {
        const auto found = detector.detectAll(s.text);
        for (const GoldSpan& g : s.gold) {
            m.scores[g.kind][s.language].gold += 1;
        }
        QList<GoldSpan> unmatched = s.gold;
        for (const DetectedPIIEntity& e : found) {
            const QString kind = scoredKind(e.type);
            Score& score = m.scores[kind][s.language];
            score.found += 1;
            auto hit = std::find_if(unmatched.begin(), unmatched.end(),
                [&](const GoldSpan& g) { return g.kind == kind && g.text == e.text; });
            if (hit != unmatched.end()) {
                score.correct += 1;
                unmatched.erase(hit);
            } else if (listMistakes) {
                std::printf("  extra %s «%s» in: %s\n", qPrintable(kind), qPrintable(e.text), qPrintable(s.text));
            }
        }
        for (const GoldSpan& g : unmatched) {
            qsizetype inside = 0;
            for (qsizetype at = g.start; at < g.end; ++at) {
                inside += std::any_of(found.begin(), found.end(),
                    [at](const DetectedPIIEntity& e) { return e.start <= at && at < e.end; });
            }
            Misses& miss = m.misses[g.kind][s.language];
            (inside == g.end - g.start ? miss.covered : inside > 0 ? miss.partly : miss.untouched) += 1;
            if (listMistakes) {
                std::printf("  missed %s «%s» in: %s\n", qPrintable(g.kind), qPrintable(g.text), qPrintable(s.text));
            }
        }
        for (const GoldSpan& l : s.lookalikes) {
            m.lookalikes += 1;
            const auto overlaps = [&l](const DetectedPIIEntity& e) {
                return e.start < l.end && l.start < e.end;
            };
            const bool flagged = std::any_of(found.begin(), found.end(), overlaps);
            m.lookalikesFlagged += flagged ? 1 : 0;
            const bool onlyAsMoney = flagged
                && std::all_of(found.begin(), found.end(),
                    [&](const DetectedPIIEntity& e) { return !overlaps(e) || e.type == PIIEntityType::currency; });
            m.lookalikesFlaggedAsMoney += onlyAsMoney ? 1 : 0;
            if (flagged && listMistakes) {
                const auto e = std::find_if(found.begin(), found.end(), overlaps);
                std::printf("  look-alike «%s» flagged as %s «%s» in: %s\n", qPrintable(l.text),
                    qPrintable(rawValue(e->type)), qPrintable(e->text), qPrintable(s.text));
            }
        }
    }
    return m;
}

inline const QStringList languages = { u"en"_qs, u"de"_qs, u"fr"_qs, u"es"_qs };

inline void print(const char* title, const Measurement& m)
{
    std::printf(
        "\n%s\n%-20s %-4s %5s %5s %7s %7s %7s\n", title, "kind", "lang", "gold", "found", "recall", "prec", "F2");
    for (const auto& [kind, byLanguage] : m.scores) {
        for (const QString& language : languages) {
            const Score s = m.kindIn(kind, language);
            if (s.gold || s.found) {
                std::printf("%-20s %-4s %5d %5d %6.1f%% %6.1f%% %7.3f\n", qPrintable(kind), qPrintable(language),
                    s.gold, s.found, 100 * s.recall(), 100 * s.precision(), s.f2());
            }
        }
        const Score s = m.kind(kind);
        std::printf("%-20s %-4s %5d %5d %6.1f%% %6.1f%% %7.3f\n", qPrintable(kind), "all", s.gold, s.found,
            100 * s.recall(), 100 * s.precision(), s.f2());
    }
    for (const auto& [kind, byLanguage] : m.misses) {
        for (const auto& [language, miss] : byLanguage) {
            std::printf("missed %-13s %-4s inside another span %d, partly redacted %d, left whole %d\n",
                qPrintable(kind), qPrintable(language), miss.covered, miss.partly, miss.untouched);
        }
    }
    const Score all = m.overall();
    std::printf("overall: recall %.1f%%, precision %.1f%%, F2 %.3f; look-alikes flagged %d of %d (%.1f%%), "
                "%d of them only as money amounts (%.1f%% beside money)\n",
        100 * all.recall(), 100 * all.precision(), all.f2(), m.lookalikesFlagged, m.lookalikes, 100 * m.lookalikeRate(),
        m.lookalikesFlaggedAsMoney, 100 * m.lookalikeRateBesideMoney());
}

/// Measures a held-out file and prints the one line its figures are read by. Its mistakes are never listed,
/// so that nobody tunes on it.
inline void measureHeldOut(const QString& name, qsizetype atLeast, const char* title, const char* label, Measurement& m)
{
    const QList<Sentence> held = readCorpus(name);
    ASSERT_GE(held.size(), atLeast);
    m = measure(held);
    print(title, m);
    std::printf("%s: F2 %.3f, look-alikes flagged %.1f%%, beside money amounts %.1f%%\n", label, m.overall().f2(),
        100 * m.lookalikeRate(), 100 * m.lookalikeRateBesideMoney());
}

} // namespace redaction_linux_detection_quality_test
