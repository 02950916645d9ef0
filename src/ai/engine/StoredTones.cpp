/*
 * Looks up a tone's examples by exact, case-sensitive title, asking for the rows on each call; a
 * match without examples gives an empty list, not nullopt.
 */
#include "ai/engine/StoredTones.h"

namespace corvane {

StoredTones::StoredTones(std::function<QList<ToneItem>()> rows)
    : m_rows(std::move(rows))
{ }

std::optional<QStringList> StoredTones::examplesForTone(const QString& title) const
{
    if (!m_rows) {
        return std::nullopt;
    }
    for (const ToneItem& tone : m_rows()) {
        if (tone.title && *tone.title == title) {
            return tone.examples.value_or(QStringList());
        }
    }
    return std::nullopt;
}

} // namespace corvane
