/*
 * Builds the details and document previews reported during a retrieval run, and converts them and
 * the step types to and from JSON. One table supplies a step's stored name, display title and
 * icon, so the lookups in both directions agree. Reading goes through small helpers that return an
 * error or nothing and write the value through an out parameter. The two fromJson methods for
 * records turn the first such error into a failed Result, so a caller gets either a whole record
 * or an error. Writing mirrors this by leaving out fields that hold no value.
 */
#include "rag/RAGProgress.h"

#include <QJsonArray>

#include <cmath>

namespace corvane {

// Copies what the panel needs out of the document, so the preview stays usable after the document
// is gone. pageOrChunk is not set here, and preview is set even when the document has no text, in
// which case it holds an empty string.
RAGDocumentPreview RAGDocumentPreview::from(const Document& document)
{
    RAGDocumentPreview preview;
    preview.id = document.id;
    preview.fileName = document.source();
    preview.score = document.relevanceScore;
    // The limit counts UTF-16 code units, so a character outside the basic plane, such as an
    // emoji, uses two of the 100.
    QString text = document.text().left(100);
    // A cut between the halves of a surrogate pair would leave invalid text in the panel.
    if (!text.isEmpty() && text.back().isHighSurrogate()) {
        // Only the last unit can be split by the cut. If unit 100 is the first half of an emoji,
        // 99 units remain.
        text.chop(1);
    }
    preview.preview = text;
    return preview;
}

// Keeps the documents' order and takes the first ones: 30 documents with a limit of 10 give 10
// previews, 4 documents give 4. A limit of zero or less gives an empty list.
QList<RAGDocumentPreview> previewsOf(const DocumentList& documents, qsizetype limit)
{
    QList<RAGDocumentPreview> previews;
    for (qsizetype i = 0; i < documents.size() && i < limit; ++i) {
        previews.append(RAGDocumentPreview::from(documents[i]));
    }
    return previews;
}

RAGStepDetails RAGStepDetails::queryClassification(QString queryType, int targetChunks)
{
    RAGStepDetails details;
    details.queryType = std::move(queryType);
    details.targetChunks = targetChunks;
    return details;
}

RAGStepDetails RAGStepDetails::queryExpansion(QString original, QStringList expanded)
{
    RAGStepDetails details;
    details.originalQuery = std::move(original);
    details.expandedQueries = std::move(expanded);
    return details;
}

// The count goes into totalChunks, the same field deduplication() fills, so a reader needs the
// step type to know which stage a count belongs to. Leaving documents out differs from passing an
// empty list: only the latter is written to JSON, as an empty array.
RAGStepDetails RAGStepDetails::hybridSearch(
    int totalChunks, int queriesUsed, std::optional<QList<RAGDocumentPreview>> documents)
{
    RAGStepDetails details;
    details.totalChunks = totalChunks;
    details.searchQueriesUsed = queriesUsed;
    details.documentsFound = std::move(documents);
    return details;
}

RAGStepDetails RAGStepDetails::deduplication(int beforeCount, int afterCount)
{
    Q_UNUSED(beforeCount);
    RAGStepDetails details;
    details.totalChunks = afterCount;
    return details;
}

RAGStepDetails RAGStepDetails::reranking(
    QList<RAGDocumentPreview> before, QList<RAGDocumentPreview> after, QString model)
{
    RAGStepDetails details;
    details.beforeRanking = std::move(before);
    details.afterRanking = std::move(after);
    details.rerankModel = std::move(model);
    return details;
}

// The only constructor here that sets finalChunkCount, which the progress state prefers over
// totalChunks when it counts documents.
RAGStepDetails RAGStepDetails::finalSelection(int chunkCount, std::optional<double> duration)
{
    RAGStepDetails details;
    details.finalChunkCount = chunkCount;
    details.totalDuration = duration;
    return details;
}

} // namespace corvane

