/*
 * Builds the prompt library dialog: a search bar, a left column with the list, and a panel that
 * shows or edits the selected prompt, all working on one view model that the dialog owns. The
 * search bar and the panel write user input into the model's properties and take their contents
 * back from there. The model's `canChangeIndex` steers the rest. While it is true, the arrow keys
 * choose and the button or Ctrl+Return uses the stored prompt and closes. Once an edit lowers it,
 * the same two controls save instead and the window stays open.
 */
#include "ui/chat/prompts/PromptLibraryWindow.h"

#include "chat/composer/MentionEditorModel.h"
#include "foundation/DebugLog.h"
#include "platform/AlertService.h"
#include "platform/Clipboard.h"
#include "ui/chat/prompts/PromptLibraryLists.h"
#include "ui/chat/render/RenderCommon.h"
#include "ui/kit/IconButtons.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui {

namespace prompt_window_detail {

QString rgba(const QColor& color)
{
    // HexArgb puts the alpha first, a form that style sheets read: black with alpha 128 becomes
    // "#80000000". The default name() format would drop the alpha and paint translucent colours
    // solid.
    return color.name(QColor::HexArgb);
}

/// The key hint of the library's buttons: what the chord is on this desktop.
const QString handToChatHint = QStringLiteral("(Ctrl + \u21B5)");

} // namespace prompt_window_detail

// ---- search bar ----

PromptLibrarySearchView::PromptLibrarySearchView(chat::PromptLibraryViewModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_field(new QLineEdit(this))
    , m_close(new CloseButton(AssetColor::dimHeaderTextLumeno(), 15, this))
{
    setObjectName(QStringLiteral("promptSearchBar"));
    setFixedSize(981, 35);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(5, 0, 5, 0);
    m_field->setObjectName(QStringLiteral("promptSearch"));
    m_field->setPlaceholderText(QStringLiteral("Type here to search..."));
    m_field->setFont(pixelFont(18, QFont::Light));
    m_field->setFrame(false);
    followAppearance(m_field, [field = m_field] {
        field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; }")
                                 .arg(prompt_window_detail::rgba(KitColor::primary2().current())));
    });
    row->addWidget(m_field, 1);
    m_close->setObjectName(QStringLiteral("closePromptLibrary"));
    m_close->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_close);
    // textChanged also fires for setText, so the filter runs both for typing and for a search
    // cleared through the model. The comparison ends the round trip: typing "sql" sets the model,
    // whose subscriber then finds the field already equal. When the model is cleared, setText("")
    // comes back here, finds the model equal and only filters.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_model.searchText.get() != text) {
            m_model.searchText.set(text);
        }
        m_model.filterPromptData(text);
    });
    // A category step clears the search through the model; the field follows.
    m_model.searchText.subscribe(this, [this](const QString& text) {
        if (m_field->text() != text) {
            m_field->setText(text);
        }
    });
    connect(m_close, &QAbstractButton::clicked, this, &PromptLibrarySearchView::closeRequested);
}

// ---- editor ----

