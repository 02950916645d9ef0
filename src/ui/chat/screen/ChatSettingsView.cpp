/*
 * Builds the chat settings panel and its drop-down rows, which read their values from the chat
 * screen model and write choices back to it. A click on a row opens a popup, and an option chosen
 * there goes through choose() to the model; the model row opens ModelPopoverView instead. When the
 * model signals a session change, the panel compares an identity string with the one it kept and
 * makes the rows anew if they differ. Rows and the temperature field are therefore short-lived, so
 * pointers to them must not be kept across a rebuild.
 */
#include "ui/chat/screen/ChatSettingsView.h"

#include "chat/screen/ChatScreenModel.h"
#include "chat/screen/ChatScreenRules.h"
#include "ui/chat/ModelPopoverView.h"
#include "ui/chat/render/RenderCommon.h"
#include "ui/chat/screen/ChatTextEditorView.h"
#include "ui/chat/screen/SpotlightAnchor.h"
#include "ui/kit/CustomPopover.h"
#include "ui/kit/Headings.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui {

namespace settings_view_detail {
QString rowTitle(ChatSettingsEnum setting)
{
    return chat::rawValue(setting);
}

/// One tab of the segment bar: its title over a 1.5-point underline, in the active colour when
/// selected.
class SegmentTab : public HoverButton
{
public:
    SegmentTab(const QString& title, QWidget* parent)
        : HoverButton(parent)
    {
        setText(title);
        setCheckable(true);
    }
    // Two tabs of 147 and the bar's side margins of 2 and 3 make 299, which fits the panel's fixed
    // width of 300.
    QSize sizeHint() const override { return { 147, QFontMetrics(pixelFont(13)).height() + 8 + 8 + 6 }; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor color
            = (isChecked() ? AssetColor::activeIconLumeno() : AssetColor::secondaryTextLumeno()).current();
        painter.setPen(color);
        painter.setFont(pixelFont(13));
        const QRect textRect = rect().adjusted(0, 8, 0, -8 - 4);
        painter.drawText(textRect, Qt::AlignCenter, text());
        painter.fillRect(QRectF((width() - 120) / 2.0, height() - 8 - 1.5, 120, 1.5), color);
    }
};
} // namespace settings_view_detail

using namespace settings_view_detail;

// ---- drop-down row ----

DropDownRow::DropDownRow(chat::ChatScreenModel* model, ChatSettingsEnum setting, QStringList optionList,
    QString selectedOption, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_setting(setting)
    , m_options(std::move(optionList))
    , m_selected(std::move(selectedOption))
{
    setObjectName(QStringLiteral("dropDownRow"));
    setFixedHeight(80);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 5, 10, 0);
    layout->setSpacing(1);
    QLabel* title = plainLabel(rowTitle(setting), 11, AssetColor::dimHeaderTextLumeno(), QFont::Light, this);
    title->setObjectName(QStringLiteral("rowTitle"));
    // The title must be item 0 and the stretch last, because refreshButton() inserts the button
    // between them at index 1.
    layout->addWidget(title);
    layout->addStretch(1);
    refreshButton();
}

QString DropDownRow::title() const
{
    return rowTitle(m_setting);
}

// The model row asks the model each time, so it shows the next message's model even if that was
// changed elsewhere. Other rows show m_selected, the text given at construction until choose()
// replaces it.
QString DropDownRow::buttonText() const
{
    if (m_setting == ChatSettingsEnum::model && m_model) {
        const ModelPreference model = m_model->nextMessageModel();
        return chat::modelRowText(model.model, model.provider);
    }
    return m_selected;
}

// Replaces the button instead of updating it, so a pointer from button() is stale once a popup
// opens or closes or a choice is made. Must run after m_popup and its visibility have changed,
// since the chevron is read from them.
void DropDownRow::refreshButton()
{
    // The chevron points up while the list is open; the kit's button takes its symbol once.
    delete m_button;
    m_button = new LumenoDropDownButtonView(
        buttonText(), isPopupOpen() ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"), this);
    m_button->setObjectName(QStringLiteral("dropDownButton"));
    connect(m_button, &QAbstractButton::clicked, this, &DropDownRow::togglePopup);
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, m_button);
}

