#pragma once

#include <QDialog>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QVBoxLayout;

namespace corvane::ui {

/// A preference pane over a list the user edits item by item (tones, snippets): the heading with
/// the add button at its trailing edge, the introduction, then the rows, or the empty state with
/// its own add button while there are none. The pane that derives from it keeps the model and
/// hands over the rows each time they change.
class EditableListPane : public QWidget
{
    Q_OBJECT
public:
    /// The texts and object names one list pane shows; the names are how the program's tests read
    /// the pane back.
    struct Texts
    {
        QString paneName;
        QString heading;
        QString addTitle;
        QString addName;
        QString introduction;
        QString rowsName;
        QString rowTitleName;
        QString emptyHint;
        QString emptyName;
        /// The rows' margins; the style's when not given.
        std::optional<QMargins> rowMargins;
    };

    /// One row: its title, a warning mark (empty for none), the edit and delete actions, and an
    /// optional control of its own that the row takes over (its shortcut recorder).
    struct Row
    {
        QString title;
        QString mark;
        std::function<void()> edit;
        std::function<void()> remove;
        QWidget* extra = nullptr;
    };

    QAbstractButton* addButton() const { return m_add; }
    /// The titles listed, in order.
    QStringList rowTitles() const;

protected:
    /// `add` runs for both add buttons, the heading's and the empty state's.
    EditableListPane(Texts texts, std::function<void()> add, QWidget* parent);

    /// Replaces the rows shown.
    void showRows(const QList<Row>& rows);

    /// Opens `sheet` in place of the one still open; `dropped` runs when the user closes it
    /// without saving, so the draft it edited ends with it.
    template<class Sheet> void openSheet(QPointer<Sheet>& current, Sheet* sheet, std::function<void()> dropped)
    {
        if (current) {
            current->close();
        }
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        current = sheet;
        connect(sheet, &QDialog::rejected, this, std::move(dropped));
        sheet->open();
    }

private:
    Texts m_texts;
    std::function<void()> m_addAction;
    QAbstractButton* m_add = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_list = nullptr;
};

} // namespace corvane::ui
