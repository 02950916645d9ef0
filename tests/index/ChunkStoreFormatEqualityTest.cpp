// The chunk store's writer and fast reader against nlohmann's dump and DOM reader, which wrote
// and read "index.json" before: on generated chunks and generated files, the same bytes out and
// the same rows in.
#include "index/document/DocumentManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QFile>
#include <QTemporaryDir>

#include <random>

namespace corvane::chunk_store_format_test {

std::string utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

/// The element as the store built it with nlohmann before.
QByteArray nlohmannElement(const Document& document)
{
    nlohmann::json body = nlohmann::json::object();
    body["page_content"] = utf8(document.text());
    body["metadata"] = { { "source", utf8(document.source()) }, { "context", utf8(document.contextText()) } };
    body["md5"] = utf8(document.md5);
    body["position"] = document.position;
    nlohmann::json wrapper = nlohmann::json::object();
    wrapper[utf8(document.id)] = std::move(body);
    const std::string text = wrapper.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

QString randomText(std::mt19937& random)
{
    // Quotes, backslashes, every control character, DEL, accents, CJK, emoji (surrogate pairs),
    // lone surrogates and a byte-order mark.
    static const std::vector<char16_t> alphabet = [] {
        std::vector<char16_t> units { u'"', u'\\', u'/', 0x7f, u'a', u'Z', u' ', 0xe9, 0x65e5, 0xfeff, 0xfffd, u'0' };
        for (char16_t c = 0; c < 0x20; ++c) {
            units.push_back(c);
        }
        return units;
    }();
    QString text;
    const int length = int(random() % 24);
    for (int i = 0; i < length; ++i) {
        switch (random() % 9) {
        case 0:
            text += QString::fromUcs4(U"\U0001F600");
            break;
        case 1:
            text += QChar(char16_t(0xD800 + random() % 0x800)); // a lone surrogate
            break;
        default:
            text += QChar(alphabet[random() % alphabet.size()]);
        }
    }
    return text;
}

TEST(ChunkStoreFormat, WrittenBytesAreNlohmannsDumpOfEveryElement)
{
    std::mt19937 random(77);
    DocumentList documents;
    for (int i = 0; i < 3000; ++i) {
        Document document;
        document.id = randomText(random);
        document.content.page_content = randomText(random);
        document.content.metadata.source = randomText(random);
        if (random() % 3) {
            document.content.metadata.context = randomText(random);
        }
        document.md5 = random() % 5 ? chunkMd5(document.text()) : randomText(random);
        const qint64 positions[]
            = { 0, -1, 7, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(), qint64(random()) };
        document.position = positions[random() % 6];
        documents.append(document);
    }
    QByteArray expected = "[";
    for (qsizetype i = 0; i < documents.size(); ++i) {
        expected += (i ? "," : "") + nlohmannElement(documents[i]);
    }
    expected += ']';
    EXPECT_EQ(DocumentManager::serialize(documents), expected);

    // Saving streams the same bytes in slices.
    QTemporaryDir dir;
    const QString path = dir.filePath(DocumentManager::fileName);
    DocumentManager store(path);
    store.addDocuments(documents);
    ASSERT_TRUE(store.save().ok());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), DocumentManager::serialize(store.documents()));
}

