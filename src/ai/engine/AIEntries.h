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

/// What the entries are built over.
struct AIEntriesServices
{
    std::shared_ptr<AIProviderFactory> providers;
    SyncedKeyValueStore* synced = nullptr;
    KeyValueStore* defaults = nullptr;
    HttpClient* http = nullptr;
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

/// The writing, snippet, web-search and brain-context entries of the program, built once over the
/// AI services and the retrieval pipeline. What lives in the stores (snippets, tones,
/// brains) is reached through the hooks below, which the stores' owner fills once they are open;
/// until then snippets and tones are none and brains are unknown. GUI thread.
class AIEntries
{
public:
    /// Throws `AppException` when a part of `pipeline` is missing: without it brains could not be
    /// asked, or a brain being indexed would be read half-written.
    AIEntries(AIEntriesServices services, AIEntriesPipeline pipeline);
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

    // ---- hooks ----
    std::function<QList<SnippetItem>()> snippetSource;
    std::function<QList<ToneItem>()> toneSource;
    std::function<QList<BrainItemNew>()> brainSource;

private:
    class Forwarders;
    AIEntriesPipeline m_pipeline;
    std::unique_ptr<Forwarders> m_forwarders;
    std::unique_ptr<AIEngine> m_engine;
    std::unique_ptr<BrainContextEntry> m_brainContext;
    std::unique_ptr<SnippetCommands> m_snippets;
};

} // namespace corvane