bool DropDownRow::isPopupOpen() const
{
    // A closed popup is deleted only later, so m_popup can still be set while the popup is hidden;
    // both tests are needed. The QPointer turns null by itself once the popup is gone.
    return m_popup && m_popup->isVisible();
}

QStringList DropDownRow::popupChoices() const
{
    QStringList choices;
    if (m_popup) {
        for (const QAbstractButton* button : m_popup->findChildren<QAbstractButton*>()) {
            choices << button->text();
        }
    }
    return choices;
}

void DropDownRow::togglePopup()
{
    if (isPopupOpen()) {
        m_popup->close();
        return;
    }
    openPopup();
}

void DropDownRow::openModelPopover()
{
    auto* popover = ModelPopoverView::forChat(m_model, this);
    connect(popover, &ModelPopoverView::modelChosen, this, [this](const QString& model) { m_selected = model; });
    // The refresh waits for the event loop, so it runs once the popover's destruction is over and
    // draws the chevron pointing down. A timer aimed at this row is dropped if the row is deleted
    // first.
    connect(popover, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, &DropDownRow::refreshButton); });
    m_popup = popover;
    popover->popUp();
    refreshButton();
}

void DropDownRow::openPopup()
{
    if (m_setting == ChatSettingsEnum::model) {
        openModelPopover();
        return;
    }
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setObjectName(QStringLiteral("dropDownPopup"));
    // Closing the popup, by a choice or by a click outside it, also deletes it; the destroyed
    // connection below relies on this to turn the chevron back.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setAutoFillBackground(true);
    setAdaptiveRole(popup, QPalette::Window, AssetColor::LumenoBgColor());
    auto* outer = new QVBoxLayout(popup);
    outer->setContentsMargins(0, 0, 0, 0);
    // The option buttons are drawn in the popover card, on the list's own ground.
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const QString& text : m_options) {
        auto* entry = new TextButtonLumenoView(text);
        entry->setObjectName(QStringLiteral("dropDownChoice"));
        connect(entry, &QAbstractButton::clicked, this, [this, text] { choose(text); });
        column->addWidget(entry);
    }
    scroll->setWidget(list);
    auto* card = new CustomPopover(scroll, popup);
    setAdaptiveRole(card, QPalette::Window, AssetColor::LumenoBgColor());
    outer->addWidget(card);
    const int padding = card->layout()->contentsMargins().top() + card->layout()->contentsMargins().bottom();
    // The popup grows with its options up to 250 and scrolls beyond that. With a padding of 20, a
    // list of 180 gives 200, while a list of 400 would need 420 and is held to 250.
    const int height = std::min(250, list->sizeHint().height() + padding);
    popup->setMinimumWidth(298);
    popup->resize(std::max(298, width()), height);
    connect(popup, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, &DropDownRow::refreshButton); });
    m_popup = popup;
    // A popup is a window of its own, so it is placed in screen coordinates, here at the row's
    // lower left corner. The explicit this-> is needed because the local height hides the method.
    popup->move(mapToGlobal(QPoint(0, this->height())));
    popup->show();
    refreshButton();
}

// Updates the row first and the model last, since the model may signal a change that makes the
// panel replace its rows. rebuildGeneral() deletes rows with deleteLater(), so this one outlives
// the call. Without a model the row only shows the choice.
void DropDownRow::choose(const QString& option)
{
    m_selected = option;
    if (m_popup) {
        m_popup->close();
    }
    refreshButton();
    if (!m_model) {
        return;
    }
    switch (m_setting) {
    case ChatSettingsEnum::tone:
        m_model->chooseTone(option);
        break;
    case ChatSettingsEnum::font:
        m_model->chooseFont(option);
        break;
    case ChatSettingsEnum::historyInclusion:
        m_model->chooseHistoryLimit(option);
        break;
    case ChatSettingsEnum::model:
    case ChatSettingsEnum::clearAll:
        break;
    }
}

