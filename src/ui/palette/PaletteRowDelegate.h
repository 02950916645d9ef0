#pragma once

#include <QStyledItemDelegate>

namespace corvane::ui {

/// Paints the palette's list: section headers ("Command" with "3 items"), and entry rows with
/// their icon, name, category icon, output label, the highlight, and on typed commands the
/// "Add Snippet" pill, whose click is reported apart from a click on the row.
class PaletteRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

    /// Where the "Add Snippet" pill of a row drawn in `rowRect` lies.
    static QRect addSnippetRect(const QRect& rowRect);

Q_SIGNALS:
    void addSnippetClicked(const QModelIndex& index);
};

} // namespace corvane::ui
