#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;
class QToolButton;

namespace corvane::ui {

/// A tooltip never given an empty text: an empty one becomes a single space.
QString optimizedHelp(const QString& text);

/// The row of every sidebar entry: an icon, and in the expanded sidebar a title with a trailing
/// file-count badge, replaced by a more-menu button while the pointer is over the row; collapsed,
/// the icon alone in a round highlight.
class SidebarItemView : public QWidget
{
    Q_OBJECT
public:
    struct Content
    {
        /// A symbol name or a glyph (an emoji).
        std::optional<QString> systemIcon;
        /// A short text drawn as the icon (a brain's initial).
        std::optional<QString> textIcon;
        QString title;
        bool isSelected = false;
        bool isExpanded = true;
        std::optional<QString> fileCount;
        bool showMoreButton = false;
        bool operator==(const Content&) const = default;
    };

    explicit SidebarItemView(Content content, QWidget* parent = nullptr);

    const Content& content() const { return m_content; }
    void setContent(Content content);
    /// Fills the row's menu (context menu and more-menu button); none: the row has no menu.
    void setMenuContent(std::function<void(QMenu&)> fill);
    bool isHovered() const { return m_hovered; }
    void setHovered(bool hovered);
    /// The symbol or glyph drawn as the icon at the layout's size; "folder" stands in for a letter
    /// too small to read.
    QString iconShown() const;
    QToolButton* moreButton() const { return m_more; }
    bool badgeShown() const;
    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    QMenu* buildMenu();

    Content m_content;
    std::function<void(QMenu&)> m_fillMenu;
    bool m_hovered = false;
    QToolButton* m_more = nullptr;
    /// The window whose blocking by a modal question the row follows.
    QPointer<QWidget> m_watchedWindow;
};

/// The create-brain button below the brain list.
class PlusIconLumenoView : public QAbstractButton
{
    Q_OBJECT
public:
    explicit PlusIconLumenoView(bool isExpanded, QWidget* parent = nullptr);
    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_expanded;
    bool m_hovered = false;
};

} // namespace corvane::ui
