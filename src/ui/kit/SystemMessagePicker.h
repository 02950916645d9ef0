#pragma once

#include <QDialog>
#include <QListView>
#include <QStringList>

class QAbstractButton;
class QStringListModel;

namespace corvane::ui {

class PopUpScreenView;

/// A scrolling list of texts with one selected text: the arrow keys move an index (Down wraps to
/// the first entry, Up stops at the first), blank entries have no row but keep their index (the
/// keys reach them without selecting them), a click selects a row. Selection is by text: every row
/// with the selected text shows selected. Rows show the text as plain text, at most three lines.
class PopUpScreenListView : public QListView
{
    Q_OBJECT
public:
    explicit PopUpScreenListView(QWidget* parent = nullptr);

    /// The entries shown now; the index and the selected text are kept (a filter that hides the
    /// selected text does not unselect it).
    void setList(const QStringList& list);
    const QStringList& list() const { return m_list; }
    /// Selects the entry at the current index when there is one (the list has just appeared).
    void selectCurrentEntry();
    void moveDown();
    void moveUp();
    int selectedIndex() const { return m_index; }
    const QString& selectedString() const { return m_selected; }
    /// Whether the entry is blank: nothing left once trailing spaces and tabs are removed.
    static bool isBlank(const QString& entry);

Q_SIGNALS:
    void selectedStringChanged(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void afterMove();
    void setSelectedString(const QString& text);

    QStringList m_list;
    QStringListModel* m_model;
    int m_index = 0;
    QString m_selected;
};

/// The system-message picker: a search field, the messages that contain the search text (case
/// ignored), and "Use" (also Ctrl+Return), which hands the selected message to the host and
/// closes; an empty selection only closes. Window-modal over its parent.
class SystemMessagePickerView : public QDialog
{
    Q_OBJECT
public:
    explicit SystemMessagePickerView(QStringList systemMessageList, QWidget* parent = nullptr);

    /// The entries that contain `search` (case ignored), in list order; all of them for an empty search.
    static QStringList filtered(const QStringList& list, const QString& search);

    PopUpScreenView* searchField() const { return m_search; }
    PopUpScreenListView* listView() const { return m_listView; }
    QAbstractButton* useButton() const { return m_use; }
    QAbstractButton* closeButton() const { return m_close; }
    /// Applies the selection: `used` with a non-empty selection, then closes.
    void use();

Q_SIGNALS:
    void used(const QString& systemMessage);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QStringList m_all;
    PopUpScreenView* m_search;
    PopUpScreenListView* m_listView;
    QAbstractButton* m_use;
    QAbstractButton* m_close;
    bool m_appeared = false;
};

} // namespace corvane::ui