PromptLibraryRightView::PromptLibraryRightView(
    chat::PromptLibraryViewModel& model, Clipboard* clipboard, AlertService* alerts, QWidget* parent)
    : QFrame(parent)
    , m_model(model)
    , m_clipboard(clipboard)
    , m_alerts(alerts)
{
    // The style sheet below selects on this name, so the two must change together. The name also
    // keeps the card's border off child widgets that are QFrames themselves, such as the labels
    // and the scroll area.
    setObjectName(QStringLiteral("promptEditor"));
    setFixedSize(335, 475);
    auto* column = new QVBoxLayout(this);
    // One pixel on each side keeps the children from covering the card's 1px border.
    column->setContentsMargins(1, 1, 1, 1);

    // The form and the read-only scroll area share the same place in the column with equal
    // stretch; refresh() shows exactly one of them at a time.
    m_form = new QWidget(this);
    auto* form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    auto* titleRow = new QHBoxLayout;
    m_title = new QLineEdit(m_form);
    m_title->setObjectName(QStringLiteral("promptTitleField"));
    m_title->setPlaceholderText(QStringLiteral("Enter Title"));
    m_title->setFont(pixelFont(12, QFont::Light));
    m_title->setFrame(false);
    titleRow->addWidget(m_title, 1);
    auto* pencil = new QLabel(m_form);
    titleRow->addWidget(pencil);
    titleRow->addSpacing(10);
    form->addLayout(titleRow);
    auto* divider = new QFrame(m_form);
    divider->setFrameShape(QFrame::HLine);
    auto* dividerRow = new QHBoxLayout;
    dividerRow->setContentsMargins(100, 0, 100, 0);
    dividerRow->addWidget(divider);
    form->addLayout(dividerRow);
    m_text = new QPlainTextEdit(m_form);
    m_text->setTabChangesFocus(true);
    m_text->setObjectName(QStringLiteral("promptTextField"));
    m_text->setPlaceholderText(QStringLiteral("Enter the prompt"));
    m_text->setFont(pixelFont(14, QFont::Light));
    m_text->setFrameShape(QFrame::NoFrame);
    form->addWidget(m_text, 1);
    column->addWidget(m_form, 1);

    m_readOnlyScroll = new QScrollArea(this);
    m_readOnlyScroll->setFrameShape(QFrame::NoFrame);
    m_readOnlyScroll->setWidgetResizable(true);
    m_readOnlyScroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_readOnlyScroll->viewport()->setAutoFillBackground(false);
    m_readOnly = plainLabel(QString(), 14, AssetColor::activeIconLumeno().current(), QFont::Normal);
    setAdaptiveRole(m_readOnly, QPalette::WindowText, AssetColor::activeIconLumeno(), 0.8);
    m_readOnly->setObjectName(QStringLiteral("promptReadOnly"));
    m_readOnly->setWordWrap(true);
    m_readOnly->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_readOnly->setMargin(15);
    m_readOnly->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_readOnlyScroll->setWidget(m_readOnly);
    column->addWidget(m_readOnlyScroll, 1);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    m_action = new QPushButton(this);
    m_action->setObjectName(QStringLiteral("promptAction"));
    m_action->setFixedHeight(30);
    m_action->setCursor(Qt::PointingHandCursor);
    // Clicking the button leaves the keyboard focus where it was, so the keys keep going to the
    // same widget afterwards.
    m_action->setFocusPolicy(Qt::NoFocus);
    m_action->setFont(pixelFont(12));
    // The editor stays open across a switch of appearance: its card, fields and button follow it.
    followAppearance(this, [this, pencil, divider] {
        const bool dark = CorvaneTheme::isDarkAppearance();
        setStyleSheet(
            QStringLiteral("QFrame#promptEditor { background: %1; border: 1px solid %2; border-radius: 10px; }")
                .arg(prompt_window_detail::rgba(withOpacity(KitColor::bG().resolve(dark), 0.5)),
                    prompt_window_detail::rgba(KitColor::textFeildBorderColor().resolve(dark))));
        const QColor ink = withOpacity(AssetColor::activeIconLumeno().resolve(dark), 0.8);
        // Ends with a semicolon because each field's rule appends its own padding after it.
        const QString fieldStyle
            = QStringLiteral("background: transparent; color: %1; border: none;").arg(prompt_window_detail::rgba(ink));
        m_title->setStyleSheet(QStringLiteral("QLineEdit { %1 padding: 15px; }").arg(fieldStyle));
        pencil->setPixmap(
            symbolPixmap(QStringLiteral("pencil"), KitColor::primary2().resolve(dark), 14, devicePixelRatioF()));
        divider->setStyleSheet(QStringLiteral("color: %1;")
                                   .arg(prompt_window_detail::rgba(KitColor::textFeildBorderColor().resolve(dark))));
        m_text->setStyleSheet(QStringLiteral("QPlainTextEdit { %1 padding: 11px; }").arg(fieldStyle));
        // arg() fills the lowest-numbered marker first, not the first one in the text: the first
        // colour becomes the background (%1) and the second the text colour (%2), although %2 is
        // written earlier.
        m_action->setStyleSheet(
            QStringLiteral(
                "QPushButton { color: %2; background: %1; border: none; border-radius: 8px; padding: 0 40px; }")
                .arg(prompt_window_detail::rgba(AssetColor::activeIconLumeno().resolve(dark)),
                    prompt_window_detail::rgba(withOpacity(AssetColor::contentCardLumeno().resolve(dark), 0.8))));
    });
    buttonRow->addWidget(m_action);
    buttonRow->setContentsMargins(0, 0, 10, 10);
    column->addLayout(buttonRow);

    // eventFilter() compares against these same two objects. For the text editor it has to be the
    // viewport, since that child covers the editor's area and receives its pointer events.
    m_title->installEventFilter(this);
    m_text->viewport()->installEventFilter(this);
    // textEdited fires for the user's typing only, so the setText in refresh() is never taken for
    // an edit. The flag is only ever lowered here: changing "Foo" to "Foob" marks an edit as
    // pending, and deleting the "b" again does not take that back.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) {
        const std::optional<chat::PromptLibraryModel>& selected = m_model.selectedPrompt.get();
        if (m_model.canChangeIndex.get() && (!selected || selected->act != text)) {
            m_model.canChangeIndex.set(false);
        }
        m_model.selectedActText.set(text);
    });
    // QPlainTextEdit has no signal for user edits alone, so text that already equals the model's
    // working text is ignored before anything is marked as pending.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_text->toPlainText();
        if (text == m_model.selectedPromptText.get()) {
            return;
        }
        const std::optional<chat::PromptLibraryModel>& selected = m_model.selectedPrompt.get();
        if (m_model.canChangeIndex.get() && (!selected || selected->prompt != text)) {
            m_model.canChangeIndex.set(false);
        }
        m_model.selectedPromptText.set(text);
    });
    // With an edit pending, the click saves and leaves the library open. Otherwise it copies the
    // stored prompt, not the working text, and closes even if there was nothing to copy or the
    // copy failed.
    connect(m_action, &QAbstractButton::clicked, this, [this] {
        if (!m_model.canChangeIndex.get()) {
            save();
            return;
        }
        if (const std::optional<chat::PromptLibraryModel>& selected = m_model.selectedPrompt.get();
            selected && m_clipboard) {
            if (Result<void> copied = m_clipboard->setText(selected->prompt); !copied) {
                print("The prompt was not copied: ", copied.error());
            }
        }
        Q_EMIT closeRequested();
    });
    new CoalescedRefresh(m_model, this, [this] { refresh(); });
    // Fills the widgets at once, without waiting for a property to change and the event loop to
    // turn.
    refresh();
}

