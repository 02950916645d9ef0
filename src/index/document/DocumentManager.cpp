#include "index/document/DocumentManager.h"

#include "foundation/AtomicFile.h"
#include "foundation/DebugLog.h"

#include <QCryptographicHash>
#include <QFile>
#include <QIODevice>
#include <QSet>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace corvane {

namespace documentmanager_detail {

QString nfc(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

std::string stdText(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), size_t(utf8.size()));
}

QString qtText(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void normalize(Document& document)
{
    document.id = nfc(document.id);
    document.content.metadata.source = nfc(document.content.metadata.source);
    document.md5 = nfc(document.md5);
}

/// One element of the file: {"<id>": {"page_content", "metadata": {"source", "context"}, "md5", "position"}}.
nlohmann::json element(const Document& document)
{
    nlohmann::json body = nlohmann::json::object();
    body["page_content"] = stdText(document.text());
    body["metadata"] = { { "source", stdText(document.source()) }, { "context", stdText(document.contextText()) } };
    body["md5"] = stdText(document.md5);
    body["position"] = document.position;
    nlohmann::json wrapper = nlohmann::json::object();
    wrapper[stdText(document.id)] = std::move(body);
    return wrapper;
}

/// Reads one element; nothing when it is not a readable chunk.
std::optional<Document> readElement(const nlohmann::json& item)
{
    if (!item.is_object() || item.empty()) {
        return std::nullopt;
    }
    const auto member = item.begin();
    const nlohmann::json& body = member.value();
    if (!body.is_object()) {
        return std::nullopt;
    }
    const auto text = body.find("page_content");
    const auto metadata = body.find("metadata");
    if (text == body.end() || !text->is_string() || metadata == body.end() || !metadata->is_object()) {
        return std::nullopt;
    }
    Document document;
    document.id = qtText(member.key());
    document.content.page_content = qtText(text->get_ref<const std::string&>());
    const auto md5 = body.find("md5");
    if (md5 != body.end() && md5->is_string() && !md5->get_ref<const std::string&>().empty()) {
        document.md5 = qtText(md5->get_ref<const std::string&>());
    } else {
        print("md5 is empty");
        document.md5 = chunkMd5(document.content.page_content);
    }
    const auto source = metadata->find("source");
    if (source != metadata->end() && source->is_string()) {
        document.content.metadata.source = qtText(source->get_ref<const std::string&>());
    } else {
        print("Failed to convert 'source' to String");
    }
    const auto context = metadata->find("context");
    document.content.metadata.context = context != metadata->end() && context->is_string()
        ? qtText(context->get_ref<const std::string&>())
        : QString();
    const auto position = body.find("position");
    document.position = position != body.end() && position->is_number_integer() ? position->get<qint64>() : -1;
    normalize(document);
    return document;
}

} // namespace documentmanager_detail

using namespace documentmanager_detail;

