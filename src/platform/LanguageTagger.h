#pragma once

#include <QList>
#include <QString>

namespace corvane {

/// The name classes a tagger can propose for a token.
enum class NameTag
{
    personalName,
    placeName,
    organizationName,
    other,
};

struct NameTagHypothesis
{
    NameTag tag = NameTag::other;
    /// Between 0 and 1.
    double probability = 0.0;
};

/// One word token, or a run of words the tagger joined into one name ("Anna Schmidt").
struct NameToken
{
    /// UTF-16 offsets into the tagged text, `[start, end)`. A tagger may include blanks at the edges.
    qsizetype start = 0;
    qsizetype end = 0;
    /// At most three, in the tagger's own order; empty when it has no opinion about the token.
    QList<NameTagHypothesis> hypotheses;
};

/// Tags the words of a text that look like names of people, places and organisations.
/// Implementations keep no state between calls, so one instance serves any number of threads at once.
class LanguageTagger
{
public:
    virtual ~LanguageTagger() = default;

    /// The word tokens of `text` in text order, punctuation and white space left out, adjacent name
    /// words joined. `language` is an ISO 639-1 code ("en", "de") or empty when unknown.
    virtual QList<NameToken> nameTokens(const QString& text, const QString& language) const = 0;
    /// The language whose rules `nameTokens` should read `text` with, given what a language identifier made of it
    /// (`identified`, empty when it could not tell): by default the identifier's answer.
    virtual QString readingLanguage(const QString& text, const QString& identified) const
    {
        Q_UNUSED(text);
        return identified;
    }
};

} // namespace corvane