// ---- panel ----

ChatSettingsView::ChatSettingsView(chat::ChatScreenModel* model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("chatSettings"));
    setFixedWidth(300);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 40, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setSpacing(0);
    bar->setContentsMargins(2, 0, 3, 0);
    int index = 0;
    for (const QString& title : { QStringLiteral("General"), QStringLiteral("System Instruction") }) {
        auto* tab = new SegmentTab(title, this);
        tab->setObjectName(QStringLiteral("settingsTab"));
        // The index is copied into each handler, so the first tab keeps 0 and the second 1 after
        // the loop has moved on. These numbers must match the order in which the pages are added
        // to m_pages.
        connect(tab, &QAbstractButton::clicked, this, [this, index] { setSelectedIndex(index); });
        bar->addWidget(tab);
        m_tabs << tab;
        ++index;
    }
    layout->addLayout(bar);
    m_pages = new QStackedWidget(this);
    m_general = new QWidget(m_pages);
    m_generalLayout = new QVBoxLayout(m_general);
    m_generalLayout->setContentsMargins(0, 0, 0, 0);
    m_generalLayout->setSpacing(0);
    m_pages->addWidget(m_general);
    auto* instructionPage = new QWidget(m_pages);
    auto* instructionLayout = new QVBoxLayout(instructionPage);
    instructionLayout->setContentsMargins(10, 10, 10, 10);
    if (m_model) {
        m_editor = new ChatTextEditorView(&m_model->instructionEditor(), 60, instructionPage);
        attachTip(m_editor, chat::InAppTip::SystemMessageViewTip);
        instructionLayout->addWidget(m_editor);
    }
    instructionLayout->addStretch(1);
    m_pages->addWidget(instructionPage);
    layout->addWidget(m_pages, 1);

    if (m_model) {
        connect(m_model, &chat::ChatScreenModel::sessionChanged, this, &ChatSettingsView::checkIdentity);
    }
    m_identity = identity();
    rebuildGeneral();
    refreshTabs();
}

// Joins the values with underscores: a history limit of 10, font size 14, tone Formal, model A and
// brain B give 10_14_Formal_A_B. A value added here makes its changes rebuild the rows and return
// the panel to the first tab.
QString ChatSettingsView::identity() const
{
    if (!m_model) {
        return {};
    }
    return QStringList { QString::number(m_model->chatHistoryLimit()), QString::number(m_model->fontSize.get()),
        m_model->currentTone(), m_model->currentModel().model, m_model->selectedBrain() }
        .join(QLatin1Char('_'));
}

// The signal may come for reasons that do not touch these rows; leaving early on an equal identity
// keeps the chosen tab and an open popup.
void ChatSettingsView::checkIdentity()
{
    const QString now = identity();
    if (now == m_identity) {
        return;
    }
    m_identity = now;
    // What the rows show changed somewhere: they are made again and the panel starts on "General".
    m_selectedIndex = 0;
    rebuildGeneral();
    refreshTabs();
}

void ChatSettingsView::setSelectedIndex(int index)
{
    m_selectedIndex = index;
    refreshTabs();
}

// A checkable tab flips its own state on a click, so clicking the selected tab would uncheck it;
// setting every tab from m_selectedIndex restores it. An index other than 0 counts as the second
// tab, so 5 shows the same page as 1.
void ChatSettingsView::refreshTabs()
{
    for (qsizetype i = 0; i < m_tabs.size(); ++i) {
        m_tabs[i]->setChecked(i == (m_selectedIndex == 0 ? 0 : 1));
    }
    m_pages->setCurrentIndex(m_selectedIndex == 0 ? 0 : 1);
}

