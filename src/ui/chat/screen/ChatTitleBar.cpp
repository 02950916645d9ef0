/*
 * Builds the chat window's header and the popups and menus it opens, with the model as the source
 * of what is shown. The bar reads titles, model, tone and limits from the model, redraws when the
 * model signals a change, and hands user choices straight back to it. The system message popup
 * opens and closes by way of a shared flag object: controls set the flag, the bar reacts to its
 * change signal, and the popup's end resets it. The settings menu is filled anew before each
 * showing.
 */
#include "ui/chat/screen/ChatTitleBar.h"

#include "chat/render/ChatRenderModel.h"
#include "chat/screen/ChatScreenModel.h"
#include "chat/screen/ChatScreenRules.h"
#include "foundation/DebugLog.h"
#include "ui/engagement/TipAttachment.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/FormViews.h"
#include "ui/kit/HelpAndRules.h"
#include "ui/kit/IconButtons.h"
#include "ui/kit/SmallViews.h"
#include "ui/kit/SystemMessagePicker.h"
#include "ui/kit/TextFields.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane::ui {

namespace {

/// The first `count` user-perceived characters of `text`.
QString firstCharacters(const QString& text, int count)
{
    // Walks grapheme boundaries, so an emoji or an accented letter made of several code units
    // counts as one character and is not cut in half. With a count of 30 and a text of 5
    // characters, the sixth step finds no boundary and the whole text is returned.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int taken = 0; taken < count; ++taken) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0) {
            return text;
        }
        end = next;
    }
    // `end` is an offset in code units, which is what left() expects; it can be larger than
    // `count`. A count of zero leaves it at 0 and gives an empty string.
    return text.left(end);
}

/// One recent message: a single line cut at its end, the whole row clickable.
class RecentMessageRow : public QPushButton
{
public:
    RecentMessageRow(const QString& message, QWidget* parent)
        : QPushButton(parent)
        , m_message(message)
    {
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QString());
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setMinimumWidth(0);
        // A long message would widen the popup: its line is cut to the row.
        setText(QString(message).replace(u'\n', u' ').replace(u'&', QStringLiteral("&&")));
        setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 5px; border-radius: 6px; }"));
    }
    const QString& message() const { return m_message; }

protected:
    // The cut starts from the stored message and not from the text on show, so a row that grows
    // gets its hidden words back. Of the 12 pixels held back, 10 are the style sheet's padding of
    // 5 on either side. Ampersands are doubled only after the cut: a button takes a single one as
    // a mnemonic mark, and doubling them earlier would count the extra characters in the width and
    // could split a pair.
    void resizeEvent(QResizeEvent* event) override
    {
        QPushButton::resizeEvent(event);
        setText(fontMetrics()
                    .elidedText(QString(m_message).replace(u'\n', u' '), Qt::ElideRight, width() - 12)
                    .replace(u'&', QStringLiteral("&&")));
    }

private:
    // The message as given, line breaks included; the shown text is derived from it and may be
    // shortened.
    QString m_message;
};

} // namespace

// Signals real changes only, and stores the value before it does. That ends the round trip at
// closing: the popup's end sets false, the bar answers the signal by closing the popup, and a
// further call with false returns at the comparison. A second request to edit while the popup is
// up emits nothing either.
void PopoverState::setEditingSystemMSG(bool editing)
{
    if (m_editing == editing) {
        return;
    }
    m_editing = editing;
    print("Popover ", editing);
    Q_EMIT editingSystemMSGChanged(editing);
}

