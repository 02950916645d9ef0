#pragma once

#include "agent/ReActTool.h"
#include "brain/indexing/IndexingVocabulary.h"
#include "foundation/ModelFileNames.h"

#include <QDateTime>
#include <QHash>
#include <QList>

#include <memory>
#include <optional>

namespace corvane::agent {

/// Which of a brain's file records a query keeps.
struct BrainFileRecordFilter
{
    std::optional<QList<indexing::FileLoadedType>> statuses;
    /// Matched anywhere in the path, without case and accents.
    std::optional<QString> pathContains;
    std::optional<int> limit;
};

/// One file record of a brain, copied out of the store.
struct BrainFileRecord
{
    QString path;
    indexing::FileLoadedType status = indexing::FileLoadedType::NotIndexed;
    std::optional<QString> error;
    std::optional<QDateTime> createdTime;
    /// The stored size in kilobytes of 1,024 bytes.
    qint32 sizeKB = 0;
};

/// The brain file records as the file query tool reads them: read-only questions with fixed
/// shapes, never a query text of the model's. A brain that does not exist has no files.
class BrainFileRecords
{
public:
    virtual ~BrainFileRecords() = default;
    /// The brain's files that pass `filter`, newest created first, cut to its limit.
    virtual Result<QList<BrainFileRecord>> files(const QString& brainName, const BrainFileRecordFilter& filter) = 0;
    /// How many of the brain's files are in each state.
    virtual Result<QHash<indexing::FileLoadedType, int>> statusBreakdown(const QString& brainName) = 0;
};

struct CoreDataQueryInput
{
    QString queryType;
    /// An integer is taken as its decimal text; any other value that is not text counts as absent.
    std::optional<QString> brainName;
    std::optional<QString> status;
    std::optional<QString> searchTerm;
    std::optional<qint64> limit;
    static QString schema();
    static Result<CoreDataQueryInput> decode(const Json& object);
};

/// Answers questions about one brain's files (counts, listings, failures, sizes, states) from the
/// brain store, without reading any file's contents.
class ReActCoreDataQueryTool : public TypedTool<CoreDataQueryInput>
{
public:
    /// The files are listed by the names `fileNames` gives them (a fresh set of names when none).
    explicit ReActCoreDataQueryTool(
        std::shared_ptr<BrainFileRecords> records, std::shared_ptr<ModelFileNames> fileNames = nullptr);
    QString name() const override;
    QString description() const override;

    /// The states a status text stands for; none for a text that names no state.
    static std::optional<QList<indexing::FileLoadedType>> mapStatus(const QString& status);
    /// A byte count in decimal units, KB, MB or GB only.
    static QString formattedFileSize(qint64 bytes);

protected:
    QCoro::Task<Result<ReActToolResult>> execute(CoreDataQueryInput input, StatusSink* status) override;

private:
    Result<QString> performQuery(const QString& type, const QString& brainName,
        const std::optional<QString>& statusFilter, const std::optional<QString>& searchTerm, int limit) const;

    std::shared_ptr<BrainFileRecords> m_records;
    std::shared_ptr<ModelFileNames> m_fileNames;
};

} // namespace corvane::agent