namespace corvane {

namespace rag_progress_detail {

// One row of the step table. The pointers refer to string literals, so they stay valid for the
// whole program.
struct StepTypeNames
{
    RAGStepType type;
    const char* raw;
    const char* display;
    const char* icon;
};

// The row order is the order allCases() returns. The second column is the form written to JSON and
// matched on reading, so changing one of those strings makes records that carry the earlier one
// unreadable. A new step needs a row here, or namesOf() gives it the names of the first row.
constexpr StepTypeNames stepTypeNames[] = {
    { RAGStepType::queryClassification, "query_classification", "Query understanding", "brain.head.profile" },
    { RAGStepType::queryExpansion, "query_expansion", "Query expansion", "text.badge.plus" },
    { RAGStepType::hybridSearch, "hybrid_search", "Finding relevant material", "magnifyingglass" },
    { RAGStepType::deduplication, "deduplication", "Merging results", "rectangle.on.rectangle.slash" },
    { RAGStepType::reranking, "reranking", "Reranking by relevance", "arrow.up.arrow.down" },
    { RAGStepType::rse, "rse", "Weighing best sources", "doc.text.magnifyingglass" },
    { RAGStepType::aiGeneration, "ai_generation", "Synthesizing answer", "sparkles" },
    { RAGStepType::complete, "complete", "Complete", "checkmark.circle" },
};

// Returns a reference into the static table, so it never dangles. A type without a row falls back
// to the first one, which spares the callers a null check.
const StepTypeNames& namesOf(RAGStepType type)
{
    for (const StepTypeNames& names : stepTypeNames) {
        if (names.type == type) {
            return names;
        }
    }
    return stepTypeNames[0];
}

// Builds the one kind of error this reader creates: the code is 1 throughout, and only the
// trailing text tells what failed, as in "Unreadable retrieval progress: targetChunks".
AppError decodingError(const QString& what)
{
    return AppError(QStringLiteral("RAGProgress"), 1, QStringLiteral("Unreadable retrieval progress: ") + what);
}

/// A missing or null key is an absent field.
bool isAbsent(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isUndefined() || value.isNull();
}

// Like the other read helpers, it returns an error on failure and nullopt on success. An absent
// key is a success that leaves the out parameter untouched, so a fresh record keeps its field
// unset.
std::optional<AppError> readString(const QJsonObject& object, const QString& key, std::optional<QString>& out)
{
    if (isAbsent(object, key)) {
        return std::nullopt;
    }
    const QJsonValue value = object.value(key);
    if (!value.isString()) {
        return decodingError(key);
    }
    out = value.toString();
    return std::nullopt;
}

// JSON has a single number type, so whole numbers must be told apart by value: 12.0 is read as 12,
// while 12.5 fails.
std::optional<AppError> readInt(const QJsonObject& object, const QString& key, std::optional<int>& out)
{
    if (isAbsent(object, key)) {
        return std::nullopt;
    }
    const QJsonValue value = object.value(key);
    const double number = value.toDouble();
    if (!value.isDouble() || number != std::floor(number) || std::abs(number) > 2147483647.0) {
        return decodingError(key);
    }
    out = int(number);
    return std::nullopt;
}

std::optional<AppError> readDouble(const QJsonObject& object, const QString& key, std::optional<double>& out)
{
    if (isAbsent(object, key)) {
        return std::nullopt;
    }
    const QJsonValue value = object.value(key);
    if (!value.isDouble()) {
        return decodingError(key);
    }
    out = value.toDouble();
    return std::nullopt;
}

std::optional<AppError> readStrings(const QJsonObject& object, const QString& key, std::optional<QStringList>& out)
{
    if (isAbsent(object, key)) {
        return std::nullopt;
    }
    const QJsonValue value = object.value(key);
    if (!value.isArray()) {
        return decodingError(key);
    }
    // The items are gathered in a local list and handed over only once the last one has passed, so
    // a failure halfway leaves the out parameter as it was. A null item counts as a wrong type
    // here, unlike a null key.
    QStringList list;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isString()) {
            return decodingError(key);
        }
        list << item.toString();
    }
    out = list;
    return std::nullopt;
}

