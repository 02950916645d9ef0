#include "index/document/DocumentManager.h"

#include <cerrno>

#include "foundation/AtomicFile.h"
#include "foundation/DebugLog.h"
#include "foundation/FileTail.h"
#include "index/document/FastJsonMember.h"
#include "index/document/FileVersion.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <QUuid>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <utility>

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

std::optional<std::string_view> stringOf(const std::optional<simdjson::dom::element>& value)
{
    std::string_view text;
    if (!value || value->get(text) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    return text;
}

QString qtText(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

/// `readElement` over simdjson's tree. An element is one object whose first member in key order
/// (a repeated key's last value) is the chunk, exactly as the std::map-based reader saw it.
std::optional<Document> readFastElement(simdjson::dom::object item)
{
    std::optional<std::string_view> firstKey;
    simdjson::dom::element firstValue;
    for (simdjson::dom::key_value_pair member : item) {
        if (!firstKey || member.key <= *firstKey) {
            firstKey = member.key;
            firstValue = member.value;
        }
    }
    simdjson::dom::object body;
    if (!firstKey || firstValue.get(body) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    const std::optional<std::string_view> text = stringOf(fastjson::lastMember(body, "page_content"));
    const std::optional<simdjson::dom::element> metadataValue = fastjson::lastMember(body, "metadata");
    simdjson::dom::object metadata;
    if (!text || !metadataValue || metadataValue->get(metadata) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    Document document;
    document.id = qtText(*firstKey);
    document.content.page_content = qtText(*text);
    const std::optional<std::string_view> md5 = stringOf(fastjson::lastMember(body, "md5"));
    if (md5 && !md5->empty()) {
        document.md5 = qtText(*md5);
    } else {
        print("md5 is empty");
        document.md5 = chunkMd5(document.content.page_content);
    }
    if (const auto source = stringOf(fastjson::lastMember(metadata, "source"))) {
        document.content.metadata.source = qtText(*source);
    } else {
        print("Failed to convert 'source' to String");
    }
    const auto context = stringOf(fastjson::lastMember(metadata, "context"));
    document.content.metadata.context = context ? qtText(*context) : QString();
    document.position = -1;
    if (const auto position = fastjson::lastMember(body, "position")) {
        int64_t signedValue = 0;
        uint64_t unsignedValue = 0;
        if (position->get(signedValue) == simdjson::SUCCESS) {
            document.position = signedValue;
        } else if (position->get(unsignedValue) == simdjson::SUCCESS) {
            // Above the signed range, as the reader before converted it.
            document.position = qint64(unsignedValue);
        }
    }
    normalize(document);
    return document;
}

/// Appends `text` as a JSON string the way nlohmann's dump writes it (UTF-8 kept, control
/// characters escaped, "\u" escapes in lower-case hexadecimal).
void appendJsonString(QByteArray& out, const QByteArray& utf8)
{
    static constexpr char hex[] = "0123456789abcdef";
    out.append('"');
    const char* data = utf8.constData();
    const qsizetype size = utf8.size();
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        if (c >= 0x20 && c != '"' && c != '\\') {
            continue;
        }
        out.append(data + plainFrom, i - plainFrom);
        plainFrom = i + 1;
        switch (c) {
        case '"':
            out.append("\\\"", 2);
            break;
        case '\\':
            out.append("\\\\", 2);
            break;
        case '\b':
            out.append("\\b", 2);
            break;
        case '\f':
            out.append("\\f", 2);
            break;
        case '\n':
            out.append("\\n", 2);
            break;
        case '\r':
            out.append("\\r", 2);
            break;
        case '\t':
            out.append("\\t", 2);
            break;
        default: {
            const char escaped[] = { '\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xf] };
            out.append(escaped, 6);
        }
        }
    }
    out.append(data + plainFrom, size - plainFrom);
    out.append('"');
}

/// One element in the stored layout: members in key order, no spaces, as nlohmann's dump of
/// `element()` writes it. Text that is not valid UTF-8 (a lone surrogate in a QString) goes
/// through nlohmann's own replacement instead; false then.
bool appendElement(QByteArray& out, const Document& document)
{
    const QByteArray id = document.id.toUtf8();
    const QByteArray text = document.text().toUtf8();
    const QByteArray source = document.source().toUtf8();
    const QByteArray context = document.contextText().toUtf8();
    const QByteArray md5 = document.md5.toUtf8();
    for (const QByteArray* part : { &id, &text, &source, &context, &md5 }) {
        if (!simdjson::validate_utf8(part->constData(), size_t(part->size()))) {
            const std::string dumped = element(document).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            out.append(dumped.data(), qsizetype(dumped.size()));
            return false;
        }
    }
    out.append("{", 1);
    appendJsonString(out, id);
    out.append(":{\"md5\":", 8);
    appendJsonString(out, md5);
    out.append(",\"metadata\":{\"context\":", 23);
    appendJsonString(out, context);
    out.append(",\"source\":", 10);
    appendJsonString(out, source);
    out.append("},\"page_content\":", 17);
    appendJsonString(out, text);
    out.append(",\"position\":", 12);
    char number[24];
    const auto written = std::to_chars(number, number + sizeof number, document.position);
    out.append(number, qsizetype(written.ptr - number));
    out.append("}}", 2);
    return true;
}

/// Whether the text read back from its UTF-8 is the text: not with a lone surrogate (written as a
/// replacement) nor a leading byte-order mark (which reading skips).
bool readsBackWhole(const QString& text)
{
    if (text.startsWith(QChar(QChar::ByteOrderMark))) {
        return false;
    }
    const qsizetype size = text.size();
    const QChar* units = text.constData();
    for (qsizetype i = 0; i < size; ++i) {
        if (units[i].isHighSurrogate() && i + 1 < size && units[i + 1].isLowSurrogate()) {
            ++i;
        } else if (units[i].isSurrogate()) {
            return false;
        }
    }
    return true;
}

/// The text, context and hash of an element `appendElement` wrote (nothing else is set).
std::optional<Document> savedTexts(const QByteArray& element)
{
    simdjson::dom::parser parser;
    simdjson::dom::object wrapper;
    const simdjson::padded_string padded(element.constData(), size_t(element.size()));
    if (parser.parse(padded).get(wrapper) != simdjson::SUCCESS || wrapper.begin() == wrapper.end()) {
        return std::nullopt;
    }
    simdjson::dom::object body;
    simdjson::dom::object metadata;
    if ((*wrapper.begin()).value.get(body) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    const std::optional<std::string_view> text = stringOf(fastjson::lastMember(body, "page_content"));
    const std::optional<simdjson::dom::element> metadataValue = fastjson::lastMember(body, "metadata");
    if (!text || !metadataValue || metadataValue->get(metadata) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    const std::optional<std::string_view> context = stringOf(fastjson::lastMember(metadata, "context"));
    Document saved;
    saved.content.page_content = qtText(*text);
    saved.content.metadata.context = context ? qtText(*context) : QString();
    const std::optional<std::string_view> md5 = stringOf(fastjson::lastMember(body, "md5"));
    saved.md5 = md5 ? qtText(*md5) : QString();
    return saved;
}

/// The whole file in a buffer with the room after it that simdjson reads past the end, read
/// straight into that buffer so that the text is not copied again. Nothing when the plain read
/// must decide (a folder, an unreadable file, one over the size limit, one that changed size while
/// it was read), which then reports as it always has.
std::optional<simdjson::padded_string> readPadded(const QString& path)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const qint64 size = file.size();
    if (size <= 0 || size > DocumentManager::maxFileBytes) {
        return std::nullopt;
    }
    simdjson::padded_string buffer(static_cast<size_t>(size));
    qint64 done = 0;
    while (done < size) {
        const qint64 got = file.read(buffer.data() + done, size - done);
        if (got <= 0) {
            return std::nullopt;
        }
        done += got;
    }
    char more = 0;
    if (file.read(&more, 1) != 0) {
        return std::nullopt;
    }
    return buffer;
}

/// Stores are written in slices of this size, so that a large one is never held twice in memory
/// as text.
constexpr qsizetype slice = qsizetype(4) << 20;

/// Writes out `part` once it holds a slice, or whatever it holds when `whatever`, adding what was
/// written to `written`.
Result<void> flushSlice(QIODevice& device, QByteArray& part, bool whatever, qint64& written)
{
    if (part.isEmpty() || (!whatever && part.size() < slice)) {
        return {};
    }
    errno = 0;
    if (device.write(part) != part.size()) {
        return AppError(fileErrorDomain, int(FileError::WriteFailed), writeFailureReason(device));
    }
    written += part.size();
    part.resize(0);
    return {};
}

} // namespace documentmanager_detail

using namespace documentmanager_detail;

QString chunkMd5(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString newChunkId()
{
    // The time and the count within its millisecond read as one number, which only grows: a clock
    // set back or more than 4,096 ids in one millisecond still give ids in the order they are made.
    static std::atomic<quint64> lastStamp { 0 };
    const quint64 now = quint64(std::max<qint64>(0, QDateTime::currentMSecsSinceEpoch())) << 12;
    quint64 previous = lastStamp.load(std::memory_order_relaxed);
    quint64 stamp = 0;
    do {
        stamp = std::max(now, previous + 1);
    } while (!lastStamp.compare_exchange_weak(previous, stamp, std::memory_order_relaxed));
    const quint64 milliseconds = (stamp >> 12) & 0xFFFFFFFFFFFFULL;
    const quint64 random = QRandomGenerator::global()->generate64();
    const QUuid id(uint(milliseconds >> 16), ushort(milliseconds & 0xFFFF), ushort(0x7000 | (stamp & 0xFFF)),
        uchar(0x80 | ((random >> 56) & 0x3F)), uchar(random >> 48), uchar(random >> 40), uchar(random >> 32),
        uchar(random >> 24), uchar(random >> 16), uchar(random >> 8), uchar(random));
    return id.toString(QUuid::WithoutBraces).toUpper();
}

DocumentManager::DocumentManager(QString path)
    : m_path(std::move(path))
{
    // A save may be writing its new rows into the file while it is read (readers that do not hold
    // the brain folder's lock): the bytes are then no list until it is done, which it is within
    // moments. A file that does not parse rows no rows, so loading again starts from empty.
    constexpr int attempts = 100;
    for (int attempt = 1;; ++attempt) {
        const std::optional<FileVersion> before = FileVersion::of(m_path);
        load();
        const bool changing = before != FileVersion::of(m_path) || QFile::exists(FileTail::pathFor(m_path));
        if (m_loadState != LoadState::Unreadable || !changing || attempt == attempts) {
            return;
        }
        QThread::msleep(20);
    }
}

DocumentManager::DocumentManager(DocumentList documents)
{
    m_rows.reserve(documents.size());
    m_held.reserve(size_t(documents.size()));
    for (Document& document : documents) {
        normalize(document);
        appendRow(std::move(document));
    }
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
    std::optional<simdjson::padded_string> padded = readPadded(m_path);
    Result<QByteArray> bytes = padded ? Result<QByteArray>(QByteArray()) : readFile(m_path, maxFileBytes);
    if (!bytes) {
        print("Failed to load file: ", bytes.error());
        return;
    }
    if (!padded) {
        padded.emplace(bytes->constData(), size_t(bytes->size()));
        bytes = QByteArray();
    }
    // simdjson reads the file at several times the speed of the DOM reader. It refuses a few things
    // that reader accepts (a byte-order mark, numbers beyond double range, nesting deeper than 1024):
    // for those files the DOM reader decides, so a file loads exactly as it always has.
    {
        simdjson::dom::parser fast;
        simdjson::dom::element root;
        if (fast.parse(*padded).get(root) == simdjson::SUCCESS) {
            padded.reset();
            simdjson::dom::array items;
            if (root.get(items) != simdjson::SUCCESS) {
                return;
            }
            for (simdjson::dom::element item : items) {
                if (!item.is_object()) {
                    return;
                }
            }
            m_rows.reserve(qsizetype(items.size()));
            m_held.reserve(items.size());
            for (simdjson::dom::element item : items) {
                std::optional<Document> document = readFastElement(item.get_object().value_unsafe());
                addLoaded(std::move(document));
            }
            m_loadState = LoadState::Loaded;
            print(QStringLiteral("Total documents found"), m_rows.size());
            return;
        }
    }
    nlohmann::json parsed = nlohmann::json::parse(padded->data(), padded->data() + padded->size(), nullptr, false);
    padded.reset();
    if (parsed.is_discarded()) {
        print("Failed to decode JSON: ", LoggedPath(m_path));
        return;
    }
    if (!parsed.is_array()
        || !std::all_of(parsed.begin(), parsed.end(), [](const nlohmann::json& item) { return item.is_object(); })) {
        return;
    }
    m_rows.reserve(qsizetype(parsed.size()));
    m_held.reserve(parsed.size());
    for (const nlohmann::json& item : parsed) {
        addLoaded(readElement(item));
    }
    m_loadState = LoadState::Loaded;
    print(QStringLiteral("Total documents found"), m_rows.size());
}

void DocumentManager::addLoaded(std::optional<Document> document)
{
    if (!document) {
        // The row must stay taken: dropping it would pair every later chunk with the vector of
        // the chunk after it.
        ++m_damagedRows;
        document.emplace();
    }
    appendRow(std::move(*document));
}

void DocumentManager::appendRow(Document document)
{
    if (!m_spans.empty()) {
        m_spans.push_back(SavedSpan());
    }
    m_rows.append(document.id, document.source(), document.position);
    // The row's source is the one string its source's rows share, not a copy per chunk.
    document.content.metadata.source = m_rows.source(m_rows.size() - 1);
    m_held.push_back(std::make_unique<Document>(std::move(document)));
}

QList<qint64> DocumentManager::rowsOf(const QString& normalizedSource) const
{
    return m_rows.rowsOf(normalizedSource);
}

QByteArray DocumentManager::serialize(const DocumentList& documents)
{
    QByteArray out;
    out.append('[');
    for (qsizetype i = 0; i < documents.size(); ++i) {
        if (i > 0) {
            out.append(',');
        }
        appendElement(out, documents[i]);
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
    if (Result<void> saved = saveTo(m_path); !saved) {
        return saved;
    }
    markSaved();
    return {};
}

Result<void> DocumentManager::saveTo(const QString& path) const
{
    m_written.reset();
    if (m_loadState == LoadState::Unreadable) {
        return AppError(QStringLiteral("VectorStore"), -1,
            QStringLiteral("The chunk store could not be read; it is kept as it is until the brain is indexed again."));
    }
    WrittenCopy copy;
    copy.changes = m_changes;
    copy.spans.resize(size_t(m_rows.size()));
    qint64 written = 0;
    Result<void> saved = writeFileAtomically(path, [&](QIODevice& device) -> Result<void> {
        QByteArray part;
        part.reserve(slice + slice / 4);
        auto flush = [&](bool whatever) -> Result<void> {
            return flushSlice(device, part, whatever, written);
        };
        // Saved rows that follow each other in the last file are copied as one run of its bytes,
        // the commas between them included.
        qint64 runFrom = -1;
        qint64 runTo = -1;
        auto copyRun = [&]() -> Result<void> {
            while (runFrom < runTo) {
                const qint64 take = std::min<qint64>(runTo - runFrom, slice);
                if (Result<void> read = m_savedFile->appendTo(part, runFrom, take); !read) {
                    return read;
                }
                runFrom += take;
                if (Result<void> flushed = flush(false); !flushed) {
                    return flushed;
                }
            }
            runFrom = runTo = -1;
            return {};
        };
        // A saved row holds no texts to keep instead: a file too large for its span is not written.
        auto keepSaved = [&](size_t row, qint64 offset, const SavedSpan& saved) -> Result<void> {
            const std::optional<SavedSpan> span = SavedSpan::of(offset, saved.length(), saved.contextAbsent());
            if (!span) {
                return AppError(QStringLiteral("VectorStore"), -1,
                    QStringLiteral("The chunk store is too large to save; it is kept as it was."));
            }
            copy.spans[row] = *span;
            return {};
        };
        part.append('[');
        qint64 at = 1;
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            const SavedSpan* saved = m_spans.empty() || !m_spans[size_t(i)].isSaved() ? nullptr : &m_spans[size_t(i)];
            if (saved && runFrom >= 0 && saved->offset() == runTo + 1) {
                runTo = saved->offset() + saved->length();
                if (Result<void> kept = keepSaved(size_t(i), at + 1, *saved); !kept) {
                    return kept;
                }
                at += 1 + saved->length();
                continue;
            }
            if (Result<void> copied = copyRun(); !copied) {
                return copied;
            }
            if (i > 0) {
                part.append(',');
                ++at;
            }
            if (saved) {
                runFrom = saved->offset();
                runTo = saved->offset() + saved->length();
                if (Result<void> kept = keepSaved(size_t(i), at, *saved); !kept) {
                    return kept;
                }
                at += saved->length();
                continue;
            }
            at += appendHeldElement(part, i, at, copy.spans[size_t(i)]);
            if (Result<void> flushed = flush(false); !flushed) {
                return flushed;
            }
        }
        if (Result<void> copied = copyRun(); !copied) {
            return copied;
        }
        part.append(']');
        return flush(true);
    });
    if (!saved) {
        print("Failed to save file: ", saved.error());
        return saved;
    }
    print(QStringLiteral("Saved the JSON file (") + QString::number(written) + QStringLiteral(" bytes)"));
    // Opened once written whole, before anything can take its name: what is read back later are the
    // bytes written here. Without it the rows keep their texts, as before any save.
    Result<std::shared_ptr<const SavedChunkFile>> file = SavedChunkFile::open(path);
    if (!file) {
        print("The saved chunk store stays in memory: ", file.error());
        return {};
    }
    copy.file = std::move(*file);
    copy.bytes = written;
    m_written = std::move(copy);
    return {};
}

qint64 DocumentManager::appendHeldElement(QByteArray& out, qsizetype row, qint64 at, SavedSpan& saved) const
{
    // A row not saved is held whole.
    const Document& document = *m_held[size_t(row)];
    const qsizetype before = out.size();
    const bool readsBack = appendElement(out, document) && readsBackWhole(document.text())
        && readsBackWhole(document.contextText()) && readsBackWhole(document.md5);
    const qsizetype length = out.size() - before;
    // A row whose element a span cannot hold keeps its texts.
    const std::optional<SavedSpan> span = SavedSpan::of(at, length, !document.content.metadata.context.has_value());
    if (readsBack && span) {
        saved = *span;
    }
    return length;
}

Result<bool> DocumentManager::stageAppend(const QString& tailPath) const
{
    m_written.reset();
    // The file must be the one the last save left, untouched since (another process's save puts a
    // file of its own in its place), with the rows it holds still the store's first rows.
    if (m_loadState != LoadState::Loaded || !m_savedFile || m_savedKept != m_keptRows.value
        || m_savedRows > m_rows.size() || m_savedBytes < 2 || !m_savedFile->isFileAt(m_path, m_savedBytes)) {
        return false;
    }
    QByteArray last;
    if (!m_savedFile->appendTo(last, m_savedBytes - 1, 1) || last != "]") {
        return false;
    }
    const qsizetype rows = m_rows.size();
    WrittenCopy copy;
    copy.changes = m_changes;
    copy.firstRow = m_savedRows;
    copy.spans.resize(size_t(rows - m_savedRows));
    // The rows go in place of the closing bracket.
    const qint64 from = m_savedBytes - 1;
    qint64 at = from;
    Result<void> staged
        = FileTail::stage(tailPath, m_path, { from, m_savedBytes, {} }, [&](QIODevice& device) -> Result<void> {
              QByteArray part;
              part.reserve(slice + slice / 4);
              qint64 written = 0;
              auto flush = [&](bool whatever) -> Result<void> {
                  return flushSlice(device, part, whatever, written);
              };
              for (qsizetype i = m_savedRows; i < rows; ++i) {
                  if (i > 0) {
                      part.append(',');
                      ++at;
                  }
                  at += appendHeldElement(part, i, at, copy.spans[size_t(i - m_savedRows)]);
                  if (Result<void> flushed = flush(false); !flushed) {
                      return flushed;
                  }
              }
              part.append(']');
              ++at;
              return flush(true);
          });
    if (!staged) {
        print("Failed to save file: ", staged.error());
        return staged.error();
    }
    print(QStringLiteral("Staged the JSON file's new rows (") + QString::number(at - from) + QStringLiteral(" bytes)"));
    copy.file = m_savedFile;
    copy.bytes = at;
    m_written = std::move(copy);
    return true;
}

void DocumentManager::markSaved()
{
    m_dirty = false;
    if (m_loadState == LoadState::Missing) {
        m_loadState = LoadState::Loaded;
    }
    std::optional<WrittenCopy> copy = std::exchange(m_written, std::nullopt);
    if (copy && copy->changes != m_changes) {
        // Written before the rows last changed: the file lacks those changes.
        m_dirty = true;
        return;
    }
    if (!copy || copy->firstRow + qsizetype(copy->spans.size()) != m_rows.size()) {
        return;
    }
    const size_t first = size_t(copy->firstRow);
    for (size_t i = first; i < m_held.size(); ++i) {
        if (!copy->spans[i - first].isSaved() || !m_held[i]) {
            continue;
        }
        const Document& held = *m_held[i];
        // Scores and segments are not in the file: a row carrying any stays held, without its texts.
        if (held.similarityScore == 0 && held.relevanceScore == 0 && held.absoluteScore == 0 && !held.isPartOfSegment
            && held.segmentID.isEmpty()) {
            m_held[i].reset();
        } else {
            m_held[i]->content.page_content = QString();
            m_held[i]->content.metadata.context.reset();
        }
    }
    if (first == 0) {
        m_spans = std::move(copy->spans);
    } else {
        // Rows added since a save keep a place each once any row was saved.
        m_spans.resize(m_held.size());
        for (size_t i = first; i < m_held.size(); ++i) {
            m_spans[i] = copy->spans[i - first];
        }
    }
    m_savedFile = std::move(copy->file);
    m_savedBytes = copy->bytes;
    m_savedRows = m_rows.size();
    m_savedKept = m_keptRows.value;
}

quint64 DocumentManager::KeptRows::next()
{
    static std::atomic<quint64> count { 0 };
    return ++count;
}

void DocumentManager::addDocuments(const DocumentList& documents)
{
    print("Adding documents", documents.size());
    for (Document document : documents) {
        normalize(document);
        appendRow(std::move(document));
    }
    if (!documents.isEmpty()) {
        m_dirty = true;
        ++m_changes;
    }
}

qsizetype DocumentManager::deleteIndexes(QList<qint64> indexes)
{
    print("delete indexes", indexes.size());
    // One pass over the list, whatever the number of rows removed: the survivors keep their order,
    // so they close up exactly as removing the rows one by one from the highest down would.
    std::vector<bool> gone(size_t(m_rows.size()), false);
    qsizetype removed = 0;
    for (qint64 index : std::as_const(indexes)) {
        if (index >= 0 && index < m_rows.size() && !gone[size_t(index)]) {
            gone[size_t(index)] = true;
            ++removed;
        }
    }
    if (removed > 0) {
        BlockArray<std::unique_ptr<Document>> kept;
        kept.reserve(m_held.size() - size_t(removed));
        BlockArray<SavedSpan> keptSpans;
        keptSpans.reserve(m_spans.empty() ? 0 : m_spans.size() - size_t(removed));
        for (size_t i = 0; i < m_held.size(); ++i) {
            if (!gone[i]) {
                kept.push_back(std::move(m_held[i]));
                if (!m_spans.empty()) {
                    keptSpans.push_back(m_spans[i]);
                }
            }
        }
        m_rows.keepRows(gone);
        m_keptRows = KeptRows();
        m_held = std::move(kept);
        m_spans = std::move(keptSpans);
    }
    if (!indexes.isEmpty()) {
        m_dirty = true;
        ++m_changes;
    }
    return removed;
}

DocumentList DocumentManager::documents() const
{
    DocumentList all;
    all.reserve(m_rows.size());
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        all.append(withTexts(row));
    }
    return all;
}

QMap<QString, DocumentList> DocumentManager::getAllDocuments() const
{
    QMap<QString, DocumentList> bySource;
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        bySource[m_rows.source(row)].append(withTexts(row));
    }
    return bySource;
}

Document DocumentManager::heldRow(qint64 row) const
{
    if (const std::unique_ptr<Document>& held = m_held[size_t(row)]) {
        return *held;
    }
    Document document;
    document.id = m_rows.id(row);
    document.content.metadata.source = m_rows.source(row);
    document.position = m_rows.position(row);
    return document;
}

Document DocumentManager::withTexts(qint64 row) const
{
    Document document = heldRow(row);
    if (m_spans.empty() || !m_spans[size_t(row)].isSaved()) {
        return document;
    }
    std::optional<Document> texts = savedElement(row);
    if (!texts) {
        return document;
    }
    document.content.page_content = std::move(texts->content.page_content);
    if (!m_spans[size_t(row)].contextAbsent()) {
        document.content.metadata.context = std::move(texts->content.metadata.context);
    }
    // A row held since its save (one with scores) kept its hash.
    if (!m_held[size_t(row)]) {
        document.md5 = std::move(texts->md5);
    }
    return document;
}

std::optional<Document> DocumentManager::savedElement(qint64 row) const
{
    const SavedSpan& span = m_spans[size_t(row)];
    QByteArray element;
    if (Result<void> read = m_savedFile->appendTo(element, span.offset(), span.length()); !read) {
        print("A saved chunk's text is missing: ", read.error());
        return std::nullopt;
    }
    std::optional<Document> texts = savedTexts(element);
    if (!texts) {
        print("A saved chunk's text is missing: its element could not be read back");
    }
    return texts;
}

QString DocumentManager::md5Of(qint64 row) const
{
    if (const std::unique_ptr<Document>& held = m_held[size_t(row)]) {
        return held->md5;
    }
    // Every row not held is saved; one whose element cannot be read matches no text.
    std::optional<Document> texts = savedElement(row);
    return texts ? std::move(texts->md5) : QString();
}

std::optional<Document> DocumentManager::document(qint64 index) const
{
    if (index < 0 || index >= m_rows.size()) {
        return std::nullopt;
    }
    return withTexts(index);
}

void DocumentManager::prefetchRows(std::span<const qint64> rows) const
{
    const auto held = [&](qint64 row) -> const Document* {
        return row >= 0 && row < m_rows.size() ? m_held[size_t(row)].get() : nullptr;
    };
    for (const qint64 row : rows) {
        if (row >= 0 && row < m_rows.size()) {
            __builtin_prefetch(&m_held[size_t(row)]);
        }
    }
    for (const qint64 row : rows) {
        if (const Document* document = held(row)) {
            __builtin_prefetch(document);
            __builtin_prefetch(reinterpret_cast<const char*>(document) + 64);
            __builtin_prefetch(reinterpret_cast<const char*>(document) + 128);
        }
    }
    // A copy takes a reference on each of the row's strings.
    const auto header = [](const QString& text) {
        // The count sits in the 16 bytes before the characters.
        __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<quintptr>(text.constData()) - 16));
    };
    for (const qint64 row : rows) {
        if (const Document* document = held(row)) {
            header(document->id);
            header(document->content.page_content);
            header(document->md5);
            header(document->content.metadata.source);
            if (document->content.metadata.context) {
                header(*document->content.metadata.context);
            }
        }
    }
}

DocumentList DocumentManager::getDocsByID(const QStringList& ids) const
{
    QSet<QString> wanted;
    for (const QString& id : ids) {
        wanted.insert(nfc(id));
    }
    DocumentList found;
    // Ids are unique in a store the program wrote; one that is not is looked up the slow way.
    if (m_rows.idsRepeat()) {
        for (qsizetype row = 0; row < m_rows.size(); ++row) {
            if (wanted.contains(m_rows.id(row))) {
                found.append(withTexts(row));
            }
        }
        return found;
    }
    QList<qint64> rows;
    for (const QString& id : std::as_const(wanted)) {
        if (const std::optional<qint64> row = m_rows.rowOf(id)) {
            rows.append(*row);
        }
    }
    std::sort(rows.begin(), rows.end());
    for (qint64 row : std::as_const(rows)) {
        found.append(withTexts(row));
    }
    return found;
}

std::optional<qint64> DocumentManager::uniqueRowOf(const QString& id) const
{
    if (m_rows.idsRepeat()) {
        return std::nullopt;
    }
    return m_rows.rowOf(nfc(id));
}

QMap<QString, DocumentList> DocumentManager::getDocuments(const QStringList& paths) const
{
    QMap<QString, DocumentList> bySource;
    QHash<QString, QString> given;
    for (const QString& path : paths) {
        bySource.insert(path, {});
        given.insert(nfc(path), path);
    }
    for (auto it = given.cbegin(); it != given.cend(); ++it) {
        DocumentList& list = bySource[it.value()];
        for (qint64 row : rowsOf(it.key())) {
            list.append(withTexts(row));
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
    return rowsOf(nfc(source));
}

QStringList DocumentManager::findIdsWithMatchingSource(const QString& source) const
{
    QStringList ids;
    for (qint64 row : rowsOf(nfc(source))) {
        ids.append(m_rows.id(row));
    }
    return ids;
}

DocumentList DocumentManager::returnNonDuplicateDocs(const DocumentList& newDocs, const QString& source) const
{
    QSet<QString> stored;
    for (qint64 row : rowsOf(nfc(source))) {
        stored.insert(md5Of(row));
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
    QSet<QString> incoming;
    for (const Document& document : newDocs) {
        incoming.insert(nfc(document.md5));
    }
    QList<qint64> rows;
    for (qint64 row : rowsOf(nfc(source))) {
        if (!incoming.contains(md5Of(row))) {
            rows.append(row);
        }
    }
    return rows;
}

DocumentList DocumentManager::findDocumentsByPosition(qint64 position, const QString& path) const
{
    DocumentList found;
    for (qint64 row : rowsOf(nfc(path))) {
        if (m_rows.position(row) == position) {
            found.append(withTexts(row));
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
    DocumentList found;
    if (path) {
        for (qint64 row : rowsOf(nfc(*path))) {
            const qint64 position = m_rows.position(row);
            if (position >= start && position <= end) {
                found.append(withTexts(row));
            }
        }
        return found;
    }
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        const qint64 position = m_rows.position(row);
        if (position >= start && position <= end) {
            found.append(withTexts(row));
        }
    }
    return found;
}

} // namespace corvane
