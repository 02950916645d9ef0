#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace corvane::indexing {

// The raw values below are a storage format (brain-file and integration records keep them), so
// they are written and read exactly as listed, gaps included.

enum class BrainFileType
{
    File,
    WebURL,
    Notes,
    YouTube,
    Integrations,
};
QString rawValue(BrainFileType type);
std::optional<BrainFileType> brainFileTypeFromRaw(const QString& raw);
QString displayText(BrainFileType type);
/// The caption of a brain file's "open" action; `integrationType` is the integration's raw value.
QString openActionTitle(BrainFileType type, const std::optional<QString>& integrationType);

enum class IntegrationType
{
    AppleNotes,
    Devonthink,
    GoogleDrive,
    Loqseq,
    Notion,
    Obsidian,
    Roam,
    Zoom,
};
QString rawValue(IntegrationType type);
std::optional<IntegrationType> integrationTypeFromRaw(const QString& raw);
/// "Apple Notes", "Google Drive", "Notion", "Zoom"; the others are their raw values.
QString displayName(IntegrationType type);
/// The path of the kind's help article on the maker's support site; the walkthroughs' index for
/// a kind that names none.
QString helpArticlePath(std::optional<IntegrationType> type);

/// The detailed indexing state of one brain file, stored as these numbers.
enum class FileLoadedType : qint16
{
    NotIndexed = 0,
    Indexed = 1,
    UnSupported = 3,
    OtherIssues = 4,
    DeletedInAutoSync = 5,
    BackEndIssue = 6,
    PartiallyIndexed = 15,
    Ignoring = 7,
    FileDeleted = 8,
    CanIndex = 9,
    UpdatedIndex = 10,
    YetToDeleteInAutoSync = 11,
    NoTranscription = 13,
    DownloadWhisperModel = 14,
};
std::optional<FileLoadedType> fileLoadedTypeFromRaw(qint16 raw);
inline qint16 rawValue(FileLoadedType type)
{
    return qint16(type);
}
QString displayText(FileLoadedType type);
/// The explanation shown for a file's state. A not-indexed file says whether a run is on.
QString errorMessage(FileLoadedType type, bool indexingInProgress);
bool isIndexed(FileLoadedType type);
bool isRetryable(FileLoadedType type);
QList<FileLoadedType> persistedStatuses();
QList<FileLoadedType> notIndexedStatuses();
QList<FileLoadedType> retryableStatuses();

/// The triage group of a file inside an indexing run.
enum class UploadType
{
    OtherFiles,
    TextPDF,
    TextImage,
    TextAudio,
    UnSupported,
    Ebook,
    WebDocument,
    WebURL,
    Integration,
};
QString rawValue(UploadType type);
/// What the batch indexer calls the group: "OTHER", "" or "TEXTIMAGESDICTIONARY".
QString batchLabel(UploadType type);

enum class IndexingType
{
    AutoSync,
    Manual,
};

} // namespace corvane::indexing
