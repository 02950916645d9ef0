#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace corvane::indexing {

/// A failure of an indexing run the program recognises in the run's error detail.
struct IndexFailure
{
    /// Any of these texts in the detail names the failure.
    QStringList markers;
    /// What events carry in place of the detail, which may name files or quote a service.
    QString kind;
    /// What the user is told.
    QString text;
};

/// The recognised failures; in table order, the last row whose marker appears decides.
const QList<IndexFailure>& knownIndexFailures();

/// The recognised failure of `detail`, or none.
const IndexFailure* recogniseIndexFailure(const QString& detail);

/// The kind of `detail` for events: a recognised failure's kind, else "unknown".
QString indexFailureKind(const QString& detail);

/// What error reports name the embedding service by: "openAI-Embedding " for OpenAI,
/// "Tovalo-Embedding " for Tovalo in its own edition, else "Corvane-Embedding" (all 17 long).
QString embeddingServiceLabel(const QString& provider, bool tovaloEdition);

} // namespace corvane::indexing
