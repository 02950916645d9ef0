/*
 * Cuts text at Unicode word boundaries and gives the pieces that hold a letter, digit or mark a
 * lexical class and, by capitalisation, a name type. `words` walks the text once, carrying the end
 * of the last word and a sentence-start flag, and sends the lower-cased token through `classify`,
 * which tries the two word lists before the suffix rules. What outlives a call is read-only: the
 * word lists and one shared tagger, built on first use.
 */
#include "index/fulltext/WordTagger.h"

#include <QSet>
#include <QTextBoundaryFinder>

namespace corvane {

namespace wordtagger_detail {

// Words that never carry content: determiners, pronouns, prepositions, conjunctions, auxiliaries.
const QSet<QString>& functionWords()
{
    static const QSet<QString> words = [] {
        // The adjoining literals are glued into one string, so a piece needs its trailing space or
        // its last word would fuse with the next one. The last piece has none, because `split`
        // keeps empty parts and would add an empty word to the set.
        const QStringList list = QStringLiteral(
            "a an the this that these those my your his her its our their mine yours hers ours theirs "
            "i me you he him she it we us they them who whom whose which what where when why how "
            "and or but nor so yet if then than because as while although though unless until "
            "of in on at by for with about against between into through during before after above below "
            "to from up down out off over under again further once here there all any both each few more "
            "most other some such no not only own same too very can will just should now also "
            "is am are was were be been being have has had having do does did doing "
            "would could shall may might must")
                                     .split(u' ');
        return QSet<QString>(list.begin(), list.end());
    }();
    return words;
}

// Frequent verbs whose form the suffix rules cannot recognise.
const QSet<QString>& commonVerbs()
{
    static const QSet<QString> words = [] {
        // Words that also serve as nouns, such as "list", "work" and "show", come back as verbs in
        // whatever role they are used. "give" stands here twice; the set holds it once.
        const QStringList list = QStringLiteral(
            "is am are was were be been being have has had do does did go goes went gone make makes made "
            "take takes took taken get gets got give gives gave given say says said see sees saw seen "
            "know knows knew known think thinks thought come comes came find finds found tell tells told "
            "write writes wrote written read reads run runs ran begin begins began begun start starts "
            "become becomes became leave leaves left keep keeps kept let lets put puts mean means meant "
            "bring brings brought buy buys bought pay pays paid hold holds held stand stands stood "
            "speak speaks spoke spoken build builds built send sends sent explain explains describe "
            "describes compare compares show shows shown use uses want wants need needs work works "
            "happen happens help helps try tries list lists summarize summarise give ask asks")
                                     .split(u' ');
        return QSet<QString>(list.begin(), list.end());
    }();
    return words;
}

// `minStem` is the least number of characters left before the suffix, which keeps short words out:
// with "ed" and 3, "red" leaves one and fails, "walked" leaves four and passes. Suffixes must be
// zero-terminated, since `fromUtf16` gets no length.
bool endsWithAny(const QString& word, std::initializer_list<const char16_t*> suffixes, qsizetype minStem)
{
    for (const char16_t* suffix : suffixes) {
        const QString s = QString::fromUtf16(suffix);
        if (word.size() >= s.size() + minStem && word.endsWith(s)) {
            return true;
        }
    }
    return false;
}

// The first matching rule wins, so the order matters. Verbs are asked before function words
// because "is" and "have" stand in both lists; function words come before the suffixes, or
// "during" would pass as a verb for its "ing".
LexicalClass classify(const QString& lower)
{
    // Starting from the emptiness test keeps an empty string from counting as a number. One other
    // character is enough to leave the rule, so "4th" falls through to Noun.
    bool allDigits = !lower.isEmpty();
    for (const QChar c : lower) {
        if (!c.isDigit()) {
            allDigits = false;
            break;
        }
    }
    if (allDigits) {
        return LexicalClass::Number;
    }
    if (commonVerbs().contains(lower)) {
        return LexicalClass::Verb;
    }
    if (functionWords().contains(lower)) {
        return LexicalClass::Other;
    }
    if (endsWithAny(lower, { u"ly" }, 3)) {
        return LexicalClass::Adverb;
    }
    if (endsWithAny(lower, { u"ed", u"ing", u"ize", u"ise" }, 3) && !endsWithAny(lower, { u"ness", u"ship" }, 1)) {
        return LexicalClass::Verb;
    }
    if (endsWithAny(lower, { u"ous", u"ful", u"ive", u"able", u"ible", u"ical", u"less", u"ish" }, 3)) {
        return LexicalClass::Adjective;
    }
    return LexicalClass::Noun;
}

bool isWordToken(const QString& token)
{
    for (const QChar c : token) {
        if (c.isLetterOrNumber() || c.isMark()) {
            return true;
        }
    }
    return false;
}

} // namespace wordtagger_detail

QList<TaggedWord> HeuristicWordTagger::words(const QString& text) const
{
    using namespace wordtagger_detail;
    QList<TaggedWord> result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    qsizetype previousEnd = 0;
    bool sentenceStart = true;
    qsizetype from = 0;
    while (true) {
        // The finder also stops around spaces and punctuation, so `from` advances past pieces that
        // are not words. It returns -1 at the end, and an empty text gives an empty list.
        const qsizetype to = finder.toNextBoundary();
        if (to < 0) {
            break;
        }
        const QString token = text.mid(from, to - from);
        if (isWordToken(token)) {
            // A sentence ends at . ! ? between the previous word and this one.
            const QStringView gap = QStringView(text).mid(previousEnd, from - previousEnd);
            if (gap.contains(u'.') || gap.contains(u'!') || gap.contains(u'?')) {
                sentenceStart = true;
            }
            TaggedWord word;
            word.token = token;
            word.start = from;
            const QString lower = token.toLower();
            word.lexicalClass = classify(lower);
            const bool capitalised = token.at(0).isUpper();
            // In "We met Anna" the last word becomes a name; in "Yes. Anna left" the gap before it
            // holds a full stop, so it opens a sentence and does not. PersonalName is the one name
            // type set here, so a place such as "Paris" gets it too.
            if (capitalised && !sentenceStart && token.size() > 1 && !functionWords().contains(lower)
                && word.lexicalClass != LexicalClass::Verb) {
                word.nameType = NameType::PersonalName;
            }
            if (capitalised && word.lexicalClass == LexicalClass::Other && !functionWords().contains(lower)) {
                word.lexicalClass = LexicalClass::Noun;
            }
            result.append(word);
            sentenceStart = false;
            previousEnd = to;
        }
        from = to;
    }
    return result;
}

std::shared_ptr<const WordTagger> defaultWordTagger()
{
    static const std::shared_ptr<const WordTagger> tagger = std::make_shared<HeuristicWordTagger>();
    return tagger;
}

} // namespace corvane