bool PromptLibraryRightView::isFormMode() const
{
    // An empty "My Prompts" has nothing to edit, so it falls back to the read-only panel.
    return m_model.selectedCategory() == chat::myPromptsCategory && !m_model.promptData.get().isEmpty();
}

// Enter is the pointer moving over the widget, not keyboard focus: hovering over a form field is
// enough to mark an edit as pending, which turns the button to "Save" and stops the arrow keys
// from changing the selection. The event is only observed and always goes on to the base class.
bool PromptLibraryRightView::eventFilter(QObject* watched, QEvent* event)
{
    // Moving into a field of the form means editing, so the arrow keys stay with the text.
    if (event->type() == QEvent::Enter && isFormMode() && m_model.canChangeIndex.get()) {
        const bool title = watched == m_title && !m_model.customPromptData().isEmpty();
        const bool text = watched == m_text->viewport() && !m_model.promptData.get().isEmpty();
        if (title || text) {
            m_model.canChangeIndex.set(false);
        }
    }
    return QFrame::eventFilter(watched, event);
}

// Runs after model changes, including those caused by typing in these very fields. Each field is
// therefore written only when its text differs; setting it on every keystroke would move the
// cursor and drop the undo history.
void PromptLibraryRightView::refresh()
{
    const bool form = isFormMode();
    m_form->setVisible(form);
    m_readOnlyScroll->setVisible(!form);
    if (m_title->text() != m_model.selectedActText.get()) {
        m_title->setText(m_model.selectedActText.get());
    }
    if (m_text->toPlainText() != m_model.selectedPromptText.get()) {
        // Loading a prompt is not an edit. Without the blocker the textChanged handler would run,
        // and text the editor normalises, such as "\r\n" read back as "\n", would differ from the
        // model's and mark an edit as pending.
        const QSignalBlocker quiet(m_text);
        m_text->setPlainText(m_model.selectedPromptText.get());
    }
    const std::optional<chat::PromptLibraryModel>& selected = m_model.selectedPrompt.get();
    m_readOnly->setText(selected ? selected->prompt : QString());
    // The label tells the user which way `canChangeIndex` stands, and so what the click will do.
    m_action->setText((m_model.canChangeIndex.get() ? QStringLiteral("Copy ") : QStringLiteral("Save "))
        + prompt_window_detail::handToChatHint);
}

