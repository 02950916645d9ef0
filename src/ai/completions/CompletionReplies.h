#pragma once

#include "ai/completions/CompletionRecords.h"

#include <QMap>
#include <QStringList>

#include <array>
#include <variant>

namespace corvane::completionApi {

/// The reply of the edits request.
struct Edit
{
    struct Choice
    {
        QString text;
        qint64 index = 0;
        bool operator==(const Choice& other) const = default;
    };
    std::vector<Choice> choices;
    qint64 created = 0;

    QDateTime creationDate() const { return dateFromEpochSeconds(created); }

    static Result<Edit> fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const Edit& other) const = default;
};

size_t qHash(const Edit::Choice& choice, size_t seed = 0);
size_t qHash(const Edit& edit, size_t seed = 0);

/// One hit of a search. An absent metadata map differs from an empty one; metadata plays no part
/// in hashing or ordering, so hits with equal scores are unordered.
struct SearchResult
{
    qint64 document = 0;
    double score = 0;
    std::optional<Json> metadata;

    static Result<SearchResult> fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const SearchResult& other) const;
    std::partial_ordering operator<=>(const SearchResult& other) const { return score <=> other.score; }
};

size_t qHash(const SearchResult& result, size_t seed = 0);

/// The reply of the answers request; the selected documents by position.
struct Answers
{
    QString completion;
    QStringList answers;
    EngineId engine;
    EngineId searchEngine;
    QMap<qint64, QString> selectedDocuments;

    /// A position named twice cannot be kept whole, so such a reply is refused.
    static Result<Answers> fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const Answers& other) const = default;
};

size_t qHash(const Answers& answers, size_t seed = 0);

/// The reply of the classifications request.
struct Classification
{
    struct Example
    {
        /// A document position, or the name of the file the example came from.
        std::variant<qint64, QString> source;
        QString label;
        QString text;

        static Result<Example> fromJson(const Json& object);
        Json toJson() const;
        bool operator==(const Example& other) const = default;
    };

    QString completion;
    QString label;
    EngineId engine;
    EngineId searchEngine;
    std::vector<Example> selectedExamples;

    static Result<Classification> fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const Classification& other) const = default;
};

size_t qHash(const Classification::Example& example, size_t seed = 0);
size_t qHash(const Classification& classification, size_t seed = 0);

/// What an uploaded file is meant for.
enum class FilePurpose
{
    search,
    answers,
    classifications,
};

inline constexpr std::array<FilePurpose, 3> allFilePurposes { FilePurpose::search, FilePurpose::answers,
    FilePurpose::classifications };

QString toString(FilePurpose purpose);
/// Exact, case-sensitive.
std::optional<FilePurpose> filePurposeFromString(const QString& text);

/// One uploaded file. Only `size` may change once made.
class File
{
public:
    File(QString id, QString filename, qint64 size, qint64 created);

    const QString& id() const { return m_id; }
    const QString& filename() const { return m_filename; }
    qint64 size = 0;
    QDateTime creationDate() const { return dateFromEpochSeconds(m_created); }
    qint64 createdSeconds() const { return m_created; }

    static Result<File> fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const File& other) const = default;

private:
    QString m_id;
    QString m_filename;
    qint64 m_created = 0;
};

size_t qHash(const File& file, size_t seed = 0);

} // namespace corvane::completionApi
