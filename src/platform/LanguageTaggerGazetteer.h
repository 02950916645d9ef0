#pragma once

#include "platform/LanguageTagger.h"

namespace corvane {

/// The Linux tagger: names of people, places and organisations from built-in gazetteers (common given
/// names and surnames of English, German, French and Spanish, countries and large cities,
/// organisation suffixes) plus capitalisation and context rules (titles such as "Dr." or "Frau",
/// prepositions before places). It reports only the tokens it has an opinion about. Stateless, so
/// safe from any thread.
class GazetteerLanguageTagger : public LanguageTagger
{
public:
    QList<NameToken> nameTokens(const QString& text, const QString& language) const override;
};

} // namespace corvane
