#pragma once

#include "ai/provider/ProviderEnvironment.h"
#include "store/Entities.h"

#include <QList>

#include <functional>

namespace corvane {

/// The user's saved tones as the tone store holds them at each ask, so a tone saved a moment ago
/// is found: the one reader of saved tones for the writing prompts and the providers alike.
class StoredTones : public ToneRepository
{
public:
    /// `rows` gives the saved tones now; absent, there are none.
    explicit StoredTones(std::function<QList<ToneItem>()> rows);

    /// The first saved tone titled `title`; a tone saved without samples has none.
    std::optional<QStringList> examplesForTone(const QString& title) const override;

private:
    std::function<QList<ToneItem>()> m_rows;
};

} // namespace corvane
