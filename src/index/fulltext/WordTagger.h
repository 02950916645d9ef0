#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace corvane {

enum class LexicalClass
{
    Other,
    Noun,
    Verb,
    Adjective,
    Adverb,
    Number,
};

enum class NameType
{
    None,
    PersonalName,
    PlaceName,
    OrganizationName,
};

/// One word of a text, as a part-of-speech and name tagger reports it.
struct TaggedWord
{
    QString token;
    qsizetype start = 0;
    LexicalClass lexicalClass = LexicalClass::Other;
    NameType nameType = NameType::None;
};

/// Splits a text into words (punctuation and white space omitted) and tags each with its lexical
/// class and name type. Implementations are stateless and safe to call from any thread.
class WordTagger
{
public:
    virtual ~WordTagger() = default;
    virtual QList<TaggedWord> words(const QString& text) const = 0;
};

/// The Linux tagger: Unicode word boundaries; lexical class from a lexicon of function words and
/// common verbs plus suffix rules; names from capitalisation (a capitalised word that does not open a
/// sentence and is not a function word). Cruder than a trained tagger, and deterministic.
class HeuristicWordTagger : public WordTagger
{
public:
    QList<TaggedWord> words(const QString& text) const override;
};

/// The tagger used when none is injected.
std::shared_ptr<const WordTagger> defaultWordTagger();

} // namespace corvane
