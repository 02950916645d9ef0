/*
 * Assembles the message composer and routes the window's keys into it. From top to bottom it
 * stacks the choice dock, the attached files and a card with the editor and the tool row, all fed
 * by one ChatInputModel that the view owns. Changes in the model come back through refresh(),
 * which updates the tool row and shows or hides the dock. While the view is shown, an event filter
 * on the application catches key presses; handleKey() offers them to the editor's suggestions
 * first and then to the model, whose verdict decides whether the focused widget still sees the
 * key.
 */
#include "ui/chat/composer/ChatInputView.h"

#include "ui/chat/composer/AddtoChatFileView.h"
#include "ui/chat/composer/ComposerToolbar.h"
#include "ui/chat/composer/ExpandableTaggableEditor.h"
#include "ui/chat/composer/TokenTextView.h"
#include "ui/kit/KitPainting.h"
#include "ui/theme/NamedColors.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane::ui {

namespace composer_view_detail {

/// The rounded card that holds the editor and the tool row.
class ComposerCard : public QFrame
{
public:
    explicit ComposerCard(QWidget* parent)
        : QFrame(parent)
    { }

protected:
    // The half-pixel inset puts the centre of the one-pixel pen between pixel edges, so the border
    // covers whole pixels and is not cut off at the widget's rim.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(area, 12, 12);
        painter.fillPath(shape, AssetColor::contentCardLumeno().current());
        painter.setPen(QPen(withOpacity(KitColor::gray().current(), 0.2), 1));
        painter.drawPath(shape);
    }
};

/// The composer's view of a key: Command is Ctrl, Option is Alt, Control is Meta; a chord with a
/// letter key types that letter (Qt gives a control character there).
chat::ComposerKeyPress keyPress(const QKeyEvent* event)
{
    chat::ComposerKeyPress press;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    press.shift = modifiers.testFlag(Qt::ShiftModifier);
    press.option = modifiers.testFlag(Qt::AltModifier);
    press.command = modifiers.testFlag(Qt::ControlModifier);
    press.control = modifiers.testFlag(Qt::MetaModifier);
    press.isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    press.isNewChatChord = press.command && event->key() == Qt::Key_N;
    press.text = event->text();
    // With Ctrl+C, Qt's text is a control character; here C is 2 places after A, so press.text
    // becomes "c". It is lower case even with Shift held, which press.shift reports separately.
    if ((press.command || press.control) && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) {
        press.text = QChar(u'a' + (event->key() - Qt::Key_A));
    }
    return press;
}

} // namespace composer_view_detail

ComposerChoiceDock::ComposerChoiceDock(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(12, 6, 12, 6);
    m_layout->setSpacing(4);
}

// Shows a card in one of three ways: the same card at the same font size only moves the highlight
// on the factory's view, a new one is drawn by the factory, and without a factory view numbered
// buttons are made. Those buttons are built again on each call, which is how their highlight
// moves.
void ComposerChoiceDock::setCard(const chat::ComposerChoiceCard& card, std::optional<int> selectedRow, int fontSize)
{
    if (m_factory && m_handle.widget && m_shown == card && m_shownFontSize == fontSize) {
        if (m_handle.select) {
            m_handle.select(selectedRow);
        }
        return;
    }
    // Cleared before the old widgets are deleted, so neither cardView() nor the select callback
    // can refer to a view that is gone.
    m_handle = {};
    m_shown = card;
    m_shownFontSize = fontSize;
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_factory) {
        // The factory's view may keep the callback longer than the dock lives, so it holds a
        // guarded pointer.
        QPointer<ComposerChoiceDock> self(this);
        m_handle = m_factory(
            card, fontSize, selectedRow,
            [self](int row) {
                if (self) {
                    Q_EMIT self->optionChosen(row);
                }
            },
            this);
        // A factory may return no widget for a card; the numbered buttons below then stand in.
        if (m_handle.widget) {
            m_layout->addWidget(m_handle.widget);
            return;
        }
    }
    for (qsizetype i = 0; i < card.optionCommands.size(); ++i) {
        const int row = int(i) + 1;
        // Rows count from 1, so index 0 reads "1." and reports row 1. The command is inserted
        // last, which leaves a percent sign followed by a digit inside it untouched.
        auto* button = new QPushButton(QStringLiteral("%1. %2").arg(row).arg(card.optionCommands.at(i)), this);
        button->setFlat(true);
        // A click must not pull the keyboard focus out of the editor.
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setCheckable(true);
        // With no selected row the comparison is false for every button, so none is checked.
        button->setChecked(selectedRow == row);
        QFont font = button->font();
        font.setPixelSize(fontSize);
        button->setFont(font);
        button->setStyleSheet(
            QStringLiteral("QPushButton { text-align: left; padding: 4px 8px; border-radius: 6px; }"));
        connect(button, &QPushButton::clicked, this, [this, row] { Q_EMIT optionChosen(row); });
        m_layout->addWidget(button);
    }
}

