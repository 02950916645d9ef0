#pragma once

#include "ai/engine/AIEngine.h"
#include "ai/engine/BrainContext.h"
#include "ai/engine/SnippetCommands.h"
#include "ai/engine/WebContext.h"
#include "ai/provider/ProviderEnvironment.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class StoredTones;

/// What the entries are built over.
struct AIEntriesServices
{
    std::shared_ptr<AIProviderFactory> providers;
    SyncedKeyValueStore* synced = nullptr;
    KeyValueStore* defaults = nullptr;
    /// Held weakly, as the engine holds it.
    std::weak_ptr<HttpClient> http;
    /// The maker's backend access key lives here.
    SecretStore* secrets = nullptr;
    /// Where the completion-style requests go.
    CompletionsEndpoints completionEndpoints;
    const LanguageIdentifier* language = nullptr;
    WritingHost* host = nullptr;
    bool tovaloEdition = false;
    std::chrono::milliseconds generationTimeout { std::chrono::seconds(300) };
    std::function<QString()> brainsDirectory;
    std::shared_ptr<const Clock> clock;
};

/// What the entries ask that is built before them: the web search the brains' context service
/// shares for the "websearch" brain, that service itself, and the indexing pipeline's lock.
struct AIEntriesPipeline
{
    std::shared_ptr<WebSearchForChat> webSearch;
    std::shared_ptr<BrainContextSource> retrieval;
    std::shared_ptr<const IndexingLock> indexing;
};

/// The user's rows the entries read from the stores: asked at each use, so a snippet, tone or brain
/// saved a moment ago is found. A store that is not open gives none.
struct AIEntriesRows
{
    std::function<QList<SnippetItem>()> snippets;
    std::function<QList<ToneItem>()> tones;
    std::function<QList<BrainItemNew>()> brains;
};

/// The writing, snippet, web-search and brain-context entries of the program, built once over the
/// AI services, the retrieval pipeline and the readers of the user's rows. GUI thread.
class AIEntries
{
public:
    /// Throws `AppException` when a part of `pipeline` or a reader of `rows` is missing: without
    /// them brains could not be asked, a brain being indexed would be read half-written, or the
    /// user's snippets, tones and brains would quietly be none.
    AIEntries(AIEntriesServices services, AIEntriesPipeline pipeline, AIEntriesRows rows);
    ~AIEntries();
    AIEntries(const AIEntries&) = delete;
    AIEntries& operator=(const AIEntries&) = delete;

    AIEngine& engine() { return *m_engine; }
    WebSearchForChat& webSearch() { return *m_pipeline.webSearch; }
    BrainContextEntry& brainContext() { return *m_brainContext; }
    SnippetCommands& snippets() { return *m_snippets; }
    /// The indexing pipeline's lock the brain context waits on; notes filed into a brain wait on
    /// the same one.
    const IndexingLock& indexingLock() const { return *m_pipeline.indexing; }

    /// The user's snippets, tones and brains as the stores hold them now.
    QList<SnippetItem> storedSnippets() const { return m_rows.snippets(); }
    QList<ToneItem> storedTones() const { return m_rows.tones(); }
    QList<BrainItemNew> storedBrains() const { return m_rows.brains(); }

private:
    std::optional<BrainItemNew> brainWhere(const std::function<bool(const BrainItemNew&)>& matches) const;

    AIEntriesPipeline m_pipeline;
    AIEntriesRows m_rows;
    std::unique_ptr<StoredTones> m_tones;
    std::unique_ptr<AIEngine> m_engine;
    std::unique_ptr<BrainContextEntry> m_brainContext;
    std::unique_ptr<SnippetCommands> m_snippets;
};

} // namespace corvane