// The popup is laid out from top to bottom, and widgets made without a parent get this dialog as
// theirs through the layouts. `text` only seeds the editor: later changes of the session's message
// do not reach an open popup.
SystemMessagePopup::SystemMessagePopup(
    chat::ChatScreenModel& model, QString text, QStringList recent, std::function<void()> learnMore, QWidget* parent)
    : QDialog(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("systemMessagePopup"));
    setWindowTitle(QStringLiteral("System Message"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(600);
    auto* column = new QVBoxLayout(this);

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(
        new CorvaneText(QStringLiteral("System Message"), TextStyleType::semiBold, 16, KitColor::mainTextFlush(), 1.0));
    titleRow->addStretch(1);
    auto* close = new CloseButton;
    close->setObjectName(QStringLiteral("systemMessageClose"));
    m_close = close;
    titleRow->addWidget(close);
    column->addLayout(titleRow);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);

    auto* instructionRow = new QHBoxLayout;
    auto* instructionHeads = new QVBoxLayout;
    instructionHeads->addWidget(makeKitText(KitTextStyle::header, QStringLiteral("Instruction to AI")));
    instructionHeads->addWidget(new CorvaneHelpText(QStringLiteral("Define the behaviour of AI"), 10));
    instructionRow->addLayout(instructionHeads, 1);
    auto* learnMoreButton = new QPushButton(QStringLiteral("Learn more"));
    learnMoreButton->setObjectName(QStringLiteral("systemMessageLearnMore"));
    learnMoreButton->setFlat(true);
    learnMoreButton->setCursor(Qt::PointingHandCursor);
    learnMoreButton->setFont(corvaneFont(TextStyleType::lightText, 10));
    m_learnMore = learnMoreButton;
    instructionRow->addWidget(learnMoreButton, 0, Qt::AlignTop);
    column->addLayout(instructionRow);
    m_editor = new TextEditorView(text, QStringLiteral("Personalize chat to a specific style..."));
    m_editor->setObjectName(QStringLiteral("systemMessageEditor"));
    m_editor->setFixedHeight(99);
    column->addWidget(m_editor);

    column->addSpacing(8);
    column->addWidget(makeKitText(KitTextStyle::header, QStringLiteral("Recently Used Prompts")));
    column->addWidget(new CorvaneHelpText(QStringLiteral("Click to select"), 10));
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("recentSystemMessages"));
    box->setFrameShape(QFrame::StyledPanel);
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(2, 2, 2, 2);
    rows->setSpacing(0);
    // Rows keep the order of `recent`, and duplicates are not removed. With an empty list the
    // headings and an empty frame remain.
    for (const QString& message : recent) {
        auto* row = new RecentMessageRow(message, box);
        rows->addWidget(row);
        m_rows.append(row);
        // The message is captured by value because both the loop variable and the list are gone by
        // the time a row is clicked.
        connect(row, &QPushButton::clicked, this, [this, message] {
            // The entry replaces whatever was typed and is applied at once.
            m_editor->setString(message);
            apply(message);
        });
    }
    column->addWidget(box);
    column->addStretch(1);
    auto* footerLine = new QFrame;
    footerLine->setFrameShape(QFrame::HLine);
    column->addWidget(footerLine);
    auto* footer = new QHBoxLayout;
    auto* pick = new SubmitFlushButtonView(QStringLiteral("Pick existing"), QString(), QStringLiteral("Ctrl + Y"));
    pick->setObjectName(QStringLiteral("pickExisting"));
    pick->setFixedWidth(200);
    m_pick = pick;
    footer->addWidget(pick);
    footer->addStretch(1);
    auto* save = new SubmitFlushButtonView(QStringLiteral("Save"));
    save->setObjectName(QStringLiteral("saveSystemMessage"));
    save->setFixedWidth(100);
    m_save = save;
    footer->addWidget(save);
    column->addLayout(footer);

    // Rejecting still emits finished, which the title bar relies on to reset its flag, but it does
    // not pass through apply(), so the typed text is dropped.
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(save, &QAbstractButton::clicked, this, [this] { apply(m_editor->string()); });
    // The order matters: reject() ends this popup and emits finished first, then the host hears
    // that the picker is wanted. The dialog still exists for the second step, as Qt deletes a
    // dialog marked delete-on-close later, from the event loop.
    auto pickExisting = [this] {
        reject();
        Q_EMIT pickerRequested();
    };
    connect(pick, &QAbstractButton::clicked, this, pickExisting);
    // The title bar binds the same keys. A shortcut works within its own window by default, so
    // this one serves while the popup is the active window, and drops the edits before the picker
    // comes.
    auto* pickKey = new QShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_Y), this);
    connect(pickKey, &QShortcut::activated, this, pickExisting);
    // The callback is copied into the handler, since the parameter ends with the constructor.
    // Calling an empty std::function throws, hence the test.
    connect(learnMoreButton, &QAbstractButton::clicked, this, [learnMore] {
        if (learnMore) {
            learnMore();
        }
    });
}

