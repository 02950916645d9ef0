/*
 * Looks up workflows by name in an SQLite file, with the comparison done inside SQLite through a
 * C++ function registered on the connection. The stored name and the typed query both pass through
 * foldForSearch, the first in sqlFold for the rows and the second before it is bound, so both
 * sides of the LIKE have the same form. find hands findNow to a worker, and findNow opens a
 * connection of its own.
 */
#include "chat/composer/WorkflowLookup.h"

#include "foundation/Sqlite.h"
#include "foundation/Tasks.h"

#include <sqlite3.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace corvane::chat {

namespace workflow_lookup_detail {

void sqlFold(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    // A NULL name stays NULL, which makes the LIKE NULL too, so the WHERE clause leaves the row
    // out.
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The text is fetched before its size because sqlite3_value_text may convert the value, and
    // the byte count must be that of the UTF-8 form.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QByteArray folded = foldForSearch(QString::fromUtf8(text, sqlite3_value_bytes(argv[0]))).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, as folded is gone when this function returns.
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

/// The folded query as a LIKE pattern that matches it anywhere, its own wildcards escaped.
QString containsPattern(const QString& foldedQuery)
{
    QString escaped;
    escaped.reserve(foldedQuery.size() + 2);
    for (QChar c : foldedQuery) {
        // The backslash is the ESCAPE character of the statement in findNow, so it needs escaping
        // as well: "5%_" becomes "%5\%\_%".
        if (c == u'\\' || c == u'%' || c == u'_') {
            escaped += u'\\';
        }
        escaped += c;
    }
    return QStringLiteral("%") + escaped + QStringLiteral("%");
}

} // namespace workflow_lookup_detail

QString foldForSearch(const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    icu::UnicodeString source(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    icu::UnicodeString decomposed = U_SUCCESS(status) ? nfd->normalize(source, status) : source;
    if (U_FAILURE(status)) {
        decomposed = source;
    }
    icu::UnicodeString bare;
    // Steps by code point, so a surrogate pair is kept whole; "é" arrives as "e" plus a combining
    // accent, and only the accent is dropped.
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK) {
            bare.append(c);
        }
        i += U16_LENGTH(c);
    }
    bare.foldCase();
    return QString(reinterpret_cast<const QChar*>(bare.getBuffer()), bare.length());
}

SqliteWorkflowLookup::SqliteWorkflowLookup(QString databasePath)
    : m_path(std::move(databasePath))
{ }

Result<QList<TaggedName>> SqliteWorkflowLookup::findNow(const QString& databasePath, const QString& query)
{
    sqlite::OpenOptions options;
    options.create = false;
    auto db = sqlite::Database::open(databasePath, options);
    if (!db) {
        return db.error();
    }
    // Has to precede prepare, which resolves the function by its name.
    const int rc = sqlite3_create_function_v2(db->handle(), "corvane_search_fold", 1,
        SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &workflow_lookup_detail::sqlFold, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        return sqlite::makeError(rc, QStringLiteral("registering the search folding"), db->handle());
    }
    const bool all = query.isEmpty();
    auto statement = db->prepare(all ? QStringLiteral("SELECT id, name, description FROM workflow")
                                     : QStringLiteral("SELECT id, name, description FROM workflow "
                                                      "WHERE corvane_search_fold(name) LIKE ?1 ESCAPE '\\'"));
    if (!statement) {
        return statement.error();
    }
    if (!all) {
        statement->bind(1, workflow_lookup_detail::containsPattern(foldForSearch(query)));
    }
    QList<TaggedName> items;
    while (true) {
        Result<bool> row = statement->step();
        if (!row) {
            return row.error();
        }
        if (!*row) {
            break;
        }
        TaggedName item;
        item.name = statement->text(1);
        if (item.name.isEmpty()) {
            continue;
        }
        item.description = statement->text(2);
        item.id = QUuid::fromString(statement->text(0));
        // An id that doesn't parse gets a new random one on each lookup, so it can't identify the
        // item across lookups.
        if (item.id.isNull()) {
            item.id = QUuid::createUuid();
        }
        item.groupTitle = workflowsGroupTitle;
        items << item;
    }
    return items;
}

QCoro::Task<Result<QList<TaggedName>>> SqliteWorkflowLookup::find(QString query)
{
    // The lambda captures copies, so the worker never reads this object.
    const QString path = m_path;
    auto lookup = offload([path, query] { return findNow(path, query); });
    co_return co_await std::move(lookup);
}

} // namespace corvane::chat
