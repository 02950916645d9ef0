/*
 * Serves the snippet list from a cache, filled by the first successful fetch with titled records,
 * one per exact title.
 */
#include "store/SnippetsManager.h"

#include "foundation/DebugLog.h"
#include "store/ObjectStore.h"

#include <QSet>

namespace corvane {

SnippetsManager::SnippetsManager(ObjectStore& mainStore)
    : m_store(mainStore)
{ }

QList<SnippetItem> SnippetsManager::snippetsFetch()
{
    if (fetchedSnippets) {
        print(QStringLiteral("Snippets cache found"));
        return *fetchedSnippets;
    }
    print(QStringLiteral("Snippets cache NOT found"));
    auto fetched = m_store.viewContext().fetch<SnippetItem>();
    if (!fetched) {
        print(fetched.error().describe());
        return {};
    }
    QList<SnippetItem> kept;
    QSet<QString> titles;
    for (SnippetItem& snippet : *fetched) {
        const QString title = snippet.title.value_or(QString());
        // The fetch has no sort, so records arrive in insertion order and the earliest with a
        // title wins. The comparison is case-sensitive: "Mail" and "mail" both stay.
        if (title.isEmpty() || titles.contains(title)) {
            continue;
        }
        titles.insert(title);
        kept.append(std::move(snippet));
    }
    fetchedSnippets = kept;
    return kept;
}

} // namespace corvane
