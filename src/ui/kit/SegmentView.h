#pragma once

#include <QAbstractButton>
#include <QScrollArea>
#include <QStringList>

#include <vector>

namespace corvane::ui {

/// One pill of a segmented row: the title in a rounded outline that is stronger when active.
class CustomSegmentButtonView : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CustomSegmentButtonView(const QString& title, bool isActive = false, QWidget* parent = nullptr);

    void setActive(bool active);
    bool isActive() const { return m_active; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_active = false;
};

/// A row of pills, one per item, in a horizontal scroll. The selected item is the one equal
/// (exactly, case-sensitively) to `selectedItem`; a press writes the item, also when it is already
/// selected. A row wider than its place shows a thin scroll bar below it and turns with the mouse
/// wheel: a mouse, unlike a trackpad, has no sideways swipe to reach the pills past the edge.
class CorvaneSgementView : public QScrollArea
{
    Q_OBJECT
public:
    CorvaneSgementView(const QStringList& itemList, const QString& selectedItem, QWidget* parent = nullptr);

    QString selectedItem() const { return m_selected; }
    void setSelectedItem(const QString& item);
    const std::vector<CustomSegmentButtonView*>& segments() const { return m_segments; }

Q_SIGNALS:
    /// Every press, with the pressed item.
    void selectedItemWritten(const QString& item);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void fitHeight();

    std::vector<CustomSegmentButtonView*> m_segments;
    int m_rowHeight = 0;
    QString m_selected;
};

} // namespace corvane::ui
