/*
 * Answers the model's questions about which brains exist, as plain text. The decoded input names
 * an operation, and execute passes it with the store to performBrainQuery, which awaits one store
 * call for a valid operation and formats the snapshots that come back. A missing store, an absent
 * argument or an unknown operation is also answered in text, so that the model can read it and try
 * again. Search drops hidden and duplicate brains itself, while the listing and the details show
 * what the store gives them.
 */
#include "agent/tools/ReActBrainListTool.h"

#include "brain/BrainItemHub.h"

#include <QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace corvane::agent {

namespace brain_list_detail {

// Hides brains without a name, those called "change me" and those whose name begins with "xauto",
// in any letter case, so "XAuto notes" is hidden as well. Just the search asks this.
bool isHiddenBrain(const std::optional<QString>& name)
{
    if (!name || name->isEmpty()) {
        return true;
    }
    const QString lower = name->toLower();
    return lower == u"change me" || lower.startsWith(u"xauto");
}

// Form D splits an accented letter into its base letter and a combining mark; the marks are
// dropped and the rest is case-folded, so "Café" becomes "cafe". A letter with no such
// decomposition, such as "ø", keeps its shape.
QString folded(const QString& text)
{
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing) {
            out += c;
        }
    }
    return out.toCaseFolded();
}

// The day is taken after conversion to local time, so a moment late in the UTC evening can show as
// the next day further east.
QString abbreviatedDate(const std::optional<QDateTime>& date)
{
    if (!date || !date->isValid()) {
        return u"Unknown"_s;
    }
    return QLocale().toString(date->toLocalTime().date(), u"MMM d, yyyy"_s);
}

QString longDateTime(const std::optional<QDateTime>& date)
{
    if (!date || !date->isValid()) {
        return u"Unknown"_s;
    }
    const QDateTime local = date->toLocalTime();
    const QLocale locale;
    return locale.toString(local.date(), u"MMMM d, yyyy"_s) + u" at "_s
        + locale.toString(local.time(), QLocale::ShortFormat);
}

QString entryHead(int number, const BrainSnapshot& brain)
{
    QString out = QString::number(number) + u". "_s + brain.name.value_or(u"Unnamed"_s) + u"\n"_s;
    out += u"   safeName: "_s + brain.safeName.value_or(u"unknown"_s) + u" (use this for BrainSearch queries)\n"_s;
    // A description of nothing but spaces is treated as missing, so no empty line is printed for
    // it.
    const QString description = brain.brainDescription.value_or(QString()).trimmed();
    if (!description.isEmpty()) {
        out += u"   Description: "_s + description + u"\n"_s;
    }
    out += u"   Files: "_s + QString::number(brain.fileCount) + u" indexed\n"_s;
    return out;
}

} // namespace brain_list_detail

using namespace brain_list_detail;

QString BrainListInput::schema()
{
    // The model builds its input from this text, so the keys and operation names here must match
    // those that decode and performBrainQuery look for.
    return u"{\n"
           u"    \"operation\": \"Type of operation - 'list_all', 'search', 'get_details' (string)\",\n"
           u"    \"searchTerm\": \"Search term to filter brains by name or description (string, optional - for "
           u"'search' operation)\",\n"
           u"    \"brainName\": \"Name of the brain to get details for (string, optional - for 'get_details' "
           u"operation)\"\n"
           u"}\n"
           u"Examples:\n"
           u"- {\"operation\": \"list_all\"} - List all available Duzev Arizis\n"
           u"- {\"operation\": \"search\", \"searchTerm\": \"work\"} - Find brains containing \"work\" in name or "
           u"description\n"
           u"- {\"operation\": \"get_details\", \"brainName\": \"Personal\"} - Get detailed information about "
           u"\"Personal\" brain\n"
           u"\n"
           u"Note: This tool helps discover available brains. Use the 'safeName' value from results when calling BrainSearch or BrainFileReader tools."_s;
}