QList<QAbstractButton*> ComposerChoiceDock::optionButtons() const
{
    return findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
}

namespace {

// Kept as a colour of the composer's own (not the application's), so it is set again when the
// look changes.
void fillBackground(QWidget& composer)
{
    QPalette palette = composer.palette();
    palette.setColor(QPalette::Window, AssetColor::contentCardLumeno().current());
    composer.setPalette(palette);
}

} // namespace

// The model is made in the initialiser list because the child views below take references to it.
// The order in which widgets join the column is their order on screen, and refresh() comes last,
// since it uses the tool row and the dock.
ChatInputView::ChatInputView(chat::ChatInputServices services, ChatInputViewOptions options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_model(std::make_unique<chat::ChatInputModel>(std::move(services)))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 14);
    column->setSpacing(0);
    m_dock = new ComposerChoiceDock(this);
    m_dock->setFactory(m_options.makeChoiceDock);
    m_dock->hide();
    column->addWidget(m_dock);
    m_files = new AddtoChatFileView(m_model->shared(), m_model->session(), m_options.previewImages, this);
    column->addWidget(m_files);
    m_card = new composer_view_detail::ComposerCard(this);
    auto* cardLayout = new QVBoxLayout(m_card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(0);
    m_editor = new ExpandableTaggableEditor(*m_model, m_card);
    m_editor->setMinimumWidth(250);
    connect(m_editor->textView(), &TokenTextView::filesDropped, this,
        [this](const QList<QUrl>& urls) { m_model->filesDropped(urls); });
    cardLayout->addWidget(m_editor);
    QWidget* fileFilter = m_options.makeFileFilter ? m_options.makeFileFilter(m_card) : nullptr;
    m_toolbar = new ComposerToolbar(*m_model, fileFilter, m_card);
    cardLayout->addWidget(m_toolbar);
    column->addWidget(m_card);
    setAutoFillBackground(true);
    fillBackground(*this);

    connect(m_dock, &ComposerChoiceDock::optionChosen, this, [this](int row) { m_model->pickOption(row); });
    connect(m_model.get(), &ObservableObject::objectWillChange, this, [this] {
        // Models announce before they write: read them on the next turn.
        if (!m_refreshPending) {
            // Further announcements in the same turn find the flag set and queue nothing more.
            m_refreshPending = true;
            QTimer::singleShot(0, this, &ChatInputView::refresh);
        }
    });
    m_model->shared().activeChoiceAsk.subscribe(this, [this](const auto&) { refresh(); });
    m_model->shared().fontSize.subscribe(this, [this](const int&) { refresh(); });
    m_model->shared().assistantPendingSlotKey.subscribe(this, [this](const auto&) { refresh(); });
    // The flag works as a request: it is lowered once the presenter returns, so raising it again
    // opens the library again. Lowering it can call this subscriber once more, where shown is
    // false and nothing happens.
    m_model->showPromptLibrary.subscribe(this, [this](const bool& shown) {
        if (shown && m_options.presentPromptLibrary) {
            m_options.presentPromptLibrary(this);
            m_model->showPromptLibrary.set(false);
        }
    });
    m_model->shared().refreshChatEditor.subscribe(this, [this](const QUuid&) { restoreFocusToTextEditor(); });
    refresh();
}

