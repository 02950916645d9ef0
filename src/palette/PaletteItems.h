#pragma once

#include "palette/PaletteVocabulary.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace corvane::palette {

/// The embedded view an entry opens inside the palette, as data: the views turn it into a widget.
struct EmbeddedViewSpec
{
    SuperCommandViews kind = SuperCommandViews::smartReply;
    /// The site or application type the reply is written for ("Gmail", "OutlookWeb" …).
    QString appType;
    /// The front application's identifier when the view was made.
    QString appId;
    /// The e-mail thread to reply to, trimmed.
    QString threadText;
    /// The message the reply answers: the selection when the view opened.
    QString inputText;
    bool operator==(const EmbeddedViewSpec&) const = default;
};

/// One palette entry. Two entries are the same entry only when their ids are: names repeat (two
/// brains or workflows of one name), so everything an entry runs on is found by its record's id.
struct SuperCommandItem
{
    QUuid id = QUuid::createUuid();
    QString name;
    QString imageName;
    /// The data of the entry: a brain's name, a link, a tone's instruction.
    QString description;
    std::optional<QString> brainName;
    std::optional<QString> toneName;
    std::optional<QString> model;
    std::optional<QString> url;
    OutputType outPuttype = OutputType::showPreview;
    SuperCommandCategory superCommandCategory = SuperCommandCategory::command;
    /// The stored snippet the entry runs.
    std::optional<QUuid> snippets;
    std::optional<EmbeddedViewSpec> view;
    /// Text handed in by the caller instead of the front application's.
    std::optional<QString> content;
    std::optional<QUuid> parentSuperCommandID;
    /// The brain record the entry runs on.
    std::optional<QUuid> brainId;
    /// The stored workflow the entry runs.
    std::optional<QUuid> workflowId;

    bool operator==(const SuperCommandItem& other) const { return id == other.id; }
};

inline size_t qHash(const SuperCommandItem& item, size_t seed = 0)
{
    return qHash(item.id, seed);
}

/// One category with its entries. Equal when the category is the same and the entries' ids are,
/// in order.
struct SuperCommandAndCategoryModel
{
    SuperCommandCategory superCommandCategory = SuperCommandCategory::command;
    QList<SuperCommandItem> superCommandItem;

    bool operator==(const SuperCommandAndCategoryModel& other) const;
};

size_t qHash(const SuperCommandAndCategoryModel& group, size_t seed = 0);

using PaletteGroups = QList<SuperCommandAndCategoryModel>;

/// The highlight one step down in display order (categories, then their entries): from none the
/// first entry of the first category (nothing when that category is empty); no wrap; an id that
/// is not displayed stays as it is.
std::optional<QUuid> nextId(const PaletteGroups& groups, const std::optional<QUuid>& current);
/// One step up: from the first entry of the first category, none; from none or an id that is not
/// displayed, unchanged; no wrap.
std::optional<QUuid> previousId(const PaletteGroups& groups, const std::optional<QUuid>& current);

/// The displayed entry with this id.
std::optional<SuperCommandItem> findItem(const PaletteGroups& groups, const std::optional<QUuid>& id);

} // namespace corvane::palette
