#pragma once

#include "palette/PaletteItems.h"

#include <QAbstractListModel>
#include <QPointer>

namespace corvane::palette {

class SuperCommandVM;

/// The palette's visible categories as one list for a list view: a header row per category
/// ("Command", "3 items"), then a row per entry. Resets when the categories change; the
/// highlight is a role, so moving it redraws two rows only. GUI thread.
class PaletteListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role
    {
        IsHeaderRole = Qt::UserRole + 1,
        ItemIdRole,
        ImageNameRole,
        CategoryIconRole,
        ActionTextRole,
        CountTextRole,
        IsSelectedRole,
        IsCustomCommandRole,
        BrainNameRole,
    };

    explicit PaletteListModel(SuperCommandVM& model, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// The row of an entry; -1 when it is not shown.
    int rowOf(const QUuid& id) const;
    std::optional<SuperCommandItem> itemAt(int row) const;
    /// "1 item", "2 items".
    static QString countText(qsizetype count);

private:
    struct Row
    {
        bool header = false;
        SuperCommandCategory category = SuperCommandCategory::command;
        qsizetype count = 0;
        SuperCommandItem item;
    };
    void rebuild(const PaletteGroups& groups);
    void highlight(const std::optional<QUuid>& id);

    QPointer<SuperCommandVM> m_model;
    QList<Row> m_rows;
    std::optional<QUuid> m_selected;
};

} // namespace corvane::palette