QString chunkMd5(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

DocumentManager::DocumentManager(QString path)
    : m_path(std::move(path))
{
    load();
}

DocumentManager::DocumentManager(DocumentList documents)
{
    for (Document& document : documents) {
        normalize(document);
        m_documentsPathMap[document.source()].append(document);
    }
    m_documents = std::move(documents);
    m_loadState = LoadState::Loaded;
}

void DocumentManager::load()
{
    if (!QFile::exists(m_path)) {
        print("File does not exist");
        m_loadState = LoadState::Missing;
        return;
    }
    m_loadState = LoadState::Unreadable;
    Result<QByteArray> bytes = readFile(m_path, maxFileBytes);
    if (!bytes) {
        print("Failed to load file: ", bytes.error());
        return;
    }
    nlohmann::json parsed
        = nlohmann::json::parse(bytes->constData(), bytes->constData() + bytes->size(), nullptr, false);
    bytes = QByteArray();
    if (parsed.is_discarded()) {
        print("Failed to decode JSON: ", m_path);
        return;
    }
    if (!parsed.is_array()
        || !std::all_of(parsed.begin(), parsed.end(), [](const nlohmann::json& item) { return item.is_object(); })) {
        return;
    }
    m_documents.reserve(qsizetype(parsed.size()));
    for (const nlohmann::json& item : parsed) {
        std::optional<Document> document = readElement(item);
        if (!document) {
            // The row must stay taken: dropping it would pair every later chunk with the vector of
            // the chunk after it.
            ++m_damagedRows;
            document.emplace();
        }
        m_documentsPathMap[document->source()].append(*document);
        m_documents.append(std::move(*document));
    }
    m_loadState = LoadState::Loaded;
    print(QStringLiteral("Total documents found in ") + m_path, m_documents.size());
}

QByteArray DocumentManager::serialize(const DocumentList& documents)
{
    QByteArray out;
    out.append('[');
    for (qsizetype i = 0; i < documents.size(); ++i) {
        if (i > 0) {
            out.append(',');
        }
        const std::string text = element(documents[i]).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        out.append(text.data(), qsizetype(text.size()));
    }
    out.append(']');
    return out;
}

Result<void> DocumentManager::save()
{
    if (!m_dirty) {
        print("DocumentManager: No changes to save, skipping write");
        return {};
    }
    if (m_path.isEmpty()) {
        return AppError(QStringLiteral("VectorStore"), -1, QStringLiteral("This chunk store has no file."));
    }
    if (m_loadState == LoadState::Unreadable) {
        return AppError(QStringLiteral("VectorStore"), -1,
            QStringLiteral("The chunk store could not be read; it is kept as it is until the brain is indexed again."));
    }
    qint64 written = 0;
    const DocumentList& documents = m_documents;
    Result<void> saved = writeFileAtomically(m_path, [&](QIODevice& device) -> Result<void> {
        // Streamed in slices so that a large store is never held twice in memory as text.
        constexpr qsizetype slice = 2000;
        if (device.write("[", 1) != 1) {
            return AppError(fileErrorDomain, int(FileError::WriteFailed), device.errorString());
        }
        for (qsizetype start = 0; start < documents.size(); start += slice) {
            QByteArray part = serialize(documents.mid(start, slice));
            part = part.mid(1, part.size() - 2);
            if (start > 0) {
                part.prepend(',');
            }
            if (device.write(part) != part.size()) {
                return AppError(fileErrorDomain, int(FileError::WriteFailed), device.errorString());
            }
            written += part.size();
        }
        if (device.write("]", 1) != 1) {
            return AppError(fileErrorDomain, int(FileError::WriteFailed), device.errorString());
        }
        written += 2;
        return {};
    });
    if (!saved) {
        print("Failed to save file: ", saved.error());
        return saved;
    }
    m_dirty = false;
    if (m_loadState == LoadState::Missing) {
        m_loadState = LoadState::Loaded;
    }
    print(QStringLiteral("Saved JSON file to: ") + m_path + QStringLiteral(" (") + QString::number(written)
        + QStringLiteral(" bytes)"));
    return {};
}

void DocumentManager::addDocuments(const DocumentList& documents)
{
    print("Adding documents", documents.size());
    for (Document document : documents) {
        normalize(document);
        m_documents.append(std::move(document));
    }
    if (!documents.isEmpty()) {
        m_dirty = true;
    }
}

qsizetype DocumentManager::deleteIndexes(QList<qint64> indexes)
{
    print("delete indexes");
    std::sort(indexes.begin(), indexes.end(), std::greater<>());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    print("sortedIndexes", indexes);
    qsizetype removed = 0;
    for (qint64 index : indexes) {
        if (index >= 0 && index < m_documents.size()) {
            print("deleting index", index);
            m_documents.removeAt(index);
            ++removed;
        }
    }
    if (!indexes.isEmpty()) {
        m_dirty = true;
    }
    return removed;
}

std::optional<Document> DocumentManager::document(qint64 index) const
{
    if (index < 0 || index >= m_documents.size()) {
        return std::nullopt;
    }
    return m_documents[index];
}

DocumentList DocumentManager::getDocsByID(const QStringList& ids) const
{
    QSet<QString> wanted;
    for (const QString& id : ids) {
        wanted.insert(nfc(id));
    }
    DocumentList found;
    for (const Document& document : m_documents) {
        if (wanted.contains(document.id)) {
            found.append(document);
        }
    }
    return found;
}

QMap<QString, DocumentList> DocumentManager::getDocuments(const QStringList& paths) const
{
    QMap<QString, DocumentList> bySource;
    QHash<QString, QString> given;
    for (const QString& path : paths) {
        bySource.insert(path, {});
        given.insert(nfc(path), path);
    }
    for (const Document& document : m_documents) {
        const auto key = given.constFind(document.source());
        if (key != given.constEnd()) {
            bySource[*key].append(document);
        }
    }
    for (DocumentList& list : bySource) {
        std::stable_sort(
            list.begin(), list.end(), [](const Document& a, const Document& b) { return a.position < b.position; });
    }
    return bySource;
}

QList<qint64> DocumentManager::findIndexesWithMatchingSource(const QString& source) const
{
    const QString key = nfc(source);
    QList<qint64> rows;
    for (qsizetype i = 0; i < m_documents.size(); ++i) {
        if (m_documents[i].source() == key) {
            rows.append(i);
        }
    }
    return rows;
}

QStringList DocumentManager::findIdsWithMatchingSource(const QString& source) const
{
    const QString key = nfc(source);
    QStringList ids;
    for (const Document& document : m_documents) {
        if (document.source() == key) {
            ids.append(document.id);
        }
    }
    return ids;
}

DocumentList DocumentManager::returnNonDuplicateDocs(const DocumentList& newDocs, const QString& source) const
{
    const QString key = nfc(source);
    QSet<QString> stored;
    for (const Document& document : m_documents) {
        if (document.source() == key) {
            stored.insert(document.md5);
        }
    }
    DocumentList fresh;
    for (const Document& document : newDocs) {
        if (!stored.contains(nfc(document.md5))) {
            fresh.append(document);
        }
    }
    return fresh;
}

QList<qint64> DocumentManager::returnDeletedDocsPosition(const DocumentList& newDocs, const QString& source) const
{
    const QString key = nfc(source);
    QSet<QString> incoming;
    for (const Document& document : newDocs) {
        incoming.insert(nfc(document.md5));
    }
    QList<qint64> rows;
    for (qsizetype i = 0; i < m_documents.size(); ++i) {
        const Document& document = m_documents[i];
        if (document.source() == key && !incoming.contains(document.md5)) {
            rows.append(i);
        }
    }
    return rows;
}

DocumentList DocumentManager::findDocumentsByPosition(qint64 position, const QString& path) const
{
    const QString key = nfc(path);
    DocumentList found;
    for (const Document& document : m_documents) {
        if (document.position == position && document.source() == key) {
            found.append(document);
        }
    }
    return found;
}

std::optional<Document> DocumentManager::findFirstDocumentByPosition(qint64 position, const QString& path) const
{
    const DocumentList found = findDocumentsByPosition(position, path);
    if (found.isEmpty()) {
        return std::nullopt;
    }
    return found.first();
}

DocumentList DocumentManager::findDocumentsInPositionRange(
    qint64 start, qint64 end, const std::optional<QString>& path) const
{
    const std::optional<QString> key = path ? std::optional<QString>(nfc(*path)) : std::nullopt;
    DocumentList found;
    for (const Document& document : m_documents) {
        if (document.position >= start && document.position <= end && (!key || document.source() == *key)) {
            found.append(document);
        }
    }
    return found;
}

} // namespace corvane
