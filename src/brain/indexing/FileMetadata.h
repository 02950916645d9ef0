#pragma once

#include "brain/indexing/IndexingVocabulary.h"

#include <QString>

#include <optional>

namespace corvane {

/// One parsed file on its way to the chunker: its text and what is known of its origin.
struct FileMetadata
{
    /// The file path, web address or integration item path; the chunks' source.
    QString path;
    QString content;
    std::optional<QString> urlTitle;
    std::optional<QString> urlDescription;
    indexing::BrainFileType fileType = indexing::BrainFileType::File;
    std::optional<indexing::IntegrationType> integrationType;
    std::optional<QString> fileName;

    /// The title, else the file name, else the integration's item name, else a web address's host
    /// without "www.", else the path's last component.
    QString displayName() const;
    /// What a chunk says it came from: "<source>: <title>" for integration items and web pages,
    /// else the display name.
    QString sourceIdentifier() const;
};

} // namespace corvane