// Shared by Save and the recent rows. The message goes to the model before accept() emits
// finished, so listeners to the closing run after the hand-over. The text is passed on unchanged,
// even when it is empty.
void SystemMessagePopup::apply(const QString& message)
{
    m_model.applySystemMessage(message);
    accept();
}

// The model and the flag object are held by reference and must outlive the bar. Both callbacks may
// be empty: the list is tested before each call here, and the popup tests the other.
ChatTitleBar::ChatTitleBar(chat::ChatScreenModel& model, PopoverState& popover,
    std::function<QStringList()> savedMessages, std::function<void()> learnMore, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_popover(popover)
    , m_savedMessages(std::move(savedMessages))
    , m_learnMore(std::move(learnMore))
{
    setObjectName(QStringLiteral("chatTitleBar"));
    // Without this the widget would not paint the Window colour that applyColors() mixes.
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 15, 25, 23);
    row->setSpacing(1);

    m_settings = new QToolButton(this);
    m_settings->setObjectName(QStringLiteral("chatSettingsMenu"));
    m_settings->setAccessibleName(QStringLiteral("Chat settings"));
    m_settings->setIconSize(QSize(24, 24));
    m_settings->setFixedSize(38, 38);
    m_settings->setAutoRaise(true);
    m_settings->setCursor(Qt::PointingHandCursor);
    m_settings->setPopupMode(QToolButton::InstantPopup);
    m_settings->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    m_menu = new QMenu(m_settings);
    m_settings->setMenu(m_menu);
    // The menu has no entries until it is first about to show. Filling it at that moment lets its
    // check marks follow the model without listening for changes.
    connect(m_menu, &QMenu::aboutToShow, this, &ChatTitleBar::rebuildMenu);
    row->addWidget(m_settings);

    auto* titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(0);
    titleBlock->setContentsMargins(0, 10, 0, 0);
    m_title = new CorvaneText(QString(), TextStyleType::regularText, 14, KitColor::mainTextFlush(), 1.0, this);
    m_title->setObjectName(QStringLiteral("chatTitle"));
    titleBlock->addWidget(m_title);
    auto* second = new QHBoxLayout;
    second->setSpacing(0);
    m_badge = new CorvaneText(QString(), TextStyleType::lightText, 9, KitColor::dimTextFlush(), 1.0, this);
    m_badge->setObjectName(QStringLiteral("modelBadge"));
    m_badge->setContentsMargins(4, 4, 4, 4);
    QColor badgeBackground = KitColor::secondaryFlush_2().current();
    badgeBackground.setAlphaF(0.5);
    m_badge->setStyleSheet(
        QStringLiteral("QLabel { background: %1; border-radius: 6px; }").arg(cssColor(badgeBackground)));
    second->addWidget(m_badge);
    second->addSpacing(5);

    auto* systemMessage = new QPushButton(this);
    systemMessage->setObjectName(QStringLiteral("systemMessageControl"));
    systemMessage->setFlat(true);
    systemMessage->setCursor(Qt::PointingHandCursor);
    // The pencil follows the message.
    systemMessage->setLayoutDirection(Qt::RightToLeft);
    systemMessage->setIconSize(QSize(14, 14));
    systemMessage->setFont(corvaneFont(TextStyleType::regularText, 12));
    attachTip(systemMessage, chat::InAppTip::SystemMessageViewTip);
    m_systemMessage = systemMessage;
    second->addWidget(systemMessage);

    auto* picker = new QToolButton(this);
    picker->setObjectName(QStringLiteral("systemMessagePicker"));
    picker->setAutoRaise(true);
    picker->setCursor(Qt::PointingHandCursor);
    picker->setToolTip(QStringLiteral("Pick a saved system message (Ctrl+Y)"));
    picker->setAccessibleName(QStringLiteral("Pick a saved system message"));
    // This shortcut survives because the button carries an icon and is given no text.
    picker->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_Y));
    picker->setContentsMargins(10, 0, 0, 0);
    m_picker = picker;
    second->addSpacing(10);
    second->addWidget(picker);
    second->addStretch(1);
    titleBlock->addLayout(second);
    row->addLayout(titleBlock, 1);

    auto* references = new QToolButton(this);
    references->setObjectName(QStringLiteral("referencesToggle"));
    references->setAutoRaise(true);
    references->setCursor(Qt::PointingHandCursor);
    references->setToolTip(QStringLiteral("References"));
    references->setAccessibleName(QStringLiteral("References"));
    references->setIconSize(QSize(22, 18));
    references->setFixedSize(44, 34);
    m_references = references;
    m_referencesBadge = new NotificationCountView(Qt::white, QColor(0, 122, 255, 204), references);
    // The badge spans x 12 to 44 and so ends at the right edge of the 44 pixel wide button. It
    // lies over the icon, so mouse events have to pass through it for a click there to reach the
    // button.
    m_referencesBadge->setGeometry(12, 0, 32, 12);
    m_referencesBadge->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addSpacing(10);
    row->addWidget(m_references);
    // Only the model's value is flipped here; showing the side bar is left to whoever observes it.
    connect(m_references, &QAbstractButton::clicked, this,
        [this] { m_model.showContextView.set(!m_model.showContextView.get()); });

    // The click sets the flag instead of calling openPopup() directly, so flag and popup stay in
    // step, and other code can open or close the popup through the same object.
    connect(systemMessage, &QAbstractButton::clicked, this, [this] { m_popover.setEditingSystemMSG(true); });
    // A shortcut of its own: a button's text replaces the button's shortcut.
    auto* editKey = new QShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_E), this);
    connect(editKey, &QShortcut::activated, this, [this] { m_popover.setEditingSystemMSG(true); });
    connect(picker, &QAbstractButton::clicked, this, &ChatTitleBar::openPicker);
    // The pointer is empty once the popup has been deleted, so a change to false with no popup
    // does nothing.
    connect(&m_popover, &PopoverState::editingSystemMSGChanged, this, [this](bool editing) {
        if (editing) {
            openPopup();
        } else if (m_popup) {
            m_popup->close();
        }
    });
    applyColors();
    connect(&m_model, &chat::ChatScreenModel::sessionChanged, this, &ChatTitleBar::refresh);
    connect(&m_model, &chat::ChatScreenModel::threadSwitched, this, &ChatTitleBar::refresh);
    // The texts were created empty, so the first fill cannot wait for a signal.
    refresh();
}

