#pragma once

#include "prefs/ToneEditing.h"
#include "ui/kit/WebPageSheet.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QVBoxLayout;

namespace corvane::ui {

class SubmitButtonView;
class TextEditorView;
class TickView;

/// The "Tones" tab: the user's tones on the left (add, remove), the editor of the selected one on
/// the right. A tone is edited as a draft stored by "Save Tone" alone, when its title is its own
/// and not a built-in name and every example has 121 to 240 characters; leaving the tab drops what
/// was not saved. Saving and removing rebuild the program's tone lists. GUI thread.
class ToneView : public QWidget
{
    Q_OBJECT
public:
    ToneView(StoreContext& context, ToneShortcuts& shortcuts, std::function<void()> tonesChanged, UrlOpener openUrl,
        QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    QAbstractButton* addButton() const { return m_add; }
    QAbstractButton* removeButton() const { return m_remove; }
    QLineEdit* titleField() const { return m_title; }
    QList<TextEditorView*> exampleEditors() const { return m_examples; }
    /// The counter under example `index` ("130 chars of 240") and whether it shows red.
    QString counterText(int index) const;
    bool counterIsRed(int index) const;
    /// The hint over empty example `index`.
    QString exampleHint(int index) const;
    bool titleIsRed() const;
    SubmitButtonView* saveButton() const { return m_save; }
    /// Whether the save indicator shows, and red.
    bool tickShown() const;
    bool tickIsRed() const;
    QString emptyNote() const;
    const ToneEditing& editing() const { return m_editing; }

    /// How long the save indicator stays.
    static constexpr int tickMilliseconds = 2000;

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void reloadList();
    void showEditor();
    void updateState();
    void selectRow(const QUuid& id);
    void save();
    void showTick(bool error);

    ToneEditing m_editing;
    std::function<void()> m_tonesChanged;
    QListWidget* m_list;
    QAbstractButton* m_add;
    QAbstractButton* m_remove;
    QStackedWidget* m_right;
    QLabel* m_note;
    QWidget* m_learnMore;
    QLineEdit* m_title;
    QVBoxLayout* m_examplesColumn;
    QList<TextEditorView*> m_examples;
    QList<QLabel*> m_counters;
    QList<QLabel*> m_hints;
    SubmitButtonView* m_save;
    TickView* m_tick;
    bool m_syncing = false;
    bool m_titleRed = false;
};

} // namespace corvane::ui