std::optional<AppError> readPreviews(
    const QJsonObject& object, const QString& key, std::optional<QList<RAGDocumentPreview>>& out)
{
    if (isAbsent(object, key)) {
        return std::nullopt;
    }
    const QJsonValue value = object.value(key);
    if (!value.isArray()) {
        return decodingError(key);
    }
    QList<RAGDocumentPreview> list;
    for (const QJsonValue& item : value.toArray()) {
        Result<RAGDocumentPreview> preview = RAGDocumentPreview::fromJson(item);
        if (!preview) {
            // The preview's own error is passed on, so the message names the inner key, such as
            // "score", and not the list that held it. One unreadable preview fails the whole list.
            return preview.error();
        }
        list << preview.value();
    }
    out = list;
    return std::nullopt;
}

QJsonArray previewArray(const QList<RAGDocumentPreview>& previews)
{
    QJsonArray array;
    for (const RAGDocumentPreview& preview : previews) {
        array.append(preview.toJson());
    }
    return array;
}

} // namespace rag_progress_detail

namespace ragStepType {

const QList<RAGStepType>& allCases()
{
    // Built from the table on first use and kept, so the returned reference stays valid and later
    // calls do no work. Initialisation of a local static is thread-safe in C++.
    static const QList<RAGStepType> cases = [] {
        QList<RAGStepType> list;
        for (const rag_progress_detail::StepTypeNames& names : rag_progress_detail::stepTypeNames) {
            list << names.type;
        }
        return list;
    }();
    return cases;
}

QString rawValue(RAGStepType type)
{
    return QString::fromLatin1(rag_progress_detail::namesOf(type).raw);
}

// Unlike namesOf(), this has no fallback row: an unknown name gives nullopt, which fromJson()
// turns into an error instead of mistaking it for the first step.
std::optional<RAGStepType> fromRawValue(const QString& raw)
{
    for (const rag_progress_detail::StepTypeNames& names : rag_progress_detail::stepTypeNames) {
        if (raw == QLatin1String(names.raw)) {
            return names.type;
        }
    }
    return std::nullopt;
}

QString displayName(RAGStepType type)
{
    return QString::fromLatin1(rag_progress_detail::namesOf(type).display);
}

QString icon(RAGStepType type)
{
    return QString::fromLatin1(rag_progress_detail::namesOf(type).icon);
}

QJsonValue toJson(RAGStepType type)
{
    return rawValue(type);
}

Result<RAGStepType> fromJson(const QJsonValue& value)
{
    // A value that is not a string and a string that names no step both end up as nullopt, and so
    // give the same error.
    const std::optional<RAGStepType> type = value.isString() ? fromRawValue(value.toString()) : std::nullopt;
    if (!type) {
        return rag_progress_detail::decodingError(QStringLiteral("step type"));
    }
    return *type;
}

} // namespace ragStepType

QJsonObject RAGDocumentPreview::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("id"), id);
    object.insert(QStringLiteral("fileName"), fileName);
    if (pageOrChunk) {
        object.insert(QStringLiteral("pageOrChunk"), *pageOrChunk);
    }
    // Widening a float to double loses nothing, so the cast back to float in fromJson() restores
    // the same score.
    object.insert(QStringLiteral("score"), double(score));
    if (preview) {
        object.insert(QStringLiteral("preview"), *preview);
    }
    return object;
}

// Checks the three required fields before building anything, then reads the two optional ones.
// Keys it does not know are ignored.
Result<RAGDocumentPreview> RAGDocumentPreview::fromJson(const QJsonValue& value)
{
    using namespace rag_progress_detail;
    if (!value.isObject()) {
        return decodingError(QStringLiteral("document preview"));
    }
    const QJsonObject object = value.toObject();
    const QJsonValue idValue = object.value(QStringLiteral("id"));
    const QJsonValue fileValue = object.value(QStringLiteral("fileName"));
    const QJsonValue scoreValue = object.value(QStringLiteral("score"));
    // A missing key yields an undefined value, which is not a string, so this one test covers
    // missing, null and wrongly typed ids. The two checks below work the same way.
    if (!idValue.isString()) {
        return decodingError(QStringLiteral("id"));
    }
    if (!fileValue.isString()) {
        return decodingError(QStringLiteral("fileName"));
    }
    if (!scoreValue.isDouble()) {
        return decodingError(QStringLiteral("score"));
    }
    RAGDocumentPreview preview;
    preview.id = idValue.toString();
    preview.fileName = fileValue.toString();
    preview.score = float(scoreValue.toDouble());
    if (std::optional<AppError> error = readString(object, QStringLiteral("pageOrChunk"), preview.pageOrChunk)) {
        return *error;
    }
    if (std::optional<AppError> error = readString(object, QStringLiteral("preview"), preview.preview)) {
        return *error;
    }
    return preview;
}

