#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <vector>

class QStackedWidget;
class QVBoxLayout;

namespace corvane::ui {

/// One square item of a tab bar: a symbol over a title, tinted when selected.
class TabItemView : public QAbstractButton
{
    Q_OBJECT
public:
    TabItemView(const QString& title, const QString& symbolName, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override { return QSize(75, 75); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbolName;
    bool m_selected = false;
};

/// A tab container with its own bar of square items above or below the content. The first tab is
/// selected at creation; with no tabs it shows nothing.
class CustomTabView : public QWidget
{
    Q_OBJECT
public:
    enum class TabBarPosition
    {
        top,
        bottom,
    };
    struct Tab
    {
        QString tabText;
        QString tabIconName;
        QWidget* view = nullptr;
    };

    CustomTabView(TabBarPosition position, std::vector<Tab> tabs, QWidget* parent = nullptr);

    int selection() const { return m_selection; }
    void setSelection(int index);
    int count() const { return int(m_items.size()); }
    QWidget* tabBar() const { return m_bar; }
    QWidget* currentView() const;
    TabBarPosition tabBarPosition() const { return m_position; }

Q_SIGNALS:
    void selectionChanged(int index);

private:
    TabBarPosition m_position;
    QWidget* m_bar = nullptr;
    QStackedWidget* m_stack = nullptr;
    std::vector<TabItemView*> m_items;
    int m_selection = -1;
};

} // namespace corvane::ui
