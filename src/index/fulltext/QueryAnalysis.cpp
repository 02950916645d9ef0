/*
 * Maps query types to search modes and reads a question's kind, key terms and entity phrases with
 * string rules and a word tagger. analyzeQuery gathers these into one QueryIntent; the mode is
 * passed in and copied, not worked out from the text. The term and phrase extractors each run the
 * tagger themselves and share no other state, so they can be called alone and in either order.
 */
#include "index/fulltext/QueryAnalysis.h"

#include <QSet>

namespace corvane {

namespace queryanalysis_detail {

bool isPunctuationChar(QChar c)
{
    const auto category = c.category();
    // Relies on QChar declaring its seven punctuation categories one after another, from Connector
    // to Other.
    return category >= QChar::Punctuation_Connector && category <= QChar::Punctuation_Other;
}

QString trimmedOfPunctuation(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isPunctuationChar(text.at(begin))) {
        ++begin;
    }
    while (end > begin && isPunctuationChar(text.at(end - 1))) {
        --end;
    }
    return text.mid(begin, end - begin);
}

} // namespace queryanalysis_detail

using namespace queryanalysis_detail;

QString queryTypeName(QueryType type)
{
    switch (type) {
    case QueryType::factual:
        return QStringLiteral("factual");
    case QueryType::comparative:
        return QStringLiteral("comparative");
    case QueryType::exploratory:
        return QStringLiteral("exploratory");
    case QueryType::synthesis:
        return QStringLiteral("synthesis");
    case QueryType::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

SearchMode searchModeFor(QueryType type)
{
    switch (type) {
    case QueryType::factual:
        return SearchMode::precision;
    case QueryType::exploratory:
        return SearchMode::summarization;
    case QueryType::synthesis:
        return SearchMode::interpretive;
    // Comparative and unknown questions share the balanced mode. Without a default label, the
    // compiler can warn when a new type is not handled.
    case QueryType::comparative:
    case QueryType::unknown:
        break;
    }
    return SearchMode::balanced;
}

QString searchModeName(SearchMode mode)
{
    switch (mode) {
    case SearchMode::precision:
        return QStringLiteral("precision");
    case SearchMode::balanced:
        return QStringLiteral("balanced");
    case SearchMode::summarization:
        return QStringLiteral("summarization");
    case SearchMode::interpretive:
        return QStringLiteral("interpretive");
    }
    return {};
}

QString questionKindName(QuestionKind kind)
{
    switch (kind) {
    case QuestionKind::factual:
        return QStringLiteral("factual");
    case QuestionKind::temporal:
        return QStringLiteral("temporal");
    case QuestionKind::narrative:
        return QStringLiteral("narrative");
    case QuestionKind::synthesis:
        return QStringLiteral("synthesis");
    }
    return {};
}

QueryAnalyzer::QueryAnalyzer(std::shared_ptr<const WordTagger> tagger)
    : m_tagger(tagger ? std::move(tagger) : defaultWordTagger())
{ }

QuestionKind QueryAnalyzer::questionKind(const QString& query)
{
    const QString lower = query.toLower();
    // The order decides, as the first needle found wins: "Why was the first barn built?" is
    // narrative because "first" stands before "why" in the table. Needles match inside longer
    // words too, so "themes" counts as "theme".
    const std::pair<const char16_t*, QuestionKind> rules[] = {
        { u"year", QuestionKind::temporal },
        { u"when", QuestionKind::temporal },
        { u"first", QuestionKind::narrative },
        { u"how did", QuestionKind::narrative },
        { u"why", QuestionKind::synthesis },
        { u"theme", QuestionKind::synthesis },
    };
    for (const auto& [needle, kind] : rules) {
        if (lower.contains(QString::fromUtf16(needle))) {
            return kind;
        }
    }
    return QuestionKind::factual;
}

QueryIntent QueryAnalyzer::analyzeQuery(const QString& query, SearchMode mode) const
{
    QueryIntent intent;
    intent.mode = mode;
    intent.kind = questionKind(query);
    intent.keyTerms = extractKeyTerms(query);
    intent.entityPhrases = extractEntityPhrases(query);
    return intent;
}

QStringList QueryAnalyzer::extractKeyTerms(const QString& text) const
{
    QStringList terms;
    QSet<QString> seen;
    for (const TaggedWord& word : m_tagger->words(text)) {
        if (word.lexicalClass != LexicalClass::Noun && word.lexicalClass != LexicalClass::Verb
            && word.lexicalClass != LexicalClass::Adjective) {
            continue;
        }
        const QString lower = word.token.toLower();
        // Repeats are judged on the lower-case form, so "Farm" and "farm" give one term, at the
        // place of the first.
        if (lower.size() >= 3 && !seen.contains(lower)) {
            seen.insert(lower);
            terms.append(lower);
        }
    }
    return terms;
}

QStringList QueryAnalyzer::extractEntityPhrases(const QString& text) const
{
    const QList<TaggedWord> tagged = m_tagger->words(text);
    // Verbs are remembered by where they start in the text, to be compared with the piece offsets
    // computed below.
    QSet<qsizetype> verbStarts;
    for (const TaggedWord& word : tagged) {
        if (word.lexicalClass == LexicalClass::Verb) {
            verbStarts.insert(word.start);
        }
    }

    QStringList phrases;
    QSet<QString> covered;
    QStringList run;
    auto endRun = [&] {
        // A run of one word is not a phrase and is dropped here; the name pass at the end may
        // still pick that word up. Words of a kept run are marked as covered, so that pass does
        // not repeat them singly.
        if (run.size() >= 2) {
            phrases.append(run.join(u' '));
            for (const QString& word : std::as_const(run)) {
                covered.insert(word.toLower());
            }
        }
        run.clear();
    };

    qsizetype offset = 0;
    bool firstPiece = true;
    // Empty pieces are kept in the split because each stands for a space that the offset must
    // count; skipping them would shift later positions after a double space.
    for (const QString& rawPiece : text.split(u' ')) {
        const qsizetype pieceStart = offset;
        offset += rawPiece.size() + 1;
        if (rawPiece.isEmpty()) {
            continue;
        }
        const QString piece = trimmedOfPunctuation(rawPiece);
        // Leading punctuation moves the word's start: in a piece beginning with a quote mark, the
        // word starts one character after the piece.
        const qsizetype wordStart = pieceStart + rawPiece.indexOf(piece);
        // The question's opening verb ("Compare Red River Farm …") is capitalised only because
        // it opens the sentence; letting it join the run would make every AND query require it.
        const bool openingVerb = firstPiece && verbStarts.contains(wordStart);
        firstPiece = false;
        // A lower-case word, a single letter or a piece of pure punctuation ends the run. "Compare
        // Red River Farm with Oak Hill" gives "Red River Farm" and "Oak Hill" when "Compare" is
        // tagged as a verb.
        if (!piece.isEmpty() && piece.at(0).isUpper() && piece.size() > 1 && !openingVerb) {
            run.append(piece);
        } else {
            endRun();
        }
    }
    // A run that reaches the end of the text has no later piece to close it.
    endRun();

    for (const TaggedWord& word : tagged) {
        if (word.nameType == NameType::None) {
            continue;
        }
        const QString name = trimmedOfPunctuation(word.token);
        // Covered words are compared in lower case, earlier phrases exactly as written.
        if (name.size() >= 2 && name.at(0).isUpper() && !covered.contains(name.toLower()) && !phrases.contains(name)) {
            phrases.append(name);
        }
    }
    return phrases;
}

} // namespace corvane
