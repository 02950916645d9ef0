#include "platform/DesktopSearchIndex.h"

#include <algorithm>

namespace corvane {

QList<SearchIndexEntry> matchingEntries(const QList<SearchIndexEntry>& entries, const QStringList& terms)
{
    QStringList words;
    for (const QString& term : terms) {
        // A shell may hand the typed text over whole: its words are the terms.
        words << term.split(u' ', Qt::SkipEmptyParts);
    }
    if (words.isEmpty()) {
        return {};
    }
    const QString typed = words.join(u' ');
    QList<SearchIndexEntry> exact;
    QList<SearchIndexEntry> found;
    for (const SearchIndexEntry& entry : entries) {
        const bool all = std::all_of(words.cbegin(), words.cend(), [&entry](const QString& word) {
            return entry.displayName.contains(word, Qt::CaseInsensitive)
                || entry.description.contains(word, Qt::CaseInsensitive);
        });
        if (!all) {
            continue;
        }
        (entry.displayName.compare(typed, Qt::CaseInsensitive) == 0 ? exact : found).append(entry);
    }
    return exact + found;
}

DesktopSearchIndex::~DesktopSearchIndex() = default;

void DesktopSearchIndex::activated(const QString& identifier) const
{
    if (m_onActivated) {
        m_onActivated(identifier);
    }
}

void RecordingDesktopSearchIndex::index(const SearchIndexEntry& entry)
{
    calls.append(QStringLiteral("index ") + entry.identifier);
    entries.removeIf([&entry](const SearchIndexEntry& held) {
        return held.identifier == entry.identifier && held.domain == entry.domain;
    });
    entries.append(entry);
}

void RecordingDesktopSearchIndex::remove(const QStringList& identifiers, const QString& domain)
{
    calls.append(QStringLiteral("remove ") + identifiers.join(u','));
    entries.removeIf([&identifiers, &domain](const SearchIndexEntry& held) {
        return held.domain == domain && identifiers.contains(held.identifier);
    });
}

} // namespace corvane
