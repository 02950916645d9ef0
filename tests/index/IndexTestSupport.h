/*
 * Builds the chunks and the on-disk store that index tests start from, and makes GoogleTest print
 * QString values as quoted text. scored() goes through chunk(), so both fill the same id, text,
 * source and position fields, while ids() reduces a result list to its ids for comparisons where
 * order matters. createOldFullTextLayout() writes under the file name BM25 declares and needs a
 * folder whose database has no such tables yet, because its CREATE statements do not tolerate
 * existing ones.
 */
#pragma once

#include "foundation/Sqlite.h"
#include "index/document/Document.h"
#include "index/fulltext/BM25.h"

#include <gtest/gtest.h>

#include <QDir>

#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>

// Readable QString values in GoogleTest messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace corvane::test {

inline Document chunk(const QString& id, const QString& text, const QString& source, qint64 position = 0,
    std::optional<QString> context = std::nullopt)
{
    Document document;
    document.id = id;
    document.content.page_content = text;
    document.content.metadata.source = source;
    document.content.metadata.context = std::move(context);
    document.position = position;
    return document;
}

/// A chunk that carries only what the segment and filter steps read.
inline Document scored(const QString& source, qint64 position, float absoluteScore, const QString& text = {})
{
    // The id joins source and position, so source "/a" at position 3 gives "/a#3"; two chunks with
    // the same source and position share an id.
    Document document = chunk(source + u'#' + QString::number(position),
        text.isEmpty() ? QStringLiteral("text %1").arg(position) : text, source, position);
    document.absoluteScore = absoluteScore;
    return document;
}

inline QStringList ids(const DocumentList& documents)
{
    QStringList result;
    for (const Document& document : documents) {
        result.append(document.id);
    }
    return result;
}

// Builds a store in an older layout: no `context` column (and optionally no `position`).
inline void createOldFullTextLayout(const QString& folder, bool withPosition)
{
    // A failed ASSERT returns from this helper only, so the calling test goes on unless it checks
    // for a fatal failure itself.
    auto db = sqlite::Database::open(QDir(folder).filePath(BM25::databaseFileName));
    ASSERT_TRUE(db.ok());
    const QString positionColumn = withPosition ? QStringLiteral(", position INTEGER") : QString();
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE documents (rowid INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT "
                                        "UNIQUE, content TEXT, source TEXT")
                      + positionColumn + u')')
                    .ok());
    // With content='documents' the index keeps no copy of the text and reads it from that table by
    // rowid, so the triggers below must keep the two in step.
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE VIRTUAL TABLE documents_fts USING fts5(content, source, "
                                        "tokenize='unicode61', content='documents', content_rowid='rowid')"))
                    .ok());
    // FTS5 needs the old column values to remove an entry, which is why the delete and update
    // triggers pass them with the 'delete' command; an update removes the old entry before adding
    // the new one.
    for (const char* trigger :
        { "CREATE TRIGGER __documents_fts_ai AFTER INSERT ON documents BEGIN INSERT INTO documents_fts(rowid, content, "
          "source) VALUES (new.rowid, new.content, new.source); END;",
            "CREATE TRIGGER __documents_fts_ad AFTER DELETE ON documents BEGIN INSERT INTO "
            "documents_fts(documents_fts, "
            "rowid, content, source) VALUES('delete', old.rowid, old.content, old.source); END;",
            "CREATE TRIGGER __documents_fts_au AFTER UPDATE ON documents BEGIN INSERT INTO "
            "documents_fts(documents_fts, "
            "rowid, content, source) VALUES('delete', old.rowid, old.content, old.source); INSERT INTO "
            "documents_fts(rowid, content, source) VALUES (new.rowid, new.content, new.source); END;" }) {
        ASSERT_TRUE(db->exec(QString::fromUtf8(trigger)).ok());
    }
}

} // namespace corvane::test
