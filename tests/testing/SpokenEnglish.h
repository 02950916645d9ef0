#pragma once

#include "foundation/CancelToken.h"
#include "platform/AudioDecoder.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace corvane::test {

/// Words of a transcript: lower case, letters and apostrophes only.
inline QStringList wordsOf(const QString& text)
{
    QString cleaned;
    for (const QChar c : text.toLower()) {
        cleaned += c.isLetter() || c == u'\'' ? c : u' ';
    }
    return cleaned.split(u' ', Qt::SkipEmptyParts);
}

/// Substitutions, deletions and insertions that turn `heard` into `said`, over the words said.
inline double wordErrorRate(const QStringList& said, const QStringList& heard)
{
    std::vector<qsizetype> row(size_t(heard.size()) + 1);
    for (qsizetype j = 0; j <= heard.size(); ++j) {
        row[size_t(j)] = j;
    }
    for (qsizetype i = 1; i <= said.size(); ++i) {
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= heard.size(); ++j) {
            const qsizetype above = row[size_t(j)];
            row[size_t(j)]
                = std::min({ above + 1, row[size_t(j - 1)] + 1, diagonal + (said[i - 1] == heard[j - 1] ? 0 : 1) });
            diagonal = above;
        }
    }
    return double(row.back()) / double(std::max<qsizetype>(1, said.size()));
}

/// English speech as a speech synthesiser says it, written to `wave` and decoded as any recording
/// is. The package script installs the synthesiser, so its absence fails the test.
inline std::vector<float> spokenEnglish(const QString& text, const QString& wave)
{
    QProcess speaker;
    speaker.start(QStringLiteral("espeak-ng"),
        { QStringLiteral("-v"), QStringLiteral("en-us"), QStringLiteral("-s"), QStringLiteral("140"),
            QStringLiteral("-w"), wave, text });
    EXPECT_TRUE(speaker.waitForFinished(30000)) << "espeak-ng is installed by the package script";
    EXPECT_EQ(speaker.exitCode(), 0);
    FfmpegAudioDecoder decoder;
    Result<std::vector<float>> samples = decoder.decodeMono16k(wave, CancelToken());
    EXPECT_TRUE(samples.ok()) << (samples.ok() ? std::string() : samples.error().message().toStdString());
    return samples.ok() ? *samples : std::vector<float>();
}

} // namespace corvane::test
