#pragma once

#include "brain/IndexingSessions.h"

#include <memory>

namespace corvane {

struct AppEnvironment;
class SavedConnectionEmbedder;

/// The indexing pipeline of an environment: the embedder over the saved connections, the texts as
/// they may leave this computer, and the runs' hub, parsers, connected sources and previews. It
/// fills the environment's fields and keeps nothing itself.
class IndexingComposition
{
public:
    explicit IndexingComposition(AppEnvironment& environment)
        : m_environment(environment)
    { }

    /// Builds the pipeline (see `AppEnvironment::composeIndexing`).
    void compose();
    /// The environment's embedder, made on first use.
    std::shared_ptr<SavedConnectionEmbedder> savedConnectionEmbedder();
    IndexingSessions::SentTexts sentEmbeddingTexts();

private:
    AppEnvironment& m_environment;
};

} // namespace corvane