// Icons and style sheets hold colours fixed when they were made, so a switch between light and
// dark needs them made again. Calling setPalette() in applyColors() leads back here as well; the
// comparison there ends that loop.
void ChatTitleBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        applyColors();
    }
}

void ChatTitleBar::applyColors()
{
    // A light wash of the classic accent, so the title and the message read on it in
    // either appearance.
    QColor wash = KitColor::primaryFlush().current();
    wash.setAlphaF(0.16);
    QPalette tinted = palette();
    // The wash is laid over Base, which this method leaves alone. Starting from Window, the role
    // it overwrites, would add another layer of accent with every call.
    QColor window = tinted.color(QPalette::Base);
    // Blends one channel into an opaque colour: an accent channel of 0.5 over a white base of 1.0
    // at 0.16 gives 0.08 + 0.84 = 0.92.
    const auto mix = [](qreal over, qreal under, qreal alpha) {
        return over * alpha + under * (1 - alpha);
    };
    tinted.setColor(QPalette::Window,
        QColor::fromRgbF(float(mix(wash.redF(), window.redF(), wash.alphaF())),
            float(mix(wash.greenF(), window.greenF(), wash.alphaF())),
            float(mix(wash.blueF(), window.blueF(), wash.alphaF()))));
    // Setting a palette sends a palette change to this same widget. The second pass computes the
    // same colour, finds the palettes equal and stops; without the test the calls would repeat.
    if (tinted != palette()) {
        setPalette(tinted);
    }
    const QColor icon = KitColor::iconFlush().current();
    m_settings->setIcon(symbolIcon(QStringLiteral("gearshape"), icon, 24));
    m_systemMessage->setIcon(symbolIcon(QStringLiteral("pencil"), icon, 14));
    m_picker->setIcon(symbolIcon(QStringLiteral("text.book.closed"), icon, 16));
    // The nearest shape of the set for the references: the side bar's own mark is the settings gear.
    m_references->setIcon(symbolIcon(QStringLiteral("list.bullet.clipboard"), icon, 22));
    QColor badgeBackground = KitColor::secondaryFlush_2().current();
    badgeBackground.setAlphaF(0.5);
    m_badge->setStyleSheet(
        QStringLiteral("QLabel { background: %1; border-radius: 6px; }").arg(cssColor(badgeBackground)));
    m_systemMessage->setStyleSheet(QStringLiteral("QPushButton { color: %1; padding: 0 0 0 10px; border: none; }")
                                       .arg(cssColor(KitColor::dimTextFlush().current())));
}