// Called by the panel's button and by the window's Ctrl+Return. It changes a copy of the selected
// prompt, so every field other than the two texts keeps its value. Without a selection it does
// nothing.
void PromptLibraryRightView::save()
{
    std::optional<chat::PromptLibraryModel> selected = m_model.selectedPrompt.get();
    if (!selected) {
        return;
    }
    selected->prompt = m_model.selectedPromptText.get();
    selected->act = m_model.selectedActText.get();
    // The selection takes the new texts before they are stored, so a failed store leaves them on
    // screen while the alert is shown.
    m_model.selectedPrompt.set(selected);
    if (Result<void> saved = m_model.updateCustomPrompt(*selected); !saved && m_alerts) {
        m_alerts->showError(QStringLiteral("The prompt was not saved"), saved.error().message());
    }
}

// ---- window ----

QString PromptLibraryMainView::openingCategory(const std::optional<QUuid>& selectedBrainId)
{
    // Being static, this can run in the constructor's initialiser list, where its result is needed
    // to create the model.
    return selectedBrainId ? chat::myPromptsCategory : chat::allPromptsCategory;
}

PromptLibraryMainView::PromptLibraryMainView(PromptLibraryServices services, QWidget* parent)
    : QDialog(parent)
    , m_composer(services.composer)
    , m_model(
          std::make_unique<chat::PromptLibraryViewModel>(services.prompts, openingCategory(services.selectedBrainId)))
{
    // The background rule below selects on this name; it keeps the colour from spreading to the
    // child widgets.
    setObjectName(QStringLiteral("promptLibrary"));
    setWindowTitle(QStringLiteral("Prompt Library"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(1018, 570);
    // The library stays open across a switch of appearance: its ground follows it.
    followAppearance(this, [this] {
        setStyleSheet(QStringLiteral("QDialog#promptLibrary { background: %1; }")
                          .arg(prompt_window_detail::rgba(KitColor::mainBGColor().current())));
    });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 15, 0, 0);
    column->setSpacing(6);
    m_search = new PromptLibrarySearchView(*m_model, this);
    column->addWidget(m_search, 0, Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    m_left = new PromptLibraryLeftView(*m_model, services.alerts, this);
    m_left->setFixedSize(644, 485);
    row->addWidget(m_left);
    m_editor = new PromptLibraryRightView(*m_model, services.clipboard, services.alerts, this);
    auto* editorBox = new QVBoxLayout;
    // The bottom margin makes the editor's 475 pixels up to 485, the height of the left column.
    // Across, 644 + 13 + 335 + 13 = 1005 fits within the window's 1018.
    editorBox->setContentsMargins(13, 0, 13, 10);
    editorBox->addWidget(m_editor);
    row->addLayout(editorBox);
    column->addLayout(row);
    column->addStretch(1);

    // When the list or the chips have the focus, QScrollArea would use up the arrow keys before
    // keyPressEvent() could see them, so they are caught on the way in.
    m_left->list()->installEventFilter(this);
    m_left->categories()->installEventFilter(this);
    // The close mark rejects the dialog, while the editor's button and a hand-over to the composer
    // accept it, so the dialog's result tells the two apart.
    connect(m_search, &PromptLibrarySearchView::closeRequested, this, &QDialog::reject);
    connect(m_editor, &PromptLibraryRightView::closeRequested, this, &QDialog::accept);
    // This window's chord only: it never fires while another window is in front.
    m_handToChat = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    m_handToChat->setContext(Qt::WindowShortcut);
    connect(m_handToChat, &QShortcut::activated, this, [this] { commandReturn(); });
}

PromptLibraryMainView::~PromptLibraryMainView() = default;

void PromptLibraryMainView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Typing filters at once after opening. QLineEdit leaves Up and Down unused, so they still
    // travel on to keyPressEvent() and move through the list.
    m_search->field()->setFocus(Qt::OtherFocusReason);
}

// Makes the same choice as the editor's button, but hands the prompt to the composer instead of
// the clipboard.
void PromptLibraryMainView::commandReturn()
{
    if (!m_model->canChangeIndex.get()) {
        m_editor->save();
        return;
    }
    const std::optional<chat::PromptLibraryModel>& selected = m_model->selectedPrompt.get();
    // Replaces whatever the composer's input held; with no prompt selected it becomes empty.
    m_composer.inputMessage.set(selected ? selected->prompt : QString());
    accept();
}

// Shared by eventFilter() and keyPressEvent(). It reports an arrow key as handled even while a
// pending edit keeps it from doing anything, so the key does not scroll a column instead.
bool PromptLibraryMainView::arrowKey(QKeyEvent* event)
{
    PromptLibraryTextListView* list = m_left->list();
    switch (event->key()) {
    case Qt::Key_Down:
        list->moveDown();
        return true;
    case Qt::Key_Up:
        list->moveUp();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (m_model->canChangeIndex.get()) {
            // The list's cursor is a position, so it is reset before the rows change: row 7 of one
            // category may not exist in the next.
            list->resetCursor();
            m_model->selectCategory(event->key() == Qt::Key_Left);
        }
        return true;
    default:
        return false;
    }
}

bool PromptLibraryMainView::eventFilter(QObject* watched, QEvent* event)
{
    // The scrolling columns would scroll on the arrow keys; in the library they choose instead.
    if (event->type() == QEvent::KeyPress && arrowKey(static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PromptLibraryMainView::keyPressEvent(QKeyEvent* event)
{
    // Only keys no field took arrive here: Left and Right in the search field move its cursor.
    if (arrowKey(event)) {
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return alone chooses nothing (the dialog would take it for its default button).
        return;
    }
    // Other keys keep their dialog meaning; Escape, for one, rejects the library.
    QDialog::keyPressEvent(event);
}

// open() returns at once and the dialog deletes itself on closing, so the returned pointer is good
// only until then. A caller that keeps it needs a QPointer or the dialog's finished signal. Taking
// the anchor's top-level window as parent makes the sheet modal to that whole window; without an
// anchor it has no parent.
PromptLibraryMainView* presentPromptLibrary(PromptLibraryServices services, QWidget* anchor)
{
    auto* library = new PromptLibraryMainView(std::move(services), anchor ? anchor->window() : nullptr);
    library->setAttribute(Qt::WA_DeleteOnClose);
    library->open();
    return library;
}

} // namespace corvane::ui

#include "moc_PromptLibraryWindow.cpp"
