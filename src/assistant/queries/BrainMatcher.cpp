/*
 * Ranks brains by the words they share with a set of file names and decides whether the best one
 * stands out. File names and brain texts both go through tokens, so case, stop words and plurals
 * are treated alike on either side. match then scores each candidate, sorts by score and sets the
 * confidence flag from the top two.
 */
#include "assistant/queries/BrainMatcher.h"

#include "foundation/Graphemes.h"

#include <QSet>

#include <algorithm>

namespace corvane::BrainMatcher {

namespace brainmatcher_detail {

const QSet<QString>& stopWords()
{
    // Words are looked up before the plural "s" is cut, which is why "files" and "documents" stand
    // beside their singulars.
    static const QSet<QString> words {
        QStringLiteral("the"),
        QStringLiteral("and"),
        QStringLiteral("for"),
        QStringLiteral("with"),
        QStringLiteral("from"),
        QStringLiteral("file"),
        QStringLiteral("files"),
        QStringLiteral("copy"),
        QStringLiteral("final"),
        QStringLiteral("draft"),
        QStringLiteral("new"),
        QStringLiteral("untitled"),
        QStringLiteral("document"),
        QStringLiteral("documents"),
        QStringLiteral("pdf"),
        QStringLiteral("docx"),
        QStringLiteral("txt"),
        QStringLiteral("png"),
        QStringLiteral("jpg"),
        QStringLiteral("jpeg"),
    };
    return words;
}

bool isWordCharacter(char32_t c)
{
    // Combining marks belong to the word; otherwise an accent stored as its own code point would
    // cut the word in two.
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return QChar::isLetterOrNumber(c);
    }
}

QSet<QString> tokenSet(const QString& text, const QSet<QString>& within)
{
    QSet<QString> found;
    for (const QString& token : tokens(text)) {
        if (within.contains(token)) {
            found.insert(token);
        }
    }
    return found;
}

} // namespace brainmatcher_detail

QStringList tokens(const QString& text)
{
    using namespace brainmatcher_detail;
    const QString lower = text.toLower();
    QStringList pieces;
    QString current;
    const auto flush = [&] {
        if (!current.isEmpty()) {
            pieces.append(current);
            current.clear();
        }
    };
    // Walking code points instead of QChars keeps letters outside the basic plane from being split
    // into surrogate halves.
    const QList<uint> codePoints = lower.toUcs4();
    for (const uint point : codePoints) {
        const char32_t c = char32_t(point);
        if (isWordCharacter(c)) {
            current.append(QString::fromUcs4(&c, 1));
        } else {
            flush();
        }
    }
    flush();

    QStringList kept;
    for (QString& piece : pieces) {
        const qsizetype length = graphemeCount(piece);
        if (length < 2 || stopWords().contains(piece)) {
            continue;
        }
        // A rough plural rule: "reports" becomes "report" and "class" becomes "clas". It need not
        // give real words, since both sides are cut the same way. Shorter words such as "gas" keep
        // their "s".
        if (length >= 4 && piece.endsWith(QLatin1Char('s'))) {
            piece.chop(1);
        }
        kept.append(piece);
    }
    return kept;
}

Result match(const QStringList& fileNames, const QList<BrainCandidate>& candidates)
{
    using namespace brainmatcher_detail;
    QSet<QString> fileWords;
    for (const QString& name : fileNames) {
        for (const QString& token : tokens(name)) {
            fileWords.insert(token);
        }
    }
    Result result;
    // With no usable words or no brains, the ranking stays empty.
    if (fileWords.isEmpty() || candidates.isEmpty()) {
        return result;
    }
    for (const BrainCandidate& candidate : candidates) {
        const QSet<QString> inName = tokenSet(candidate.name, fileWords);
        const QSet<QString> inDescription = tokenSet(candidate.description.value_or(QString()), fileWords);
        const QSet<QString> inFiles = tokenSet(candidate.existingFileNames.join(QLatin1Char(' ')), fileWords);
        const QSet<QString> named = inName + inDescription;
        // A word in both name and description counts once for 3 points; words from existing files
        // add 1 each, up to 4, so a brain with many files cannot win by bulk. For
        // "tax-invoice-2023.pdf", a brain named "Tax" that holds "invoice 2023.pdf" scores 3 + 2 =
        // 5.
        const double score = 3.0 * double(named.size()) + double(std::min<qsizetype>(4, inFiles.size()));
        if (score <= 0) {
            continue;
        }
        result.ranked.append(Score { candidate.name, score, int((named + inFiles).size()), int(inName.size()) });
    }
    // Brains with equal scores keep the order in which the caller listed them.
    std::stable_sort(
        result.ranked.begin(), result.ranked.end(), [](const Score& a, const Score& b) { return a.score > b.score; });
    if (!result.ranked.isEmpty()) {
        const Score& top = result.ranked.first();
        const double second = result.ranked.size() > 1 ? result.ranked.at(1).score : 0.0;
        // A brain ranked alone is measured against 0. One shared word found only in a description
        // or in file names is not enough, however the scores compare; it takes a hit in the name
        // or two different words.
        result.isConfident = top.score >= confidenceFloor && top.score - second >= confidenceMargin
            && (top.nameHitCount > 0 || top.hitCount >= 2);
    }
    return result;
}

} // namespace corvane::BrainMatcher
