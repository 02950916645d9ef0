/*
 * Turns question text into FTS5 match text by splitting, cleaning, quoting and joining terms.
 * replaceStopWords can reduce a question first; its output is plain words and dates that still
 * need quoting. quoteFTS5SpecialTokens feeds operatorTerms, while prefixTerms and contextTerms do
 * their own cleaning because they append a star to their terms. The functions that join terms add
 * the column filter last and escape nothing, so their input must already be quoted. Between calls
 * only the compiled patterns are kept.
 */
#include "index/fulltext/FtsQueryText.h"

#include "foundation/DebugLog.h"
#include "index/fulltext/StopWords.h"

#include <QRegularExpression>

namespace corvane::fts {

namespace ftsquery_detail {

// The characters FTS5's query syntax reserves; the double quote among them.
constexpr QStringView reservedCharacters = u"<>@:()\"*^+~";

const QRegularExpression& cjkPattern()
{
    // Compiled on the first call and reused afterwards. One matching character anywhere is enough
    // for replaceStopWords to return nothing.
    static const QRegularExpression pattern(QStringLiteral("[\\p{Han}\\p{Hiragana}\\p{Katakana}\\p{Hangul}]"));
    return pattern;
}

const QRegularExpression& datePattern()
{
    // Three digit groups are needed: "2024-03-15" and "3/4/21" match, "3/4" does not. With Unicode
    // properties on, the digit class also takes digits outside ASCII.
    static const QRegularExpression pattern(
        QStringLiteral("\\d{1,4}[-/]\\d{1,2}[-/]\\d{1,4}"), QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

const QRegularExpression& wholeDatePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\d{1,4}[-/]\\d{1,2}[-/]\\d{1,4}$"), QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

bool isPunctuation(QChar c)
{
    switch (c.category()) {
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
        return true;
    default:
        return false;
    }
}

QString trimPunctuation(QString word)
{
    qsizetype begin = 0;
    while (begin < word.size() && isPunctuation(word.at(begin))) {
        ++begin;
    }
    qsizetype end = word.size();
    while (end > begin && isPunctuation(word.at(end - 1))) {
        --end;
    }
    return word.mid(begin, end - begin);
}

// A final "'s" goes; any other apostrophe is removed.
QString dropApostrophes(QString piece)
{
    if (!piece.contains(u'\'')) {
        return piece;
    }
    // The ending must be the last two characters: "Anna's" becomes "Anna", while "don't" falls
    // through and becomes "dont".
    if (piece.endsWith(u"'s")) {
        piece.chop(2);
        return piece;
    }
    return piece.remove(u'\'');
}

QString quoteUnlessBare(const QString& term)
{
    return isBareWord(term) ? term : u'"' + term + u'"';
}

QStringList spacePieces(const QString& text)
{
    // Only the space splits. A tab or line break stays inside its piece, which then fails
    // isBareWord and ends up quoted.
    return text.split(u' ', Qt::SkipEmptyParts);
}

QString trimSpacesAndTabs(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text.at(begin) == u' ' || text.at(begin) == u'\t')) {
        ++begin;
    }
    while (end > begin && (text.at(end - 1) == u' ' || text.at(end - 1) == u'\t')) {
        --end;
    }
    return text.mid(begin, end - begin);
}

} // namespace ftsquery_detail

using namespace ftsquery_detail;

bool isBareWord(const QString& term)
{
    if (term.isEmpty()) {
        return false;
    }
    for (const QChar c : term) {
        const char16_t u = c.unicode();
        // The test runs on UTF-16 units, so both halves of a surrogate pair pass as non-ASCII.
        // 0x1A is the substitute character, which FTS5 also accepts in bare words. A dot, comma or
        // hyphen fails, so "3.5" gets quotes.
        const bool ok = u >= 0x80 || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
            || u == u'_' || u == 0x1A;
        if (!ok) {
            return false;
        }
    }
    return true;
}

QString removeReservedCharacters(QString text)
{
    // Removing the double quote here lets quoteUnlessBare wrap a term without doubling inner
    // quotes. Strip before quoting: the other order would take the added quotes away again.
    text.removeIf([](QChar c) { return reservedCharacters.contains(c); });
    return text;
}

bool hasLetterMarkOrDigit(const QString& text)
{
    for (const QChar c : text) {
        if (c.isLetterOrNumber() || c.isMark()) {
            return true;
        }
    }
    return false;
}

QString replaceStopWords(const QString& query, const WordTagger& tagger)
{
    if (query.isEmpty()) {
        return {};
    }
    if (query.contains(cjkPattern())) {
        return {};
    }
    QString remaining = query;
    QStringList dates;
    QList<QRegularExpressionMatch> matches;
    // Dates are lifted out before tagging so that they reach the result whole, however the tagger
    // splits words.
    for (auto it = datePattern().globalMatch(query); it.hasNext();) {
        matches.append(it.next());
    }
    // Cutting from the last match backwards keeps the earlier offsets valid.
    for (auto m = matches.crbegin(); m != matches.crend(); ++m) {
        dates.append(m->captured());
        remaining.remove(m->capturedStart(), m->capturedLength());
    }
    print(QStringLiteral("🔍 DEBUG replaceStopWords: Processing"), LoggedText(remaining));

    QStringList kept;
    for (const TaggedWord& word : tagger.words(remaining)) {
        const QString cleaned = trimPunctuation(word.token.toLower());
        // Two or more characters after trimming also means the token is not empty, which the at(0)
        // below relies on.
        if (cleaned.size() < 2 || isStopWord(cleaned)) {
            continue;
        }
        // A verb in lower case goes, a capitalised one stays. The original token is tested because
        // the cleaned one is already lower case.
        if (word.lexicalClass == LexicalClass::Verb && !word.token.at(0).isUpper()) {
            continue;
        }
        kept.append(cleaned);
    }
    kept.append(dates);
    const QString result = trimSpacesAndTabs(kept.join(u' '));
    print(QStringLiteral("🔍 DEBUG replaceStopWords: Final result of ") + QString::number(kept.size())
        + QStringLiteral(" words"));
    return result;
}

QString quoteFTS5SpecialTokens(const QString& text)
{
    QStringList kept;
    for (const QString& rawPiece : spacePieces(text)) {
        const QString piece = removeReservedCharacters(dropApostrophes(rawPiece));
        // A piece such as "&" survives the stripping but holds nothing to search for, so it is
        // dropped instead of quoted.
        if (piece.isEmpty() || !hasLetterMarkOrDigit(piece)) {
            continue;
        }
        kept.append(quoteUnlessBare(piece));
    }
    return kept.join(u' ');
}

QString contentAndContextQuery(const QString& ftsTerms, bool includeContext)
{
    const QStringList terms = spacePieces(ftsTerms);
    if (terms.isEmpty()) {
        return ftsTerms;
    }
    if (!includeContext) {
        // FTS5 reads terms that stand side by side as an implicit AND.
        return terms.join(u' ');
    }
    // Parentheses make the column filter bind every term, not just the first: otherwise a later
    // term could match the file path in `source`.
    return QStringLiteral("{content context}: (") + terms.join(u' ') + u')';
}

QString contentAndContextOperatorQuery(const QStringList& terms, const QString& separator, bool includeContext)
{
    if (terms.isEmpty()) {
        return {};
    }
    const QString joined = terms.join(separator);
    return includeContext ? QStringLiteral("{content context}: (") + joined + u')' : joined;
}

QStringList operatorTerms(const QString& text, qsizetype minLength)
{
    QStringList terms;
    for (const QString& piece : spacePieces(quoteFTS5SpecialTokens(text))) {
        // Splitting again at spaces cannot tear a quoted term, as quoting works on pieces without
        // spaces. The length includes the added quotes: with a minimum of 3, "a" is dropped, but
        // "a," is four characters once quoted and stays.
        if (piece.size() >= minLength) {
            terms.append(piece);
        }
    }
    return terms;
}

QStringList prefixTerms(const QString& text)
{
    QStringList terms;
    for (const QString& token : spacePieces(text)) {
        if (token.size() <= 2) {
            continue;
        }
        // Checked before any cleaning. A date gets no star, so its last part is not matched as a
        // prefix.
        if (wholeDatePattern().match(token).hasMatch()) {
            terms.append(u'"' + token + u'"');
            continue;
        }
        QString cleaned = dropApostrophes(removeReservedCharacters(token));
        static constexpr QStringView trailing = u".,:;!?'\"";
        // Only the end is trimmed: "farm," becomes farm* without quotes, while "3.5" keeps its dot
        // and is quoted. The star then follows the closing quote, where FTS5 reads it as a prefix
        // mark.
        while (!cleaned.isEmpty() && trailing.contains(cleaned.back())) {
            cleaned.chop(1);
        }
        if (cleaned.isEmpty() || !hasLetterMarkOrDigit(cleaned)) {
            continue;
        }
        terms.append(quoteUnlessBare(cleaned) + u'*');
    }
    return terms;
}

QStringList contextTerms(const QString& query)
{
    QString text = query;
    // The question mark is not among the reserved characters, so left in place it would force
    // quotes around "farm?".
    text.remove(u'?');
    QStringList terms;
    // Lower-casing also turns a typed AND, OR or NOT into an ordinary term, since FTS5 operators
    // are upper case.
    for (const QString& piece : spacePieces(text.toLower())) {
        const QString cleaned = removeReservedCharacters(piece);
        // Here the length is taken after cleaning, unlike in prefixTerms, which measures the raw
        // token.
        if (cleaned.size() > 2 && hasLetterMarkOrDigit(cleaned)) {
            terms.append(quoteUnlessBare(cleaned) + u'*');
        }
    }
    return terms;
}

QString contextMatchText(const QStringList& terms)
{
    if (terms.isEmpty()) {
        return {};
    }
    return QStringLiteral("{context content}: (") + terms.join(QStringLiteral(" OR ")) + u')';
}

} // namespace corvane::fts
