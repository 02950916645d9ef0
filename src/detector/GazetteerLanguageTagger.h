#pragma once

#include "platform/LanguageTagger.h"

namespace corvane {

/// The Linux tagger: names of people, places and organisations from gazetteers shipped as resources
/// (given names and surnames, places in their English and local spellings, well-known organisations)
/// plus capitalisation and context rules in the text's language (titles such as "Dr." or "Frau",
/// greetings, articles, prepositions before places, legal forms and institution words such as
/// "GmbH" or "Universidad"), and the dictionaries of English, German, French and Spanish, which tell a
/// capitalised common word from a name no list knows (`WordDictionary`, read on first use). Without a
/// language it guesses one from the text's function words and the letters only one of the four writes, and it reads a
/// short text in the language these speak for alone where the identifier placed it in another. It reports only the
/// tokens it has an opinion about. Stateless, so safe from any thread.
class GazetteerLanguageTagger : public LanguageTagger
{
public:
    QList<NameToken> nameTokens(const QString& text, const QString& language) const override;
    QString readingLanguage(const QString& text, const QString& identified) const override;
};

} // namespace corvane
