#pragma once

#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>

#include <optional>

namespace corvane::ui {

/// Lines its widgets up left to right and wraps them onto further rows like words, every row
/// left-aligned and top-aligned, as tall as its tallest widget.
class ChipFlowLayout : public QLayout
{
    Q_OBJECT
public:
    explicit ChipFlowLayout(QWidget* parent = nullptr, int spacing = 8);
    ~ChipFlowLayout() override;

    /// The size children of these sizes need when `width` is offered (none: one row).
    static QSize flowSize(const QList<QSize>& sizes, std::optional<int> width, int spacing);
    /// Where children of these sizes go in a row of `width`, top-left corners relative to it.
    static QList<QPoint> flowPlacement(const QList<QSize>& sizes, int width, int spacing);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    void setGeometry(const QRect& rect) override;

private:
    /// Each child's size when the whole `width` is offered to it.
    QList<QSize> measured(std::optional<int> width) const;

    QList<QLayoutItem*> m_items;
    int m_gap;
};

} // namespace corvane::ui