void ChatSettingsView::rebuildGeneral()
{
    // takeAt() hands over the item, so it is deleted here, while its widget goes through
    // deleteLater(): the rebuild can be started by a signal from one of these very widgets. The
    // final stretch has no widget, hence the test.
    while (QLayoutItem* item = m_generalLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->deleteLater();
        }
        delete item;
    }
    m_rows.clear();
    m_temperature = nullptr;
    if (!m_model) {
        return;
    }
    const QString tone = m_model->currentTone().isEmpty() ? QStringLiteral("Default") : m_model->currentTone();
    const ModelPreference model = m_model->nextMessageModel();
    m_rows << new DropDownRow(
        m_model, ChatSettingsEnum::model, {}, chat::modelRowText(model.model, model.provider), m_general);
    attachTip(m_rows.last(), chat::InAppTip::AIModelProviderViewTip);
    spotlightAnchor(m_rows.last(), chat::BrainSpotlightAnchorID::modelPicker);
    m_rows << new DropDownRow(m_model, ChatSettingsEnum::tone, m_model->toneChoices(), tone, m_general);
    m_rows << new DropDownRow(m_model, ChatSettingsEnum::font, chat::fontSizeOptions(),
        chat::fontRowText(m_model->fontSize.get()), m_general);
    m_rows << new DropDownRow(m_model, ChatSettingsEnum::historyInclusion, chat::historyLimitOptions(),
        chat::historyRowText(m_model->chatHistoryLimit()), m_general);
    for (DropDownRow* row : std::as_const(m_rows)) {
        m_generalLayout->addWidget(row);
    }
    auto* temperatureBlock = new QWidget(m_general);
    auto* block = new QVBoxLayout(temperatureBlock);
    block->setContentsMargins(10, 5, 10, 0);
    block->setSpacing(1);
    block->addWidget(plainLabel(
        QStringLiteral("Chat Temperature"), 11, AssetColor::dimHeaderTextLumeno(), QFont::Light, temperatureBlock));
    m_temperature = new QLineEdit(temperatureBlock);
    m_temperature->setObjectName(QStringLiteral("temperatureField"));
    m_temperature->setPlaceholderText(QStringLiteral("0-1"));
    m_temperature->setFixedSize(280, 25);
    m_temperature->setText(m_model->temperatureFieldText());
    followAppearance(m_temperature, [field = m_temperature] {
        field->setStyleSheet(QStringLiteral("QLineEdit#temperatureField { border: 1px solid %1; border-radius: 6px; "
                                            "padding: 0 13px; background: transparent; }")
                                 .arg(KitColor::textFeildBorderColor().current().name(QColor::HexArgb)));
    });
    // Applied when an edit ends rather than per keystroke, so typing "1.5" never applies the "1"
    // on its way; text that is not a number from 0 to 1 snaps back to the stored value.
    connect(m_temperature, &QLineEdit::editingFinished, this, [this] {
        if (m_model && m_temperature) {
            m_temperature->setText(m_model->typeTemperature(m_temperature->text()));
        }
    });
    // The application outlives the field, so the connection is tied to the field and ends with it.
    // The model is held by a QPointer because it may be deleted first.
    QPointer<chat::ChatScreenModel> screen = m_model;
    QLineEdit* field = m_temperature;
    // The composer leaves keys alone while this field has the focus.
    connect(qApp, &QApplication::focusChanged, field, [screen, field](QWidget* before, QWidget* now) {
        // Only focus moves that involve the field count: entering sets the flag to true, leaving
        // sets it to false, and a move between two other widgets leaves it alone.
        if (screen && (before == field || now == field)) {
            screen->isTemperatureFieldFocused.set(now == field);
        }
    });
    block->addWidget(m_temperature);
    m_generalLayout->addWidget(temperatureBlock);
    m_generalLayout->addStretch(1);
}

DropDownRow* ChatSettingsView::row(ChatSettingsEnum setting) const
{
    for (DropDownRow* row : m_rows) {
        if (row->setting() == setting) {
            return row;
        }
    }
    return nullptr;
}

void ChatSettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Tones and the stored temperature are read afresh each time the panel opens.
    rebuildGeneral();
}

void ChatSettingsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AssetColor::LumenoBgColor().current());
}

} // namespace corvane::ui

#include "moc_ChatSettingsView.cpp"
