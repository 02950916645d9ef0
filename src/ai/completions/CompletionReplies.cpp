#include "ai/completions/CompletionReplies.h"

namespace corvane::completionApi {

namespace completion_replies_detail {

Result<QStringList> stringList(const Json& object, const QString& key)
{
    Result<Json> array = requiredArray(object, key);
    if (!array) {
        return array.error();
    }
    QStringList list;
    for (const Json& item : *array) {
        if (!item.is_string()) {
            return AppError(jsonErrorDomain, int(JsonError::WrongType),
                QStringLiteral("An element of \"%1\" is not a string.").arg(key));
        }
        list.push_back(fromStd(item.get<std::string>()));
    }
    return list;
}

Result<EngineId> engineMember(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return decodingError(QStringLiteral("The reply is not an object."));
    }
    return EngineId::fromJson(object.contains(key) ? object[key] : Json());
}

Json stringArray(const QStringList& list)
{
    Json array = Json::array();
    for (const QString& text : list) {
        array.push_back(toStd(text));
    }
    return array;
}

} // namespace completion_replies_detail

// ---- Edit ----

Result<Edit> Edit::fromJson(const Json& object)
{
    Result<Json> choices = requiredArray(object, QStringLiteral("choices"));
    if (!choices) {
        return choices.error();
    }
    Edit edit;
    for (const Json& item : *choices) {
        Result<QString> text = requiredString(item, QStringLiteral("text"));
        if (!text) {
            return text.error();
        }
        Result<qint64> index = requiredInteger(item, QStringLiteral("index"));
        if (!index) {
            return index.error();
        }
        edit.choices.push_back({ *text, *index });
    }
    Result<qint64> created = requiredInteger(object, QStringLiteral("created"));
    if (!created) {
        return created.error();
    }
    edit.created = *created;
    return edit;
}

Json Edit::toJson() const
{
    Json list = Json::array();
    for (const Choice& choice : choices) {
        Json item = Json::object();
        item["text"] = toStd(choice.text);
        item["index"] = choice.index;
        list.push_back(item);
    }
    Json object = Json::object();
    object["choices"] = list;
    object["created"] = created;
    return object;
}

size_t qHash(const Edit::Choice& choice, size_t seed)
{
    return qHashMulti(seed, choice.text, choice.index);
}

size_t qHash(const Edit& edit, size_t seed)
{
    size_t hash = ::qHash(edit.choices.size(), seed);
    for (const Edit::Choice& choice : edit.choices) {
        hash = qHash(choice, hash);
    }
    return ::qHash(edit.created, hash);
}

// ---- SearchResult ----

Result<SearchResult> SearchResult::fromJson(const Json& object)
{
    Result<qint64> document = requiredInteger(object, QStringLiteral("document"));
    if (!document) {
        return document.error();
    }
    Result<double> score = requiredDouble(object, QStringLiteral("score"));
    if (!score) {
        return score.error();
    }
    Result<std::optional<Json>> metadata = optionalObject(object, QStringLiteral("metadata"));
    if (!metadata) {
        return metadata.error();
    }
    return SearchResult { *document, *score, *metadata };
}

Json SearchResult::toJson() const
{
    Json object = Json::object();
    object["document"] = document;
    object["score"] = score;
    if (metadata) {
        object["metadata"] = *metadata;
    }
    return object;
}

bool SearchResult::operator==(const SearchResult& other) const
{
    if (document != other.document || score != other.score || metadata.has_value() != other.metadata.has_value()) {
        return false;
    }
    // The map's key order is not part of its value.
    return !metadata || nlohmann::json(*metadata) == nlohmann::json(*other.metadata);
}

size_t qHash(const SearchResult& result, size_t seed)
{
    return qHashMulti(seed, result.document, result.score == 0 ? 0.0 : result.score);
}

// ---- Answers ----

Result<Answers> Answers::fromJson(const Json& object)
{
    using completion_replies_detail::engineMember;
    Answers answers;
    Result<QString> completion = requiredString(object, QStringLiteral("completion"));
    if (!completion) {
        return completion.error();
    }
    Result<QStringList> list = completion_replies_detail::stringList(object, QStringLiteral("answers"));
    if (!list) {
        return list.error();
    }
    Result<EngineId> engine = engineMember(object, "model");
    if (!engine) {
        return engine.error();
    }
    Result<EngineId> searchEngine = engineMember(object, "search_model");
    if (!searchEngine) {
        return searchEngine.error();
    }
    Result<Json> documents = requiredArray(object, QStringLiteral("selected_documents"));
    if (!documents) {
        return documents.error();
    }
    // The whole list is read before anything goes into the map, so a bad element fails the reply.
    std::vector<std::pair<qint64, QString>> entries;
    for (const Json& item : *documents) {
        Result<qint64> position = requiredInteger(item, QStringLiteral("document"));
        if (!position) {
            return position.error();
        }
        Result<QString> text = requiredString(item, QStringLiteral("text"));
        if (!text) {
            return text.error();
        }
        entries.emplace_back(*position, *text);
    }
    for (const auto& [position, text] : entries) {
        if (answers.selectedDocuments.contains(position)) {
            return decodingError(QStringLiteral("A selected document is named twice."));
        }
        answers.selectedDocuments.insert(position, text);
    }
    answers.completion = *completion;
    answers.answers = *list;
    answers.engine = *engine;
    answers.searchEngine = *searchEngine;
    return answers;
}

