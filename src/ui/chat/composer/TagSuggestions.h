#pragma once

#include "chat/composer/ComposerTypes.h"

#include <QAbstractButton>
#include <QFrame>
#include <QPointer>

#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace corvane::ui {

/// One row of the suggestion list: a dot, the item's name and its description.
class TagSuggestionRow : public QAbstractButton
{
    Q_OBJECT
public:
    TagSuggestionRow(chat::TaggedName item, bool highlighted, QWidget* parent = nullptr);
    const chat::TaggedName& item() const { return m_item; }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    chat::TaggedName m_item;
    bool m_highlighted;
};

/// The suggestion list: per group, in ascending order of the titles, an upper-case header and one
/// row per item; the highlighted row (counted within its group) on the purple tint.
class TagSuggestions : public QWidget
{
    Q_OBJECT
public:
    explicit TagSuggestions(QWidget* parent = nullptr);
    /// Rows are made anew only when what they list changes: a list published again, or only its
    /// highlight moved, keeps its rows, so a click under way lands on the row it was pressed on.
    void setContent(const chat::SuggestionGroups& groups, int selectedIndex, qreal width);
    /// The next content is drawn anew, as after the list was closed.
    void forgetShown();
    QList<TagSuggestionRow*> rows() const;
    QStringList headers() const;

Q_SIGNALS:
    void tagSelected(const chat::TaggedName& item);

private:
    QVBoxLayout* m_layout;
    chat::SuggestionGroups m_shown;
    int m_width = -1;
};

/// The suggestion list as an overlay inside the editor's window, placed just above the editor (or
/// below it without room above). It never takes the keyboard focus, so typing and the arrow,
/// Return and Escape keys stay with the editor; a click on a row chooses it. Each update reuses
/// the overlay and replaces only its rows.
class FloatingPanelSuggestions : public QFrame
{
    Q_OBJECT
public:
    /// `anchor` is the editor; the overlay lives in its window.
    explicit FloatingPanelSuggestions(QWidget* anchor);
    ~FloatingPanelSuggestions() override;

    /// Shows the groups (or closes when `isActive` is false or there is no group to show).
    void update(const chat::SuggestionGroups& groups, int selectedIndex, qreal width, bool isActive);
    void closeSuggestionWindow();
    TagSuggestions* list() const { return m_list; }

Q_SIGNALS:
    void tagSelected(const chat::TaggedName& item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    QPointer<QWidget> m_anchor;
    QScrollArea* m_scroll;
    TagSuggestions* m_list;
    qreal m_width = 100;
};

} // namespace corvane::ui
