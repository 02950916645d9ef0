#pragma once

#include "chat/prompts/PromptLibraryViewModel.h"

#include <QFrame>
#include <QPointer>
#include <QScrollArea>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QVBoxLayout;

namespace corvane {
class AlertService;
}

namespace corvane::ui {

/// Redraws a view once per turn of the event loop however many of its model's properties changed.
class CoalescedRefresh : public QObject
{
public:
    CoalescedRefresh(ObservableObject& model, QWidget* view, std::function<void()> refresh);

private:
    std::function<void()> m_refresh;
    bool m_pending = false;
};

/// The category chips at the top of the library's left column; a click chooses the category,
/// clears the search and selects the category's first prompt.
class PromptLibraryCategoriesView : public QScrollArea
{
    Q_OBJECT
public:
    explicit PromptLibraryCategoriesView(chat::PromptLibraryViewModel& model, QWidget* parent = nullptr);
    QList<QAbstractButton*> chips() const;
    /// The chip of the chosen category, or none.
    QAbstractButton* selectedChip() const;

private:
    void refresh();
    chat::PromptLibraryViewModel& m_model;
    QButtonGroup* m_group;
};

/// One prompt of the list: its title and the first lines of its text, the selection bar, and a
/// delete control on the user's own prompts.
class PromptLibraryTextView : public QFrame
{
    Q_OBJECT
public:
    PromptLibraryTextView(const chat::PromptLibraryModel& prompt, bool isSelected, QWidget* parent = nullptr);
    const chat::PromptLibraryModel& prompt() const { return m_prompt; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    /// The delete control; none on built-in prompts.
    QAbstractButton* deleteButton() const { return m_delete; }

Q_SIGNALS:
    void clicked();
    void deleteRequested();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    chat::PromptLibraryModel m_prompt;
    bool m_selected = false;
    QWidget* m_bar = nullptr;
    QAbstractButton* m_delete = nullptr;
};

/// The scrolling list of the visible prompts in category groups, the user prompts' group with
/// "Add New", and "Sorry, no prompts found." when nothing is visible. Up and Down move a cursor
/// and the selection together (while no edit is pending); the cursor is a position, the selection
/// follows the identifier.
class PromptLibraryTextListView : public QScrollArea
{
    Q_OBJECT
public:
    PromptLibraryTextListView(chat::PromptLibraryViewModel& model, AlertService* alerts, QWidget* parent = nullptr);

    int selectedIndex() const { return m_selectedIndex; }
    QList<PromptLibraryTextView*> rows() const { return m_rows; }
    /// The group headers' titles in order.
    QStringList headers() const;
    /// "Add New" of the user prompts' group, when shown.
    QAbstractButton* addNewButton() const { return m_addNew; }
    QLabel* emptyLabel() const { return m_empty; }

    /// The arrow keys' steps; each does nothing while an edit is pending.
    void moveDown();
    void moveUp();
    void resetCursor();

private:
    void rebuild();
    void restyle();
    void select(int index);
    void scrollToRow(int index);
    QWidget* header(const QString& category, QWidget* parent);

    chat::PromptLibraryViewModel& m_model;
    AlertService* m_alerts;
    QList<chat::PromptLibraryModel> m_built;
    bool m_builtOnce = false;
    QList<PromptLibraryTextView*> m_rows;
    QList<QLabel*> m_headers;
    QPointer<QAbstractButton> m_addNew;
    QPointer<QLabel> m_empty;
    int m_selectedIndex = 0;
};

/// The library's left column: the category chips above the prompt list.
class PromptLibraryLeftView : public QWidget
{
    Q_OBJECT
public:
    PromptLibraryLeftView(chat::PromptLibraryViewModel& model, AlertService* alerts, QWidget* parent = nullptr);
    PromptLibraryCategoriesView* categories() const { return m_categories; }
    PromptLibraryTextListView* list() const { return m_list; }

private:
    PromptLibraryCategoriesView* m_categories;
    PromptLibraryTextListView* m_list;
};

} // namespace corvane::ui
