#pragma once

#include <QPointer>
#include <QStackedWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QScrollArea;

namespace corvane::chat {
class BrainInstructionEditor;
}

namespace corvane::ui {

class HoverButton;

/// The system instruction of the chat: read as clickable text, and edited in place with a picker
/// of saved instructions, a clear button, Cancel (Escape) and Apply (Ctrl+Return). Leaving the
/// screen while editing ends the editing as Cancel does.
class ChatTextEditorView : public QStackedWidget
{
    Q_OBJECT
public:
    ChatTextEditorView(chat::BrainInstructionEditor* editor, int editorHeight = 80, QWidget* parent = nullptr);

    bool isEditFaceShown() const { return currentIndex() == 1; }
    /// The read face's text as shown; whether it sits in its scroll view.
    QString readText() const;
    bool isReadTextScrolled() const;
    QAbstractButton* readButton() const;
    QPlainTextEdit* textEdit() const { return m_edit; }
    QAbstractButton* pickerButton() const;
    QAbstractButton* clearButton() const;
    QAbstractButton* cancelButton() const;
    QAbstractButton* applyButton() const;
    /// The saved instructions offered by the picker button (the system-message picker).
    void setSavedMessages(std::function<QStringList()> saved) { m_saved = std::move(saved); }
    /// Where this editor's Apply also writes the instruction: the selected brain, for the editor
    /// of the knowledge-base card. Without it Apply writes the chat's instruction only.
    void setBrainWriter(std::function<void(const QString& text)> write) { m_brainWriter = std::move(write); }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void showPicker();

    QPointer<chat::BrainInstructionEditor> m_editor;
    std::function<QStringList()> m_saved;
    std::function<void(const QString& text)> m_brainWriter;
    QWidget* m_readPage = nullptr;
    QAbstractButton* m_read = nullptr;
    QLabel* m_readLabel = nullptr;
    QScrollArea* m_readScroll = nullptr;
    QLabel* m_readScrollLabel = nullptr;
    QWidget* m_editPage = nullptr;
    QPlainTextEdit* m_edit = nullptr;
    QAbstractButton* m_picker = nullptr;
    QAbstractButton* m_clear = nullptr;
    QAbstractButton* m_cancel = nullptr;
    QAbstractButton* m_apply = nullptr;
    bool m_syncing = false;
};

} // namespace corvane::ui
