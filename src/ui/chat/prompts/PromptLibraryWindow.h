#pragma once

#include "chat/prompts/PromptLibraryViewModel.h"

#include <QDialog>
#include <QFrame>
#include <QUuid>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QShortcut;

namespace corvane {
class AlertService;
class Clipboard;
class ObjectStore;
} // namespace corvane

namespace corvane::chat {
class ComposerSessionState;
}

namespace corvane::ui {

class CloseButton;
class PromptLibraryLeftView;

/// The bar across the top of the library: the search field, which filters as the user types,
/// and the mark that closes the library.
class PromptLibrarySearchView : public QWidget
{
    Q_OBJECT
public:
    PromptLibrarySearchView(chat::PromptLibraryViewModel& model, QWidget* parent = nullptr);
    QLineEdit* field() const { return m_field; }
    CloseButton* closeButton() const { return m_close; }

Q_SIGNALS:
    void closeRequested();

private:
    chat::PromptLibraryViewModel& m_model;
    QLineEdit* m_field;
    CloseButton* m_close;
};

/// The right-hand panel: the selected prompt as plain text, or, under "My Prompts", a form that
/// edits the user's own prompt. Its button copies the prompt and closes the library, or saves a
/// pending edit.
class PromptLibraryRightView : public QFrame
{
    Q_OBJECT
public:
    PromptLibraryRightView(
        chat::PromptLibraryViewModel& model, Clipboard* clipboard, AlertService* alerts, QWidget* parent = nullptr);

    bool isFormMode() const;
    QLineEdit* titleField() const { return m_title; }
    QPlainTextEdit* textEditor() const { return m_text; }
    QLabel* readOnlyText() const { return m_readOnly; }
    QPushButton* actionButton() const { return m_action; }
    /// The save steps: the working texts become the selected prompt's and are stored.
    void save();

Q_SIGNALS:
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    chat::PromptLibraryViewModel& m_model;
    Clipboard* m_clipboard;
    AlertService* m_alerts;
    QWidget* m_form;
    QLineEdit* m_title;
    QPlainTextEdit* m_text;
    QScrollArea* m_readOnlyScroll;
    QLabel* m_readOnly;
    QPushButton* m_action;
};

/// What the library window is built over. The prompt store and the composer's shared state must
/// outlive the window; the clipboard and alert service may be absent (nothing is copied, failures
/// only logged).
struct PromptLibraryServices
{
    ObjectStore& prompts;
    /// The chosen prompt goes to the composer through its `inputMessage`.
    chat::ComposerSessionState& composer;
    /// The id of the chat's brain: a chat with a brain (whatever its name) opens the library on
    /// "My Prompts"; the general chat has none.
    std::optional<QUuid> selectedBrainId;
    Clipboard* clipboard = nullptr;
    AlertService* alerts = nullptr;
};

/// The prompt library: a window-modal sheet of 1018 × 570 with the search bar, the category chips
/// and the prompt list on the left, and the editor on the right. Its view model lives as long as
/// the window. Ctrl+Return saves a pending edit, or hands the selected prompt to the composer and
/// closes; the arrow keys move through the list and the categories unless a text field wants them.
/// Keys act in this window only.
class PromptLibraryMainView : public QDialog
{
    Q_OBJECT
public:
    explicit PromptLibraryMainView(PromptLibraryServices services, QWidget* parent = nullptr);
    ~PromptLibraryMainView() override;

    chat::PromptLibraryViewModel& model() { return *m_model; }
    PromptLibrarySearchView* searchBar() const { return m_search; }
    PromptLibraryLeftView* leftColumn() const { return m_left; }
    PromptLibraryRightView* editor() const { return m_editor; }

    /// The opening category for a chat's selected brain: "My Prompts" for a brain of its own.
    static QString openingCategory(const std::optional<QUuid>& selectedBrainId);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void commandReturn();
    /// The arrow keys of the list and the categories; false for any other key.
    bool arrowKey(QKeyEvent* event);

    chat::ComposerSessionState& m_composer;
    std::unique_ptr<chat::PromptLibraryViewModel> m_model;
    PromptLibrarySearchView* m_search;
    PromptLibraryLeftView* m_left;
    PromptLibraryRightView* m_editor;
    QShortcut* m_handToChat;
};

/// Opens the library over `anchor`'s window (it deletes itself when closed) and returns it.
PromptLibraryMainView* presentPromptLibrary(PromptLibraryServices services, QWidget* anchor);

} // namespace corvane::ui