// Only the model's name is cut, the provider is kept whole. The separator stays even when both
// parts are empty.
QString ChatTitleBar::badgeText(const QString& provider, const QString& model)
{
    return provider + QStringLiteral(" - ") + firstCharacters(model, 30);
}

int ChatTitleBar::referencesCount() const
{
    return m_referencesBadge->value();
}

QString ChatTitleBar::titleText() const
{
    return m_title->text();
}

QString ChatTitleBar::badge() const
{
    return m_badge->text();
}

// Undoes the doubling done for the button: "R&&D" on the control is returned as "R&D". A message
// that was cut keeps its ellipsis, so the full text has to come from the model.
QString ChatTitleBar::systemMessageText() const
{
    return QString(m_systemMessage->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// Rebuilds every text from the model and keeps no state of its own, so it may run any number of
// times and for either signal.
void ChatTitleBar::refresh()
{
    m_title->setText(m_model.currentTitle());
    // Before any conversation has chosen a model the session holds none; the badge names the one
    // the next message goes to, as the model picker does.
    const ModelPreference model = m_model.nextMessageModel();
    m_badge->setText(badgeText(model.provider, model.model));
    m_referencesBadge->setValue(int(m_model.renderModel().contentList.size()));
    const QString message = QString(m_model.currentSystemMessage()).replace(u'\n', u' ');
    // A button's text is never markup; the message is cut to the bar.
    m_systemMessage->setText(
        m_systemMessage->fontMetrics().elidedText(message, Qt::ElideRight, 360).replace(u'&', QStringLiteral("&&")));
}

namespace {

/// One checkable row per picker row, the value as the row's data, exclusive in `group`.
void addPickerRows(QMenu& menu, QActionGroup& group, const QList<chat::PickerRow>& rows)
{
    // The number travels in the action's data, so reading a choice back does not depend on how the
    // row is worded.
    for (const chat::PickerRow& row : rows) {
        QAction* entry = menu.addAction(row.text);
        entry->setCheckable(true);
        entry->setData(row.value);
        group.addAction(entry);
    }
}

/// Checks the row of `value`, or none: an exclusive group keeps a row checked, so it lets go first.
void checkPickerRow(QActionGroup& group, std::optional<int> value)
{
    // The optional policy allows zero or one checked row, and it stays in force after this call.
    group.setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* entry : group.actions()) {
        // An empty value unchecks every row, and the test before the dereference covers it. A
        // value of 12 checks the row holding 12 and clears the others. setChecked() does not emit
        // triggered, so showing a value is not mistaken for a user's choice and is not written
        // back.
        entry->setChecked(value && entry->data().toInt() == *value);
    }
}

std::optional<int> checkedPickerRow(const QActionGroup& group)
{
    const QAction* checked = group.checkedAction();
    return checked ? std::optional<int>(checked->data().toInt()) : std::nullopt;
}

} // namespace

// Knows nothing of the model: the host sets the size to show and listens for the chosen one. Rows
// start unchecked until a size is set.
FontSizePicker::FontSizePicker(QWidget* parent)
    : QMenu(QStringLiteral("Font"), parent)
    , m_rows(new QActionGroup(this))
{
    setObjectName(QStringLiteral("fontMenu"));
    addPickerRows(*this, *m_rows, chat::fontSizePickerRows());
    checkPickerRow(*m_rows, std::nullopt);
    connect(m_rows, &QActionGroup::triggered, this,
        [this](QAction* entry) { Q_EMIT fontSizeChosen(entry->data().toInt()); });
}

void FontSizePicker::setSelectedFontSize(int size)
{
    checkPickerRow(*m_rows, size);
}

std::optional<int> FontSizePicker::selectedFontSize() const
{
    return checkedPickerRow(*m_rows);
}

// Talks to the model directly, in both directions. The guarded pointer allows for a null model or
// one destroyed earlier: a click then changes nothing.
ChatHistoryLimitPicker::ChatHistoryLimitPicker(chat::ChatScreenModel* model, QWidget* parent)
    : QMenu(QStringLiteral("History Inclusion"), parent)
    , m_model(model)
    , m_rows(new QActionGroup(this))
{
    setObjectName(QStringLiteral("historyMenu"));
    addPickerRows(*this, *m_rows, chat::historyLimitPickerRows());
    connect(m_rows, &QActionGroup::triggered, this, [this](QAction* entry) {
        if (m_model) {
            m_model->setChatHistoryLimit(entry->data().toInt());
        }
    });
    if (m_model) {
        connect(m_model, &chat::ChatScreenModel::sessionChanged, this, &ChatHistoryLimitPicker::refresh);
    }
    refresh();
}

std::optional<int> ChatHistoryLimitPicker::selectedLimit() const
{
    return checkedPickerRow(*m_rows);
}

void ChatHistoryLimitPicker::refresh()
{
    // Without a model there is no limit to show, so all rows are cleared.
    checkPickerRow(*m_rows, m_model ? std::optional<int>(m_model->chatHistoryLimit()) : std::nullopt);
}

void ChatTitleBar::rebuildMenu()
{
    // Clearing the actions leaves the submenus of the last showing behind: they go too.
    qDeleteAll(m_menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
    m_menu->clear();
    QMenu* models = m_menu->addMenu(QStringLiteral("Model"));
    models->setObjectName(QStringLiteral("modelMenu"));
    const ModelPreference current = m_model.nextMessageModel();
    QStringList providers;
    const QList<ModelPreference> choices = m_model.modelChoices();
    // Collects providers in order of first appearance. Choices A/x, B/y, A/z give the sections A
    // with x and z, then B with y, even though A's models are not adjacent.
    for (const ModelPreference& choice : choices) {
        if (!providers.contains(choice.provider)) {
            providers << choice.provider;
        }
    }
    auto* modelGroup = new QActionGroup(models);
    for (const QString& provider : std::as_const(providers)) {
        models->addSection(provider);
        for (const ModelPreference& choice : choices) {
            if (choice.provider != provider) {
                continue;
            }
            QAction* entry = models->addAction(QStringLiteral("    ") + choice.model);
            entry->setCheckable(true);
            // When the current model is not among the choices, no row is checked.
            entry->setChecked(choice == current);
            modelGroup->addAction(entry);
            connect(entry, &QAction::triggered, this, [this, choice] { m_model.chooseModel(choice); });
        }
    }

    QMenu* tones = m_menu->addMenu(QStringLiteral("Tone"));
    tones->setObjectName(QStringLiteral("toneMenu"));
    auto* toneGroup = new QActionGroup(tones);
    // "default" comes first and is offered even if the model lists no tones; a tone the model
    // names twice gets one row.
    QStringList toneNames { QStringLiteral("default") };
    for (const QString& tone : m_model.toneChoices()) {
        if (!toneNames.contains(tone)) {
            toneNames << tone;
        }
    }
    // An empty tone in the session is shown as "default". Picking that row passes the word itself
    // to the model, not an empty string.
    const QString currentTone = m_model.currentTone().isEmpty() ? QStringLiteral("default") : m_model.currentTone();
    for (const QString& tone : std::as_const(toneNames)) {
        QAction* entry = tones->addAction(tone);
        entry->setCheckable(true);
        entry->setChecked(tone == currentTone);
        toneGroup->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, tone] { m_model.chooseTone(tone); });
    }

    // The entry picked is the size used: "12 pt" makes the chat's text 12.
    auto* fonts = new FontSizePicker(m_menu);
    // A fresh picker is made for each showing, so the size is set once here and need not be
    // tracked while the menu is open.
    fonts->setSelectedFontSize(m_model.fontSize.get());
    connect(fonts, &FontSizePicker::fontSizeChosen, this, [this](int size) { m_model.setFontSize(size); });
    m_menu->addMenu(fonts);
    m_menu->addMenu(new ChatHistoryLimitPicker(&m_model, m_menu));

    m_menu->addSeparator();
    QAction* clear = m_menu->addAction(QStringLiteral("Clear All"));
    clear->setObjectName(QStringLiteral("clearAll"));
    connect(clear, &QAction::triggered, this, [this] { m_model.clearAllMessages(); });
}