Json Answers::toJson() const
{
    Json documents = Json::array();
    for (auto it = selectedDocuments.cbegin(); it != selectedDocuments.cend(); ++it) {
        Json item = Json::object();
        item["document"] = it.key();
        item["text"] = toStd(it.value());
        documents.push_back(item);
    }
    Json object = Json::object();
    object["completion"] = toStd(completion);
    object["answers"] = completion_replies_detail::stringArray(answers);
    object["model"] = engine.toJson();
    object["search_model"] = searchEngine.toJson();
    object["selected_documents"] = documents;
    return object;
}

size_t qHash(const Answers& answers, size_t seed)
{
    size_t hash = qHashMulti(seed, answers.completion, answers.answers, answers.engine, answers.searchEngine);
    for (auto it = answers.selectedDocuments.cbegin(); it != answers.selectedDocuments.cend(); ++it) {
        hash = qHashMulti(hash, it.key(), it.value());
    }
    return hash;
}

// ---- Classification ----

Result<Classification::Example> Classification::Example::fromJson(const Json& object)
{
    Example example;
    // "document" wins when it is a usable integer; any failure there falls back to "file".
    if (Result<qint64> document = requiredInteger(object, QStringLiteral("document")); document) {
        example.source = *document;
    } else if (Result<QString> file = requiredString(object, QStringLiteral("file")); file) {
        example.source = *file;
    } else {
        return decodingError(QStringLiteral("unable to decode document or file"));
    }
    Result<QString> label = requiredString(object, QStringLiteral("label"));
    if (!label) {
        return label.error();
    }
    Result<QString> text = requiredString(object, QStringLiteral("text"));
    if (!text) {
        return text.error();
    }
    example.label = *label;
    example.text = *text;
    return example;
}

Json Classification::Example::toJson() const
{
    Json object = Json::object();
    if (const qint64* document = std::get_if<qint64>(&source)) {
        object["document"] = *document;
    } else {
        object["file"] = toStd(std::get<QString>(source));
    }
    object["label"] = toStd(label);
    object["text"] = toStd(text);
    return object;
}

Result<Classification> Classification::fromJson(const Json& object)
{
    using completion_replies_detail::engineMember;
    Classification classification;
    Result<QString> completion = requiredString(object, QStringLiteral("completion"));
    if (!completion) {
        return completion.error();
    }
    Result<QString> label = requiredString(object, QStringLiteral("label"));
    if (!label) {
        return label.error();
    }
    Result<EngineId> engine = engineMember(object, "model");
    if (!engine) {
        return engine.error();
    }
    Result<EngineId> searchEngine = engineMember(object, "search_model");
    if (!searchEngine) {
        return searchEngine.error();
    }
    Result<Json> examples = requiredArray(object, QStringLiteral("selected_examples"));
    if (!examples) {
        return examples.error();
    }
    for (const Json& item : *examples) {
        Result<Example> example = Example::fromJson(item);
        if (!example) {
            return example.error();
        }
        classification.selectedExamples.push_back(*example);
    }
    classification.completion = *completion;
    classification.label = *label;
    classification.engine = *engine;
    classification.searchEngine = *searchEngine;
    return classification;
}

Json Classification::toJson() const
{
    Json examples = Json::array();
    for (const Example& example : selectedExamples) {
        examples.push_back(example.toJson());
    }
    Json object = Json::object();
    object["completion"] = toStd(completion);
    object["label"] = toStd(label);
    object["model"] = engine.toJson();
    object["search_model"] = searchEngine.toJson();
    object["selected_examples"] = examples;
    return object;
}

size_t qHash(const Classification::Example& example, size_t seed)
{
    const qint64* document = std::get_if<qint64>(&example.source);
    const size_t source
        = document ? qHashMulti(seed, 0, *document) : qHashMulti(seed, 1, std::get<QString>(example.source));
    return qHashMulti(source, example.label, example.text);
}

size_t qHash(const Classification& classification, size_t seed)
{
    size_t hash = qHashMulti(seed, classification.completion, classification.label, classification.engine,
        classification.searchEngine, classification.selectedExamples.size());
    for (const Classification::Example& example : classification.selectedExamples) {
        hash = qHash(example, hash);
    }
    return hash;
}

// ---- File ----

QString toString(FilePurpose purpose)
{
    switch (purpose) {
    case FilePurpose::search:
        return QStringLiteral("search");
    case FilePurpose::answers:
        return QStringLiteral("answers");
    case FilePurpose::classifications:
        return QStringLiteral("classifications");
    }
    return {};
}

std::optional<FilePurpose> filePurposeFromString(const QString& text)
{
    for (FilePurpose purpose : allFilePurposes) {
        if (toString(purpose) == text) {
            return purpose;
        }
    }
    return std::nullopt;
}

File::File(QString id, QString filename, qint64 size, qint64 created)
    : size(size)
    , m_id(std::move(id))
    , m_filename(std::move(filename))
    , m_created(created)
{ }

Result<File> File::fromJson(const Json& object)
{
    Result<QString> id = requiredString(object, QStringLiteral("id"));
    if (!id) {
        return id.error();
    }
    Result<qint64> bytes = requiredInteger(object, QStringLiteral("bytes"));
    if (!bytes) {
        return bytes.error();
    }
    Result<qint64> created = requiredInteger(object, QStringLiteral("created_at"));
    if (!created) {
        return created.error();
    }
    Result<QString> filename = requiredString(object, QStringLiteral("filename"));
    if (!filename) {
        return filename.error();
    }
    return File(*id, *filename, *bytes, *created);
}

Json File::toJson() const
{
    Json object = Json::object();
    object["id"] = toStd(m_id);
    object["bytes"] = size;
    object["created_at"] = m_created;
    object["filename"] = toStd(m_filename);
    return object;
}

size_t qHash(const File& file, size_t seed)
{
    return qHashMulti(seed, file.id(), file.filename(), file.size, file.createdSeconds());
}

} // namespace corvane::completionApi