ChatInputView::~ChatInputView()
{
    // A view destroyed while shown gets no hideEvent() of its own beforehand, so the filter is
    // taken off here.
    if (m_filterInstalled) {
        qApp->removeEventFilter(this);
    }
    // The child views hold the model: they go first, before the members are destroyed.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void ChatInputView::refresh()
{
    // Lowered before the work, so an announcement made during this refresh can still queue another
    // one.
    m_refreshPending = false;
    m_toolbar->refresh();
    if (std::optional<chat::ComposerChoiceCard> card = m_model->visibleCard()) {
        m_dock->setCard(*card, m_model->dockSelectedRow(), m_model->shared().fontSize.get());
        m_dock->show();
    } else {
        m_dock->hide();
    }
}

void ChatInputView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The flag pairs one installation with one removal, however many show events arrive.
    if (!m_filterInstalled) {
        qApp->installEventFilter(this);
        m_filterInstalled = true;
    }
    m_model->appear();
    // Put off by one turn so that a field focused while the screen is being shown keeps its focus:
    // takeFocusIfFree() then sees it.
    QTimer::singleShot(0, this, &ChatInputView::takeFocusIfFree);
}

// A hidden composer must stop filtering, or it would go on taking keys meant for what the window
// shows instead.
void ChatInputView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_filterInstalled) {
        qApp->removeEventFilter(this);
        m_filterInstalled = false;
    }
}

void ChatInputView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        // Setting the palette sends another PaletteChange here. The chain ends there, because Qt
        // sends none when the palette is already equal.
        fillBackground(*this);
    }
}

// Takes the focus on showing only if nobody else has a claim to it: a draft in the editor, an open
// system message, the model popover or a focused field each leave it where it is.
// restoreFocusToTextEditor() asks none of this.
void ChatInputView::takeFocusIfFree()
{
    const chat::ComposerSessionState& shared = m_model->shared();
    if (!m_model->text().isEmpty() || shared.systemMessageOpen.get() || shared.isSystemMessageBeingEdited.get()
        || shared.isModelPopoverPresented.get() || shared.isTemperatureFieldFocused.get()
        || shared.isSearchFieldFocused.get() || otherInputFocused(keyReceiver())) {
        return;
    }
    m_editor->textView()->setFocus(Qt::OtherFocusReason);
}

void ChatInputView::restoreFocusToTextEditor()
{
    m_editor->textView()->setFocus(Qt::MouseFocusReason);
}

QWidget* ChatInputView::keyReceiver() const
{
    return window()->focusWidget();
}

// Tells whether keys belong to another input. No focus at all counts as no, so typing into the
// bare window reaches the composer. The input method attribute marks text fields; spin boxes and
// combo boxes are named as well because they use keys themselves.
bool ChatInputView::otherInputFocused(QWidget* focus) const
{
    if (!focus || focus == m_editor->textView() || focus == m_editor->textView()->viewport()) {
        return false;
    }
    return focus->testAttribute(Qt::WA_InputMethodEnabled) || qobject_cast<QAbstractSpinBox*>(focus)
        || qobject_cast<QComboBox*>(focus);
}

bool ChatInputView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // The filter sits on the application and sees events of every window, also those sent to
        // objects that are not widgets; for these the cast gives null and the key passes on.
        auto* widget = qobject_cast<QWidget*>(watched);
        QWidget* focus = keyReceiver();
        // The filter sees a key once per widget it travels through: act where it is delivered,
        // at the focused widget (or the window while nothing has the focus).
        if (widget && widget->window() == window() && (focus ? watched == focus : watched == window())) {
            // True stops the event, so the focused widget does not receive a key the composer has
            // used.
            return handleKey(static_cast<QKeyEvent*>(event));
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Suggestions come first, so a key they use does not reach the model's rules as well. With another
// input focused they are skipped, but the model is still asked and told of it through the last
// argument.
bool ChatInputView::handleKey(QKeyEvent* event)
{
    QWidget* focus = keyReceiver();
    const bool other = otherInputFocused(focus);
    if (!other && m_editor->handleSuggestionKey(event)) {
        return true;
    }
    QWidget* active = QApplication::activeWindow();
    // No active window counts as active, because this window can still be receiving keys then;
    // only another active window makes this false.
    const bool windowActive = !active || active == window();
    return m_model->keyPressed(composer_view_detail::keyPress(event), windowActive, other).swallows();
}

} // namespace corvane::ui

#include "moc_ChatInputView.cpp"
