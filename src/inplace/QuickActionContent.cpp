#include "inplace/QuickActionContent.h"

#include "foundation/KeyValueStore.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace corvane::inplace {

namespace quick_detail {

const QString savedKey = QStringLiteral("superCommands");

std::optional<SearchQuery> decode(const QVariant& element)
{
    if (element.typeId() != QMetaType::QByteArray) {
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(element.toByteArray());
    const QJsonObject object = document.object();
    if (!document.isObject() || !object.value(QStringLiteral("query")).isString()
        || !object.value(QStringLiteral("parameter")).isBool()) {
        return std::nullopt;
    }
    return SearchQuery { object.value(QStringLiteral("query")).toString(),
        object.value(QStringLiteral("parameter")).toBool() };
}

// Case and accents folded: "Résumé" reads as "resume".
QString folded(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing) {
            out.append(c);
        }
    }
    return out.toCaseFolded();
}

} // namespace quick_detail

void saveQuery(KeyValueStore& settings, const QString& query, bool parameter)
{
    if (query.trimmed().isEmpty()) {
        return;
    }
    QVariantList saved = settings.arrayValue(quick_detail::savedKey);
    const QByteArray encoded
        = QJsonDocument(QJsonObject { { QStringLiteral("query"), query }, { QStringLiteral("parameter"), parameter } })
              .toJson(QJsonDocument::Compact);
    for (qsizetype i = 0; i < saved.size(); ++i) {
        const std::optional<SearchQuery> entry = quick_detail::decode(saved[i]);
        if (entry && entry->query == query && entry->parameter == parameter) {
            saved.removeAt(i);
            saved.prepend(encoded);
            settings.setValue(quick_detail::savedKey, saved);
            return;
        }
    }
    saved.prepend(encoded);
    if (saved.size() > 50) {
        saved = saved.mid(0, 50);
    }
    settings.setValue(quick_detail::savedKey, saved);
}

QList<SearchQuery> getSearchHistory(const KeyValueStore& settings)
{
    QList<SearchQuery> history;
    for (const QVariant& element : settings.arrayValue(quick_detail::savedKey)) {
        if (const std::optional<SearchQuery> entry = quick_detail::decode(element)) {
            history.append(*entry);
        }
    }
    return history;
}

QList<QuickFilter> searchFilters(
    const QString& term, const QList<QuickFilter>& snippets, const QList<SearchQuery>& saved)
{
    QList<QuickFilter> all = snippets;
    for (const SearchQuery& query : saved) {
        all.append(QuickFilter { QString(), query.query, query.parameter });
    }
    if (term.isEmpty()) {
        return all;
    }
    const QString foldedTerm = quick_detail::folded(term);
    QList<QuickFilter> kept;
    for (const QuickFilter& filter : all) {
        if (filter.instruction.contains(term, Qt::CaseInsensitive)
            || quick_detail::folded(filter.name).contains(foldedTerm)) {
            kept.append(filter);
        }
    }
    std::stable_sort(kept.begin(), kept.end(),
        [](const QuickFilter& a, const QuickFilter& b) { return a.instruction < b.instruction; });
    return kept;
}

QString quickFilterRowText(const QuickFilter& filter)
{
    return filter.isSnippet() ? QStringLiteral("Snippets > ") + filter.name : filter.instruction;
}

bool isSpreadsheet(const QString& appId, const QString& url)
{
    static const QStringList apps { QStringLiteral("libreoffice-calc"), QStringLiteral("org.libreoffice.calc"),
        QStringLiteral("gnumeric"), QStringLiteral("org.gnome.gnumeric") };
    return apps.contains(appId, Qt::CaseInsensitive) || url.contains(u"docs.google.com/spreadsheets")
        || url.contains(u"airtable.com");
}

std::optional<QuickInstruction> quickInstruction(const QString& instruction, bool spreadsheet)
{
    const QString trimmed = instruction.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    return QuickInstruction { QStringLiteral("Zudav Adiduda"), trimmed + QStringLiteral("\n\nInput:\n"),
        spreadsheet ? QStringLiteral("\n\nOutput:(in the same format)") : QStringLiteral("\n\nOutput:") };
}

std::optional<EnteredInstruction> enteredInstruction(const QVariantMap& data)
{
    if (data.isEmpty()) {
        return std::nullopt;
    }
    return EnteredInstruction { data.value(QStringLiteral("instruction")).toString(),
        data.value(QStringLiteral("openWindow")).toString() == u"true" };
}

QPoint quickActionBarOrigin(const QRect& frame, int width)
{
    constexpr double rowHeight = 100;
    // The row's lower edge sits (height - 100) / 1.3 above the frame's lower edge.
    const double fromBottom = (frame.height() - rowHeight) / 1.3;
    const double top = frame.y() + frame.height() - fromBottom - rowHeight;
    const double left = frame.x() + (frame.width() - width) * 0.5;
    return QPoint(int(std::lround(left)), int(std::lround(top)));
}

} // namespace corvane::inplace
