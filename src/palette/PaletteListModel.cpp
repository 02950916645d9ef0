/*
 * Flattens the nested groups into rows for a list view and keeps the highlight apart from them as
 * an id. The constructor takes the current groups and highlight, then subscribes to both, so later
 * changes arrive through rebuild and highlight. Rows hold copies of the entries, and the highlight
 * survives a rebuild because it isn't tied to a row number.
 */
#include "palette/PaletteListModel.h"
#include "foundation/CountText.h"

#include "palette/SuperCommandVM.h"

namespace corvane::palette {

PaletteListModel::PaletteListModel(SuperCommandVM& model, QObject* parent)
    : QAbstractListModel(parent)
    , m_model(&model)
{
    rebuild(model.superCommandAndCategoryModel.get());
    m_selected = model.selectedId.get();
    model.superCommandAndCategoryModel.subscribe(this, [this](const PaletteGroups& groups) { rebuild(groups); });
    model.selectedId.subscribe(this, [this](const std::optional<QUuid>& id) { highlight(id); });
}

void PaletteListModel::rebuild(const PaletteGroups& groups)
{
    // The rows may change only between the begin and end calls, which tell views to drop the
    // indexes they hold.
    beginResetModel();
    m_rows.clear();
    for (const SuperCommandAndCategoryModel& group : groups) {
        // An empty category still gets its header, with count 0. Groups of three and two entries
        // give seven rows, with headers at 0 and 4.
        m_rows << Row { true, group.superCommandCategory, group.superCommandItem.size(), {} };
        for (const SuperCommandItem& item : group.superCommandItem) {
            m_rows << Row { false, group.superCommandCategory, 0, item };
        }
    }
    endResetModel();
}

void PaletteListModel::highlight(const std::optional<QUuid>& id)
{
    const std::optional<QUuid> before = m_selected;
    // Has to be set before the signals go out, because views answer them by asking data(), which
    // compares against m_selected.
    m_selected = id;
    // Both the row losing the highlight and the one gaining it need repainting; an unset id or one
    // not shown is passed over.
    for (const std::optional<QUuid>& changed : { before, id }) {
        if (changed) {
            if (const int row = rowOf(*changed); row >= 0) {
                Q_EMIT dataChanged(index(row), index(row), { IsSelectedRole });
            }
        }
    }
}

int PaletteListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has no children, so any valid parent reports zero rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PaletteListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return {};
    }
    const Row& row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return row.header ? rawValue(row.category) : row.item.name;
    case IsHeaderRole:
        return row.header;
    case ItemIdRole:
        return row.header ? QVariant() : QVariant::fromValue(row.item.id);
    case ImageNameRole:
        return row.header ? QString() : row.item.imageName;
    case CategoryIconRole:
        return row.header ? QString() : iconAction(row.item.superCommandCategory);
    case ActionTextRole:
        return row.header ? QString() : actionText(row.item.outPuttype);
    case CountTextRole:
        return row.header ? countText(row.count) : QString();
    case IsSelectedRole:
        return !row.header && m_selected && row.item.id == *m_selected;
    case IsCustomCommandRole:
        return !row.header && row.item.superCommandCategory == SuperCommandCategory::customCommand;
    case BrainNameRole:
        return row.header ? QString() : row.item.brainName.value_or(QString());
    default:
        return {};
    }
}

Qt::ItemFlags PaletteListModel::flags(const QModelIndex& index) const
{
    // Without flags a header can be neither selected nor activated by the view.
    if (!index.isValid() || index.row() >= m_rows.size() || m_rows[index.row()].header) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

int PaletteListModel::rowOf(const QUuid& id) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        // Headers are ruled out first because their unused item also has a generated id.
        if (!m_rows[i].header && m_rows[i].item.id == id) {
            return int(i);
        }
    }
    return -1;
}

// Returns a copy, which stays usable after the next rebuild replaces the rows.
std::optional<SuperCommandItem> PaletteListModel::itemAt(int row) const
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].header) {
        return std::nullopt;
    }
    return m_rows[row].item;
}

QString PaletteListModel::countText(qsizetype count)
{
    // The namespace is spelled out because the plain name would find this one-argument member
    // instead.
    return corvane::countText(count, QStringLiteral("item"));
}

} // namespace corvane::palette

#include "moc_PaletteListModel.cpp"
