#pragma once

#include "store/Entities.h"

#include <QList>

#include <optional>

namespace corvane {

class ObjectStore;

/// The user's snippets, one per title, fetched from the main store once and kept until a caller
/// clears the cache. GUI thread only.
class SnippetsManager
{
public:
    explicit SnippetsManager(ObjectStore& mainStore);

    /// The cached list, fetched first when there is none. A failed fetch gives an empty list and
    /// caches nothing, so the next call tries again.
    QList<SnippetItem> snippetsFetch();
    void reset() { fetchedSnippets.reset(); }

    std::optional<QList<SnippetItem>> fetchedSnippets;

private:
    ObjectStore& m_store;
};

} // namespace corvane