// The keys must match those in fromJson() letter for letter: a key that differs would be read back
// as an absent field, without an error. A new field therefore needs an entry in both methods.
QJsonObject RAGStepDetails::toJson() const
{
    using namespace rag_progress_detail;
    QJsonObject object;
    if (queryType) {
        object.insert(QStringLiteral("queryType"), *queryType);
    }
    if (targetChunks) {
        object.insert(QStringLiteral("targetChunks"), *targetChunks);
    }
    if (originalQuery) {
        object.insert(QStringLiteral("originalQuery"), *originalQuery);
    }
    if (expandedQueries) {
        object.insert(QStringLiteral("expandedQueries"), QJsonArray::fromStringList(*expandedQueries));
    }
    if (documentsFound) {
        // An engaged but empty list is written as an empty array and comes back engaged, so "found
        // nothing" stays distinct from "not reported".
        object.insert(QStringLiteral("documentsFound"), previewArray(*documentsFound));
    }
    if (totalChunks) {
        object.insert(QStringLiteral("totalChunks"), *totalChunks);
    }
    if (searchQueriesUsed) {
        object.insert(QStringLiteral("searchQueriesUsed"), *searchQueriesUsed);
    }
    if (beforeRanking) {
        object.insert(QStringLiteral("beforeRanking"), previewArray(*beforeRanking));
    }
    if (afterRanking) {
        object.insert(QStringLiteral("afterRanking"), previewArray(*afterRanking));
    }
    if (rerankModel) {
        object.insert(QStringLiteral("rerankModel"), *rerankModel);
    }
    if (finalChunkCount) {
        object.insert(QStringLiteral("finalChunkCount"), *finalChunkCount);
    }
    if (totalDuration) {
        object.insert(QStringLiteral("totalDuration"), *totalDuration);
    }
    return object;
}

Result<RAGStepDetails> RAGStepDetails::fromJson(const QJsonValue& value)
{
    using namespace rag_progress_detail;
    if (!value.isObject()) {
        return decodingError(QStringLiteral("step details"));
    }
    const QJsonObject object = value.toObject();
    RAGStepDetails details;
    // The braces guarantee that the readers run from top to bottom, and all of them run even after
    // one fails. The loop below then reports the first failure in this order: if targetChunks and
    // totalDuration are both wrong, the error names targetChunks. The partly filled details are
    // dropped in that case.
    const std::optional<AppError> errors[] = {
        readString(object, QStringLiteral("queryType"), details.queryType),
        readInt(object, QStringLiteral("targetChunks"), details.targetChunks),
        readString(object, QStringLiteral("originalQuery"), details.originalQuery),
        readStrings(object, QStringLiteral("expandedQueries"), details.expandedQueries),
        readPreviews(object, QStringLiteral("documentsFound"), details.documentsFound),
        readInt(object, QStringLiteral("totalChunks"), details.totalChunks),
        readInt(object, QStringLiteral("searchQueriesUsed"), details.searchQueriesUsed),
        readPreviews(object, QStringLiteral("beforeRanking"), details.beforeRanking),
        readPreviews(object, QStringLiteral("afterRanking"), details.afterRanking),
        readString(object, QStringLiteral("rerankModel"), details.rerankModel),
        readInt(object, QStringLiteral("finalChunkCount"), details.finalChunkCount),
        readDouble(object, QStringLiteral("totalDuration"), details.totalDuration),
    };
    for (const std::optional<AppError>& error : errors) {
        if (error) {
            return *error;
        }
    }
    return details;
}

} // namespace corvane
