#pragma once

#include "chat/composer/ChatInputModel.h"
#include "ui/chat/composer/AddtoChatFileView.h"

#include <QFrame>
#include <QPointer>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace corvane {
class PreviewImageCache;
}

namespace corvane::ui {

class ComposerToolbar;
class ExpandableTaggableEditor;

/// The numbered options of the assistant's waiting card, above the composer: a click (or the
/// composer's digit and Return keys) sends the option's command.
/// A view that draws the waiting card's options, made by the composer's owner: the widget and how
/// the highlighted row is moved on it.
struct ChoiceDockHandle
{
    QWidget* widget = nullptr;
    std::function<void(std::optional<int> selectedRow)> select;
};
/// Makes the dock's view for a card; `choose` takes the 1-based row picked on it.
using ChoiceDockFactory = std::function<ChoiceDockHandle(const chat::ComposerChoiceCard& card, int fontSize,
    std::optional<int> selectedRow, std::function<void(int row)> choose, QWidget* parent)>;

class ComposerChoiceDock : public QWidget
{
    Q_OBJECT
public:
    explicit ComposerChoiceDock(QWidget* parent = nullptr);
    /// Draws cards through `factory` from now on; none: plain numbered buttons.
    void setFactory(ChoiceDockFactory factory) { m_factory = std::move(factory); }
    /// The same card again only moves the highlight, so a view keeps its own state (an expanded list).
    void setCard(const chat::ComposerChoiceCard& card, std::optional<int> selectedRow, int fontSize);
    QList<QAbstractButton*> optionButtons() const;
    /// The factory's view of the card shown; none without a factory.
    QWidget* cardView() const { return m_handle.widget; }

Q_SIGNALS:
    void optionChosen(int row);

private:
    QVBoxLayout* m_layout;
    ChoiceDockFactory m_factory;
    ChoiceDockHandle m_handle;
    std::optional<chat::ComposerChoiceCard> m_shown;
    int m_shownFontSize = 0;
};

/// What the view adds to the model's services: widgets and sheets of other screens, all optional.
struct ChatInputViewOptions
{
    /// The chat's file-filter button, shown first in the tool row.
    std::function<QWidget*(QWidget* parent)> makeFileFilter;
    /// Presents the prompt library; it hands its prompt back through the shared `inputMessage`.
    /// The composer's `showPromptLibrary` goes down again when this returns.
    std::function<void(QWidget* composer)> presentPromptLibrary;
    /// Draws the waiting card's options; none: plain numbered buttons.
    ChoiceDockFactory makeChoiceDock;
    /// Pictures of the attached files; none: the chips show a document icon.
    std::shared_ptr<PreviewImageCache> previewImages;
};

/// The message composer at the bottom of the chat screens: the waiting card's options, the
/// attached files, and the rounded card of the mention editor above the tool row. Keys typed in the
/// editor (or in the window while no text input has the focus) go through the composer's rules
/// first; keys of any other field of the window never reach them.
///
/// Built over the chat session and the screen's shared state:
///   ChatInputView(ChatInputServices{ &viewModel, &sharedState, mode, ... }, {}, parent)
class ChatInputView : public QWidget
{
    Q_OBJECT
public:
    ChatInputView(chat::ChatInputServices services, ChatInputViewOptions options = {}, QWidget* parent = nullptr);
    ~ChatInputView() override;

    chat::ChatInputModel& model() { return *m_model; }
    ExpandableTaggableEditor* editor() const { return m_editor; }
    ComposerToolbar* toolbar() const { return m_toolbar; }
    ComposerChoiceDock* choiceDock() const { return m_dock; }
    AddtoChatFileView* attachments() const { return m_files; }
    QFrame* card() const { return m_card; }

    /// Moves the keyboard focus into the editor (a click in the editor area).
    void restoreFocusToTextEditor();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void takeFocusIfFree();
    /// The widget this window hands its keys to. Not `QApplication::focusWidget()`: on X11 the
    /// application can be left with no active window (a dialog closed while its completer list was
    /// open) while this window holds the keyboard, and its keys still arrive.
    QWidget* keyReceiver() const;
    bool otherInputFocused(QWidget* focus) const;
    bool handleKey(QKeyEvent* event);

    ChatInputViewOptions m_options;
    std::unique_ptr<chat::ChatInputModel> m_model;
    ComposerChoiceDock* m_dock;
    AddtoChatFileView* m_files;
    QFrame* m_card;
    ExpandableTaggableEditor* m_editor;
    ComposerToolbar* m_toolbar;
    bool m_filterInstalled = false;
    bool m_refreshPending = false;
};

} // namespace corvane::ui