// A key of the wrong type fails the whole input, even one that the chosen operation would not use.
// With several bad keys the first in the order operation, searchTerm, brainName gives the error.
Result<BrainListInput> BrainListInput::decode(const Json& object)
{
    auto operation = optionalString(object, u"operation"_s);
    auto searchTerm = optionalString(object, u"searchTerm"_s);
    auto brainName = optionalString(object, u"brainName"_s);
    for (const auto* field : { &operation, &searchTerm, &brainName }) {
        if (!field->ok()) {
            return field->error();
        }
    }
    BrainListInput input;
    input.searchTerm = *searchTerm;
    input.brainName = *brainName;
    // The order of the tests decides: {"searchTerm": "work", "brainName": "Personal"} becomes a
    // search, and {"brainName": "Personal"} alone asks for details.
    if (operation->has_value()) {
        input.operation = **operation;
    } else if (input.searchTerm) {
        input.operation = u"search"_s;
    } else if (input.brainName) {
        input.operation = u"get_details"_s;
    } else {
        input.operation = u"list_all"_s;
    }
    return input;
}

ReActBrainListTool::ReActBrainListTool(std::shared_ptr<BrainToolStore> brains)
    : m_brains(std::move(brains))
{ }

QString ReActBrainListTool::name() const
{
    return u"BrainList"_s;
}

QString ReActBrainListTool::description() const
{
    return u"Lists and searches available Duzev Arizi knowledge bases in Corvane. Returns brain names (both display name and safeName for queries), descriptions, file counts, and metadata. Use this tool to discover which brains are available before querying them with BrainSearch."_s;
}

bool ReActBrainListTool::containsFolded(const QString& text, const QString& term)
{
    return folded(text).contains(folded(term));
}

// byKey maps a lower-cased name to its index in kept, so a later update replaces the earlier entry
// in place and the indexes already stored stay right. "Work" and "work" therefore end as one
// entry.
QList<BrainSnapshot> ReActBrainListTool::filterUniqueBrains(const QList<BrainSnapshot>& brains)
{
    QList<BrainSnapshot> kept;
    QHash<QString, qsizetype> byKey;
    for (const BrainSnapshot& brain : brains) {
        if (!brain.name || brain.name->toLower().isEmpty()) {
            continue;
        }
        const QString key = brain.name->toLower();
        const auto found = byKey.constFind(key);
        if (found == byKey.constEnd()) {
            byKey.insert(key, kept.size());
            // An absent date counts as an invalid QDateTime, which sorts before every valid one,
            // so a dated brain replaces an undated one of the same name. The strict comparison
            // keeps the first on a tie.
            kept << brain;
        } else if (brain.lastUpdatedDate.value_or(QDateTime()) > kept[*found].lastUpdatedDate.value_or(QDateTime())) {
            kept[*found] = brain;
        }
    }
    // QString's own order goes by UTF-16 units, which puts characters beyond U+FFFF before some
    // lower ones; UCS-4 gives true code-point order. Capitals come first, so "Zoo" stands before
    // "apple".
    std::stable_sort(kept.begin(), kept.end(), [](const BrainSnapshot& a, const BrainSnapshot& b) {
        const QList<uint> x = a.name.value_or(QString()).toUcs4();
        const QList<uint> y = b.name.value_or(QString()).toUcs4();
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
    });
    return kept;
}

