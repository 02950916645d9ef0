/*
 * Turns the enums of the indexing code into text and back, and sorts file statuses into groups.
 * Most conversions go through constant tables of value and text pairs, which two small templates
 * search from the top: one finds the value for a text, the other the text for a value. Titles,
 * help paths and batch labels that depend on more than a plain pairing are chosen by switches
 * instead. The status lists are filtered from one base list by the same predicates that callers
 * can ask about a single status, so lists and predicates cannot disagree. Nothing here keeps
 * mutable state, so no order of calls matters.
 */
#include "brain/indexing/IndexingVocabulary.h"

#include <array>
#include <utility>

namespace corvane::indexing {

namespace {
// Compares the whole text exactly, case included: "webURL" finds a value in `brainFileRaw`,
// "weburl" gives nullopt. The first matching row wins, so two rows with the same text would make
// the later value unreachable.
template<typename E, std::size_t N>
std::optional<E> vocabLookup(const std::array<std::pair<E, const char16_t*>, N>& table, const QString& raw)
{
    for (const auto& [value, text] : table) {
        if (raw == QStringView(text)) {
            return value;
        }
    }
    return std::nullopt;
}
// A value without a row gives a null QString rather than an error, so a new enumerator stays
// silently blank until its table gets a row.
template<typename E, std::size_t N>
QString vocabText(const std::array<std::pair<E, const char16_t*>, N>& table, E value)
{
    for (const auto& [candidate, text] : table) {
        if (candidate == value) {
            return QString::fromUtf16(text);
        }
    }
    return {};
}

// Read in both directions, so changing a text here also changes which strings
// `brainFileTypeFromRaw` accepts. The text of `Notes` contains a space and capitals, unlike its
// neighbours, and must be matched just so. The array size is written by hand: one row too few
// still compiles and leaves a last pair with a null text.
constexpr std::array<std::pair<BrainFileType, const char16_t*>, 5> brainFileRaw { {
    { BrainFileType::File, u"file" },
    { BrainFileType::WebURL, u"webURL" },
    { BrainFileType::Notes, u"Notes Captured" },
    { BrainFileType::YouTube, u"youTube" },
    { BrainFileType::Integrations, u"integrations" },
} };
constexpr std::array<std::pair<BrainFileType, const char16_t*>, 5> brainFileText { {
    { BrainFileType::File, u"Files & Folders" },
    { BrainFileType::WebURL, u"Web Pages" },
    { BrainFileType::Notes, u"Notes Captured" },
    { BrainFileType::YouTube, u"YouTube" },
    { BrainFileType::Integrations, u"Integrations" },
} };
constexpr std::array<std::pair<IntegrationType, const char16_t*>, 8> integrationRaw { {
    { IntegrationType::AppleNotes, u"appleNotes" },
    { IntegrationType::Devonthink, u"devonthink" },
    { IntegrationType::GoogleDrive, u"googleDrive" },
    { IntegrationType::Loqseq, u"loqseq" },
    { IntegrationType::Notion, u"notion" },
    { IntegrationType::Obsidian, u"obsidian" },
    { IntegrationType::Roam, u"roam" },
    { IntegrationType::Zoom, u"zoom" },
} };
// Serves two purposes: the texts are shown for a status, and the rows are the set of statuses that
// `fileLoadedTypeFromRaw` recognises. Dropping a row would therefore lose the number as well as
// the label.
constexpr std::array<std::pair<FileLoadedType, const char16_t*>, 14> loadedText { {
    { FileLoadedType::NotIndexed, u"Not Indexed" },
    { FileLoadedType::Indexed, u"Indexed" },
    { FileLoadedType::UnSupported, u"Un-supported" },
    { FileLoadedType::OtherIssues, u"Re-Index this file" },
    { FileLoadedType::DeletedInAutoSync, u"Deleted In Auto sync" },
    { FileLoadedType::BackEndIssue, u"Backend Issue" },
    { FileLoadedType::PartiallyIndexed, u"Partially Indexed" },
    { FileLoadedType::Ignoring, u"Ignoring" },
    { FileLoadedType::FileDeleted, u"file Deleted" },
    { FileLoadedType::CanIndex, u"Can Index" },
    { FileLoadedType::UpdatedIndex, u"Updating In Progress" },
    { FileLoadedType::YetToDeleteInAutoSync, u"To be Deleted In AutoSync" },
    { FileLoadedType::NoTranscription, u"No Transcription available" },
    { FileLoadedType::DownloadWhisperModel, u"Download Whisper model" },
} };
// Has no row for `NotIndexed`, because its message depends on whether indexing is running;
// `errorMessage` answers that case before looking here.
constexpr std::array<std::pair<FileLoadedType, const char16_t*>, 13> loadedError { {
    { FileLoadedType::Indexed, u"This file is indexed" },
    { FileLoadedType::UnSupported, u"This file is not supported" },
    { FileLoadedType::OtherIssues, u"This file has some issues, please re-index" },
    { FileLoadedType::DeletedInAutoSync, u"This file is deleted in Auto sync" },
    { FileLoadedType::BackEndIssue, u"This file has some back end issue" },
    { FileLoadedType::PartiallyIndexed, u"This file is partially indexed" },
    { FileLoadedType::Ignoring, u"This file is ignored" },
    { FileLoadedType::FileDeleted, u"This file is deleted" },
    { FileLoadedType::CanIndex, u"This file can be indexed" },
    { FileLoadedType::UpdatedIndex, u"This file is updating in progress" },
    { FileLoadedType::YetToDeleteInAutoSync, u"This file is yet to be deleted in AutoSync" },
    { FileLoadedType::NoTranscription, u"This file has no data in URL" },
    { FileLoadedType::DownloadWhisperModel, u"This file needs to download Whisper model" },
} };
constexpr std::array<std::pair<UploadType, const char16_t*>, 9> uploadRaw { {
    { UploadType::OtherFiles, u"otherFiles" },
    { UploadType::TextPDF, u"textPDF" },
    { UploadType::TextImage, u"textImage" },
    { UploadType::TextAudio, u"textAudio" },
    { UploadType::UnSupported, u"unSupported" },
    { UploadType::Ebook, u"ebook" },
    { UploadType::WebDocument, u"webDocument" },
    { UploadType::WebURL, u"webURL" },
    { UploadType::Integration, u"integration" },
} };
} // namespace

QString rawValue(BrainFileType type)
{
    return vocabText(brainFileRaw, type);
}

std::optional<BrainFileType> brainFileTypeFromRaw(const QString& raw)
{
    return vocabLookup(brainFileRaw, raw);
}

QString displayText(BrainFileType type)
{
    return vocabText(brainFileText, type);
}

// `integrationType` is the raw text, not the enum, so the literals compared here must stay equal
// to those in `integrationRaw`. An empty optional equals neither literal; it falls through to the
// file manager title, as does any other integration, such as "zoom".
QString openActionTitle(BrainFileType type, const std::optional<QString>& integrationType)
{
    switch (type) {
    case BrainFileType::WebURL:
    case BrainFileType::YouTube:
        return QStringLiteral("Open URL");
    case BrainFileType::Integrations:
        if (integrationType == u"appleNotes") {
            return QStringLiteral("Open in Apple Notes");
        }
        if (integrationType == u"notion") {
            return QStringLiteral("Open in Notion");
        }
        break;
    case BrainFileType::File:
    case BrainFileType::Notes:
        break;
    }
    return QStringLiteral("Show in File Manager");
}

QString rawValue(IntegrationType type)
{
    return vocabText(integrationRaw, type);
}

std::optional<IntegrationType> integrationTypeFromRaw(const QString& raw)
{
    return vocabLookup(integrationRaw, raw);
}

QString displayName(IntegrationType type)
{
    switch (type) {
    case IntegrationType::AppleNotes:
        return QStringLiteral("Apple Notes");
    case IntegrationType::GoogleDrive:
        return QStringLiteral("Google Drive");
    case IntegrationType::Notion:
        return QStringLiteral("Notion");
    case IntegrationType::Zoom:
        return QStringLiteral("Zoom");
    // The remaining types show their raw text unchanged, so Obsidian appears as "obsidian" in
    // lower case.
    default:
        return rawValue(type);
    }
}

// Gives only a path starting with a slash; without a type it is the general walkthrough page.
QString helpArticlePath(std::optional<IntegrationType> type)
{
    const QString walkthroughs = QStringLiteral("/features-walkthrough");
    if (!type) {
        return walkthroughs;
    }
    const QString section = walkthroughs + QStringLiteral("/wdkRih4NAYRnhae7GV2P66");
    // Without a default label, compilers that check enum switches can point out a new integration
    // that has no article. A value outside the enumerators falls to the general page below.
    switch (*type) {
    case IntegrationType::AppleNotes:
        return section + QStringLiteral("/integrate-apple-notes-with-corvane-super-brain/4VLGguDjidSHH59Tp8w1D2");
    case IntegrationType::Devonthink:
        return section + QStringLiteral("/integrating-devonthink-with-corvane/3iLyd8iuYW7FmusNMfo9kA");
    case IntegrationType::GoogleDrive:
        return section + QStringLiteral("/integrate-google-drive-with-corvane-super-brain");
    case IntegrationType::Loqseq:
        return section + QStringLiteral("/integrating-logseq-with-corvane-super-brain-/3R6Wefq764xsShUsjaDLxA");
    case IntegrationType::Notion:
        return section + QStringLiteral("/integrating-notion-with-corvane-super-brain/3R6Wefq763732tNHmG8DGT");
    case IntegrationType::Obsidian:
        return section + QStringLiteral("/integrating-obsidian-with-corvane-super-brain/3R6Wefq764Nng7sq8J9Q3e");
    case IntegrationType::Roam:
        return section + QStringLiteral("/integrating-roam-pkms-with-corvane-super-brain/3R6Wefq762uKdsjDjqPveJ");
    case IntegrationType::Zoom:
        return section + QStringLiteral("/integrate-zoom-meetings-with-corvane-super-brain/4VLGguDjidH8LG29whmqvP");
    }
    return walkthroughs;
}

// Searches the table instead of casting, so a number that matches no listed status becomes nullopt
// and never an invalid enum value.
std::optional<FileLoadedType> fileLoadedTypeFromRaw(qint16 raw)
{
    for (const auto& [value, text] : loadedText) {
        if (qint16(value) == raw) {
            return value;
        }
    }
    return std::nullopt;
}

QString displayText(FileLoadedType type)
{
    return vocabText(loadedText, type);
}

QString errorMessage(FileLoadedType type, bool indexingInProgress)
{
    // Must come before the table lookup, which would give an empty text for this status.
    // `indexingInProgress` changes nothing for other statuses.
    if (type == FileLoadedType::NotIndexed) {
        return indexingInProgress
            ? QStringLiteral("This file or folder is not indexed. Indexing is in progress. Please wait.")
            : QStringLiteral("This file is not indexed, please re-index this file");
    }
    return vocabText(loadedError, type);
}

bool isIndexed(FileLoadedType type)
{
    return type == FileLoadedType::Indexed || type == FileLoadedType::PartiallyIndexed;
}

// Overlaps with `isIndexed` nowhere, but the two don't cover everything: `UnSupported` or
// `DownloadWhisperModel`, for instance, is neither indexed nor retryable.
bool isRetryable(FileLoadedType type)
{
    return type == FileLoadedType::NotIndexed || type == FileLoadedType::OtherIssues
        || type == FileLoadedType::BackEndIssue;
}

// The base of the two filtered lists below, which keep its order. Statuses left out here, such as
// `Ignoring`, `CanIndex` and `UpdatedIndex`, can't appear in those lists even when a predicate
// would accept them.
QList<FileLoadedType> persistedStatuses()
{
    return { FileLoadedType::Indexed, FileLoadedType::PartiallyIndexed, FileLoadedType::NotIndexed,
        FileLoadedType::BackEndIssue, FileLoadedType::OtherIssues, FileLoadedType::DownloadWhisperModel,
        FileLoadedType::NoTranscription, FileLoadedType::UnSupported, FileLoadedType::DeletedInAutoSync };
}

// Of the nine base statuses, `Indexed` and `PartiallyIndexed` drop out and seven remain, among
// them `UnSupported` and `DeletedInAutoSync`.
QList<FileLoadedType> notIndexedStatuses()
{
    QList<FileLoadedType> statuses;
    for (FileLoadedType type : persistedStatuses()) {
        if (!isIndexed(type)) {
            statuses.append(type);
        }
    }
    return statuses;
}

// Yields `NotIndexed`, `BackEndIssue` and `OtherIssues`, in that order.
QList<FileLoadedType> retryableStatuses()
{
    QList<FileLoadedType> statuses;
    for (FileLoadedType type : persistedStatuses()) {
        if (isRetryable(type)) {
            statuses.append(type);
        }
    }
    return statuses;
}

QString rawValue(UploadType type)
{
    return vocabText(uploadRaw, type);
}

// Several types share one label on purpose of the default branch: `TextPDF` and `Ebook` both give
// "TEXTIMAGESDICTIONARY", so the label can't be turned back into a type. `UnSupported` gets an
// empty label, and a new enumerator would join the shared one unless given its own case.
QString batchLabel(UploadType type)
{
    switch (type) {
    case UploadType::OtherFiles:
        return QStringLiteral("OTHER");
    case UploadType::UnSupported:
        return QString();
    default:
        return QStringLiteral("TEXTIMAGESDICTIONARY");
    }
}

} // namespace corvane::indexing