/// A JSON text of chunk elements in every shape the reader has to judge.
QByteArray randomStoreFile(std::mt19937& random)
{
    auto string = [&](std::initializer_list<const char*> options) {
        return QByteArray(*(options.begin() + random() % options.size()));
    };
    auto text = [&] {
        return string({ "\"plain\"", "\"\"", "\"esc \\\" \\\\ \\/ \\b \\f \\n \\r \\t \\u0000 \\u001f\"",
            "\"\\u00e9\\u65e5\\ud83d\\ude00\"", "\"ünï 日本 😀\"", "\"e\\u0301\"" });
    };
    auto value = [&] {
        return string({ "1", "-0", "0.0", "-7", "2e3", "18446744073709551615", "9223372036854775808", "-3.5e-2", "true",
            "false", "null", "[]", "{}", "[1,[2,{\"a\":null}]]", "\"5\"", "{\"page_content\":\"x\"}" });
    };
    auto field = [&](const char* name, const QByteArray& content) -> QByteArray {
        return '"' + QByteArray(name) + "\":" + content;
    };
    QByteArray out = "[";
    const int count = 1 + int(random() % 40);
    for (int e = 0; e < count; ++e) {
        if (e) {
            out += ",";
        }
        QList<QByteArray> metadata;
        if (random() % 8) {
            metadata << field("source", random() % 6 ? text() : value());
        }
        if (random() % 3) {
            metadata << field("context", random() % 6 ? text() : value());
        }
        if (random() % 10 == 0) {
            metadata << field("source", text()); // a repeated key
        }
        QList<QByteArray> body;
        if (random() % 12) {
            body << field("page_content", random() % 8 ? text() : value());
        }
        if (random() % 12) {
            body << field("metadata", random() % 10 ? '{' + metadata.join(',') + '}' : value());
        }
        if (random() % 3) {
            body << field("md5", random() % 4 ? string({ "\"abc\"", "\"\"" }) : value());
        }
        if (random() % 4) {
            body << field("position", value());
        }
        if (random() % 10 == 0) {
            body << field("page_content", text());
        }
        if (random() % 7 == 0) {
            body << field("extra", value());
        }
        std::shuffle(body.begin(), body.end(), random);
        QList<QByteArray> members;
        members << '"' + QByteArray("id-") + QByteArray::number(e % 5)
                + "\":" + (random() % 15 ? '{' + body.join(',') + '}' : value());
        // Further members: the chunk is the member first in key order.
        if (random() % 6 == 0) {
            members << field(random() % 2 ? "a-first" : "z-last", '{' + body.join(',') + '}');
        }
        if (random() % 20 == 0) {
            members.clear(); // an empty element
        }
        std::shuffle(members.begin(), members.end(), random);
        out += '{' + members.join(',') + '}';
    }
    out += ']';
    return out;
}

QList<QByteArray> describe(const DocumentManager& store)
{
    QList<QByteArray> rows { QByteArray::number(int(store.loadState())) + ' '
        + QByteArray::number(store.damagedRows()) };
    for (const Document& d : store.documents()) {
        rows << QString(d.id + u'|' + d.text() + u'|' + d.source() + u'|' + d.contextText() + u'|'
            + (d.content.metadata.context ? u"set" : u"unset") + u'|' + d.md5 + u'|' + QString::number(d.position))
                    .toUtf8();
    }
    const QMap<QString, DocumentList> bySource = store.getAllDocuments();
    for (auto it = bySource.cbegin(); it != bySource.cend(); ++it) {
        rows << it.key().toUtf8() + ": " + QByteArray::number(it->size());
    }
    return rows;
}

TEST(ChunkStoreFormat, GeneratedFilesLoadAsTheDomReaderLoadsThem)
{
    // A byte-order mark is accepted only by the DOM reader, which then reads the file: the same
    // text with and without one compares the fast reader with the reader it replaced.
    QTemporaryDir dir;
    const QString fast = dir.filePath(QStringLiteral("fast.json"));
    const QString dom = dir.filePath(QStringLiteral("dom.json"));
    std::mt19937 random(404);
    int loaded = 0;
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes = randomStoreFile(random);
        switch (round % 10) {
        case 0:
            bytes.chop(1); // cut short
            break;
        case 1:
            bytes.replace("\"plain\"", "\"\\udc00\""); // a lone surrogate escape: refused by both
            break;
        case 2:
            bytes.replace("[]", "[1e999]"); // out of double range: read by the DOM reader only
            break;
        case 3:
            bytes.replace("{\"id-0\"", "7,{\"id-0\""); // an element that is not an object
            break;
        default:
            break;
        }
        for (const auto& [path, content] : { std::pair<QString, QByteArray> { fast, bytes },
                 std::pair<QString, QByteArray> { dom, QByteArray("\xEF\xBB\xBF") + bytes } }) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content);
        }
        const DocumentManager fromFast(fast);
        const DocumentManager fromDom(dom);
        ASSERT_EQ(describe(fromFast), describe(fromDom)) << "round " << round << ": " << bytes.toStdString();
        loaded += fromFast.loadState() == DocumentManager::LoadState::Loaded ? 1 : 0;
    }
    // Most files are readable chunk lists, many with damaged rows.
    EXPECT_GT(loaded, 200);
}

} // namespace corvane::chunk_store_format_test