void ChatTitleBar::openPopup()
{
    // One popup at a time: a repeated call brings the open one forward and keeps what has been
    // typed in it.
    if (m_popup) {
        m_popup->raise();
        return;
    }
    // Each showing starts from the session's message of that moment and the newest saved ones.
    QStringList recent = m_savedMessages ? m_savedMessages() : QStringList();
    // mid() copes with a shorter list, so four saved messages give four rows. The list is expected
    // newest first, which makes the ones kept the most recent.
    recent = recent.mid(0, recentCount);
    auto* popup = new SystemMessagePopup(m_model, m_model.currentSystemMessage(), recent, m_learnMore, this);
    // The dialog deletes itself after closing, and the guarded member then becomes null, so the
    // next opening builds a new popup.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    // finished is emitted for Save, the close button and Escape alike. If the flag stayed true,
    // the next click would be no change and the popup would not open again.
    connect(popup, &QDialog::finished, this, [this] { m_popover.setEditingSystemMSG(false); });
    connect(popup, &SystemMessagePopup::pickerRequested, this, [this] {
        // The picker follows once the popup has gone.
        QTimer::singleShot(0, this, &ChatTitleBar::openPicker);
    });
    m_popup = popup;
    // open() returns at once instead of waiting for an answer, so results arrive through the
    // connections made above.
    popup->open();
}

// Reached by the button, its shortcut and the popup's "Pick existing". It does not touch the
// editing flag, and it offers the whole saved list, not just the first six.
void ChatTitleBar::openPicker()
{
    if (m_pickerView) {
        m_pickerView->raise();
        return;
    }
    auto* picker = new SystemMessagePickerView(m_savedMessages ? m_savedMessages() : QStringList(), this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    // The picked entry is the session's system message; the thread's title stays.
    connect(picker, &SystemMessagePickerView::used, this,
        [this](const QString& message) { m_model.applySystemMessage(message); });
    m_pickerView = picker;
    picker->open();
}

} // namespace corvane::ui

#include "moc_ChatTitleBar.cpp"
