#include "platform/DesktopSearchIndex.h"

namespace corvane {

DesktopSearchIndex::~DesktopSearchIndex() = default;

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