// The arguments are taken by value because the coroutine suspends: its frame holds its own share
// of the store and its own strings until it ends.
QCoro::Task<QString> ReActBrainListTool::performBrainQuery(std::shared_ptr<BrainToolStore> store, QString operation,
    std::optional<QString> searchTerm, std::optional<QString> brainName)
{
    if (!store) {
        co_return u"Error querying brains: The brain store is not available."_s;
    }
    if (operation == u"list_all") {
        auto listing = store->listedBrains();
        Result<QList<BrainSnapshot>> brains = co_await std::move(listing);
        if (!brains.ok() || brains->isEmpty()) {
            co_return u"No Duzev Arizis found. The user hasn't created any knowledge bases yet."_s;
        }
        QString out = u"Available Duzev Arizis ("_s + QString::number(brains->size()) + u" total):\n\n"_s;
        int number = 0;
        for (const BrainSnapshot& brain : *brains) {
            out += entryHead(++number, brain);
            out += u"   Created: "_s + abbreviatedDate(brain.createdDate) + u"\n\n"_s;
        }
        co_return out;
    }
    if (operation == u"search") {
        // An absent and an empty term are refused alike. An input of {"searchTerm": ""} is decoded
        // as a search and ends here.
        const QString term = searchTerm.value_or(QString());
        if (term.isEmpty()) {
            co_return u"Error: searchTerm is required for 'search' operation"_s;
        }
        auto listing = store->allBrainsNewestFirst();
        Result<QList<BrainSnapshot>> all = co_await std::move(listing);
        if (!all.ok()) {
            co_return u"Error querying brains: "_s + all.error().message();
        }
        QList<BrainSnapshot> matching;
        for (const BrainSnapshot& brain : *all) {
            // Filtering comes before the merging of duplicates, so a hidden or non-matching brain
            // cannot push out a match that shares its name.
            if (isHiddenBrain(brain.name)) {
                continue;
            }
            if (containsFolded(brain.name.value_or(QString()), term)
                || containsFolded(brain.brainDescription.value_or(QString()), term)) {
                matching << brain;
            }
        }
        const QList<BrainSnapshot> unique = filterUniqueBrains(matching);
        if (unique.isEmpty()) {
            co_return u"No brains found matching '"_s + term + u"'"_s;
        }
        QString out = u"Brains matching '"_s + term + u"' ("_s + QString::number(unique.size()) + u" found):\n\n"_s;
        int number = 0;
        for (const BrainSnapshot& brain : unique) {
            out += entryHead(++number, brain) + u"\n"_s;
        }
        co_return out;
    }
    if (operation == u"get_details") {
        const QString name = brainName.value_or(QString());
        if (name.isEmpty()) {
            co_return u"Error: brainName is required for 'get_details' operation"_s;
        }
        // The store is asked for the name as the hub's function leaves it, while the not-found
        // answer repeats the name as the model wrote it.
        auto finding = store->findBrain(BrainItemHub::removeSpecialCharsFromString(name));
        Result<std::optional<BrainSnapshot>> found = co_await std::move(finding);
        if (!found.ok() || !found->has_value()) {
            co_return u"Brain '"_s + name + u"' not found. Use 'list_all' operation to see available brains."_s;
        }
        const BrainSnapshot& brain = **found;
        QString out = u"Brain Details:\n\n"_s;
        out += u"Name: "_s + brain.name.value_or(u"Unnamed"_s) + u"\n"_s;
        out += u"safeName: "_s + brain.safeName.value_or(u"unknown"_s) + u" (use this for BrainSearch queries)\n"_s;
        // This line shows systemHeadline, whereas the entries of a listing or search show
        // brainDescription, so the two answers may word the same brain differently.
        out += u"Description: "_s + brain.systemHeadline.value_or(u"No description"_s) + u"\n"_s;
        out += u"Files: "_s + QString::number(brain.fileCount) + u" indexed\n"_s;
        out += u"Embedding Provider: "_s + brain.provider.value_or(u"Not set"_s) + u"\n"_s;
        out += u"Embedding Model: "_s + brain.model.value_or(u"Not set"_s) + u"\n"_s;
        out += u"Context Tokens: "_s + QString::number(brain.contextToken) + u"\n"_s;
        out += u"Created: "_s + longDateTime(brain.createdDate) + u"\n"_s;
        out += u"Last Updated: "_s + longDateTime(brain.lastUpdatedDate) + u"\n"_s;
        co_return out;
    }
    // The operation was lower-cased by execute, so an unknown "Delete" is reported as 'delete'.
    co_return u"Error: Unsupported operation '"_s + operation
        + u"'. Supported operations: list_all, search, get_details"_s;
}

QCoro::Task<Result<ReActToolResult>> ReActBrainListTool::execute(BrainListInput input, StatusSink*)
{
    // Lower-casing lets "LIST_ALL" work as well, since performBrainQuery compares exactly.
    auto querying = performBrainQuery(m_brains, input.operation.toLower(), input.searchTerm, input.brainName);
    const QString text = co_await std::move(querying);
    co_return ReActToolResult { text, std::nullopt };
}

} // namespace corvane::agent
