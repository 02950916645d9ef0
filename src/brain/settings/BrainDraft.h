#pragma once

#include "brain/settings/BrainMode.h"
#include "redaction/BrainDirectory.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

/// What the brain settings sheet edits: a copy of the brain's settings that reaches the store only
/// when the sheet saves, so Cancel keeps nothing and no half-made brain is ever stored.
struct BrainDraft
{
    QString name;
    /// A symbol name or an emoji.
    QString icon = QStringLiteral("folder");
    QString description;
    /// The custom instructions.
    QString systemMessage;
    bool autoSync = false;
    BrainSmartRedactionMode redactionMode = BrainSmartRedactionMode::useGlobal;
    /// "Indexed" (an embedding model) rather than "Automatic" (full-text search only).
    bool useIndexedMode = false;
    QString embeddingModel;
    QString embeddingProvider;
    std::optional<QString> previousModel;
    /// The brain's own chat model; empty when it follows the application's choice.
    QString chatModel;
    QString chatProvider;
    BrainMode processingMode = BrainMode::allModels;
    /// The ignore editor's text as typed; `ignoreFiles` is what is stored.
    QString ignoreText;
    QStringList ignoreFiles;

    bool operator==(const BrainDraft&) const = default;
};

} // namespace corvane
