/*
 * Shows the full smart reply form over a view model: rows of choices, a hint, the reply and the
 * buttons that generate it. The constructor builds the widgets, connects them to the model and
 * subscribes to its values; after that a change of a subscribed value leads to refresh(), which
 * derives checked pills, texts and visibility from the model. The choices live in the model alone,
 * while m_groups records which pills belong to which option. The model is held by reference and
 * must outlive the widget.
 */
#include "ui/overlay/SmartReplyWindow.h"

#include "foundation/Tasks.h"
#include "ui/kit/ActivityIndicator.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/IconButtons.h"
#include "ui/kit/SeeThroughWindows.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane::ui {

namespace smart_reply_view_detail {

// The parent owns the button. The fixed size keeps the two main buttons equal, whatever the length
// of their titles.
QPushButton* makeButton(const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setFixedSize(130, 35);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(corvaneFont(TextStyleType::mediumText, 14));
    return button;
}

} // namespace smart_reply_view_detail

SmartReplyWindow::SmartReplyWindow(overlay::SmartReplyViewModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    using overlay::SmartReplyOptions;
    makeSeeThrough(this);
    setFixedWidth(500);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Smart Reply"), this);
    title->setFont(corvaneFont(TextStyleType::semiBold, 18));
    auto* close = new CloseButton(std::nullopt, 15, this);
    header->addWidget(title);
    header->addStretch();
    header->addWidget(close);
    layout->addLayout(header);
    // The click is passed on as a signal; nothing here hides or closes the widget, which is left
    // to whoever listens.
    connect(close, &QAbstractButton::clicked, this, &SmartReplyWindow::closeRequested);

    // Each call also enters the row's button group in m_groups, so the rows have to exist before
    // the first refresh() can check their pills.
    layout->addWidget(makeRow(QStringLiteral("Type"), SmartReplyOptions::response));
    layout->addWidget(makeRow(QStringLiteral("Tone"), SmartReplyOptions::tone));
    layout->addWidget(makeRow(QStringLiteral("Duzev Arizi"), SmartReplyOptions::brain));

    auto* hintCaption = new QLabel(QStringLiteral("Hint"), this);
    hintCaption->setObjectName(QStringLiteral("hintCaption"));
    hintCaption->setFont(corvaneFont(TextStyleType::semiBold, 13));
    layout->addWidget(hintCaption);
    m_hint = new QPlainTextEdit(this);
    m_hint->setTabChangesFocus(true);
    m_hint->setFixedHeight(100);
    m_hint->setPlaceholderText(m_model.inputHintPlaceholder.get());
    // Filled before the connection below, so the model's own hint is not reported back as an edit.
    m_hint->setPlainText(m_model.inputHint.get());
    layout->addWidget(m_hint);
    connect(m_hint, &QPlainTextEdit::textChanged, this, [this] {
        // refresh() sets this field too, which fires textChanged again; as the text then equals
        // the model's, nothing is written and the exchange ends.
        if (m_model.inputHint.get() != m_hint->toPlainText()) {
            m_model.inputHint.set(m_hint->toPlainText());
        }
    });

    // Everything that belongs to a reply sits in this one widget, so refresh() shows or hides
    // heading, editor and "Re-generate" with a single call.
    m_generated = new QWidget(this);
    auto* generated = new QVBoxLayout(m_generated);
    generated->setContentsMargins(0, 8, 0, 0);
    auto* heading = new QLabel(QStringLiteral("Generated Response"), m_generated);
    heading->setFont(corvaneFont(TextStyleType::semiBold, 14));
    auto* copied = new QLabel(QStringLiteral("The output will be copied to the clipboard as well"), m_generated);
    m_reply = new QPlainTextEdit(m_generated);
    m_reply->setTabChangesFocus(true);
    m_reply->setMaximumHeight(250);
    auto* headingRow = new QHBoxLayout;
    auto* captions = new QVBoxLayout;
    captions->setSpacing(4);
    captions->addWidget(heading);
    captions->addWidget(copied);
    headingRow->addLayout(captions);
    headingRow->addStretch();
    // Shown with the reply only: generates again with the choices made now.
    m_regenerate = new QPushButton(QStringLiteral("Re-generate"), m_generated);
    // The icon is drawn in a colour read inside the callback, so each run draws it anew in the
    // colour current at that time. The callback holds the button itself and needs nothing else
    // from this window.
    followAppearance(m_regenerate, [regenerate = m_regenerate] {
        regenerate->setIcon(
            symbolIcon(QStringLiteral("arrow.counterclockwise"), KitColor::generalLeftText().current(), 10));
    });
    m_regenerate->setObjectName(QStringLiteral("regenerateButton"));
    m_regenerate->setFlat(true);
    m_regenerate->setIconSize(QSize(10, 10));
    m_regenerate->setCursor(Qt::PointingHandCursor);
    m_regenerate->setFont(corvaneFont(TextStyleType::regularText, 13));
    headingRow->addWidget(m_regenerate, 0, Qt::AlignVCenter);
    generated->addLayout(headingRow);
    connect(m_regenerate, &QPushButton::clicked, this,
        [this] { detach(m_model.generate(false), QStringLiteral("Smart reply")); });
    generated->addWidget(m_reply);
    layout->addWidget(m_generated);
    // Edits to the reply go to the model, so its outputText is always what the editor shows.
    // Deleting all of it makes the reply empty, and refresh() then hides this block and offers
    // "Generate" again.
    connect(m_reply, &QPlainTextEdit::textChanged, this, [this] {
        if (m_model.outputText.get() != m_reply->toPlainText()) {
            m_model.outputText.set(m_reply->toPlainText());
        }
    });

    m_error = new QLabel(this);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    setAdaptiveRole(m_error, QPalette::WindowText, CorvaneTheme::Semantic::error());
    layout->addWidget(m_error);

    // A common parent for the two main buttons, so that both give way to the ring at once while a
    // reply is written.
    m_buttons = new QWidget(this);
    auto* buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    buttons->addStretch();
    m_smartFill = smart_reply_view_detail::makeButton(QStringLiteral("Smart Fill"), m_buttons);
    m_generate = smart_reply_view_detail::makeButton(QStringLiteral("Generate"), m_buttons);
    buttons->addWidget(m_smartFill);
    buttons->addWidget(m_generate);
    layout->addWidget(m_buttons);
    // The logo's turning ring while a reply is written; it turns while shown.
    m_spinner = new ActivityIndicator(this, 40, ActivityIndicatorStyle::ring);
    m_spinner->setAnimating(true);
    layout->addWidget(m_spinner, 0, Qt::AlignHCenter);
    // Takes up spare height at the bottom, so the rows stay together at the top when parts of the
    // form are hidden.
    layout->addStretch();
    connect(m_generate, &QPushButton::clicked, this,
        [this] { detach(m_model.generate(false), QStringLiteral("Smart reply")); });
    connect(m_smartFill, &QPushButton::clicked, this, [this] {
        // The button's visibility dates from the last refresh(), so the condition is asked again
        // when the click comes.
        if (m_model.isSmartFillActive()) {
            detach(m_model.generate(true), QStringLiteral("Smart reply"));
        }
    });

    // A brain chosen earlier that no longer exists falls back to the first choice.
    if (!m_model.getReplyOption(SmartReplyOptions::brain).contains(m_model.brainSelected.get())) {
        // Set before this window subscribes and before the first refresh(), which looks for the
        // pill that carries the chosen text.
        m_model.brainSelected.set(overlay::SmartReplyViewModel::noBrain);
    }
    // Takes a value of any type, since texts and a flag are subscribed alike, and ignores it:
    // refresh() reads the whole state from the model.
    auto follow = [this](const auto&) {
        refresh();
    };
    m_model.replyTone.subscribe(this, follow);
    m_model.modeSelected.subscribe(this, follow);
    m_model.brainSelected.subscribe(this, follow);
    m_model.outputText.subscribe(this, follow);
    m_model.inputHint.subscribe(this, follow);
    m_model.templateLoading.subscribe(this, follow);
    m_model.errorText.subscribe(this, follow);
    // Comes last because refresh() touches the hint, the reply, the error line, the buttons and
    // the ring, all of which must have been created by then.
    refresh();
}

// Builds one captioned row of pills for an option and records its group for refresh(). The pills
// are made from the list as it is now; later calls of refresh() change which one is checked, not
// which ones exist.
QWidget* SmartReplyWindow::makeRow(const QString& title, overlay::SmartReplyOptions option)
{
    auto* row = new QWidget(this);
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 6, 0, 6);
    auto* label = new QLabel(title, row);
    label->setFont(corvaneFont(TextStyleType::semiBold, 13));
    layout->addWidget(label);
    // A long list of pills widens the strip inside the scroll area and not the window, whose width
    // is fixed at 500. With both scroll bars off, the row keeps its height of 36.
    auto* scroll = new QScrollArea(row);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the strip grow to the full width of the row, so the stretch added after the pills has
    // room to push a short list to the left.
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(36);
    auto* strip = new QWidget(scroll);
    auto* pills = new QHBoxLayout(strip);
    pills->setContentsMargins(0, 0, 0, 0);
    // A child of the row, so it is deleted together with the pills it groups.
    auto* group = new QButtonGroup(row);
    group->setExclusive(true);
    // Names come from the user's tones and brains: plain text on the buttons.
    for (const QString& value : m_model.getReplyOption(option)) {
        auto* pill = new QToolButton(strip);
        pill->setText(value);
        pill->setCheckable(true);
        pill->setCursor(Qt::PointingHandCursor);
        pill->setAutoRaise(true);
        group->addButton(pill);
        pills->addWidget(pill);
        // Text and option are copied into the handler, because the loop's reference no longer
        // exists when a click comes. clicked is used because it does not fire for the setChecked()
        // calls in refresh().
        connect(
            pill, &QToolButton::clicked, this, [this, value, option] { m_model.userTappedReplyTone(value, option); });
    }
    pills->addStretch();
    scroll->setWidget(strip);
    layout->addWidget(scroll);
    m_groups.insert(int(option), group);
    return row;
}

// Maps an option to the model value that holds its choice; refresh() compares the result with the
// pills' texts. An option added later needs a case here as well as a row in the constructor.
QString SmartReplyWindow::chosen(overlay::SmartReplyOptions option) const
{
    switch (option) {
    case overlay::SmartReplyOptions::response:
        return m_model.replyTone.get();
    case overlay::SmartReplyOptions::tone:
        return m_model.modeSelected.get();
    case overlay::SmartReplyOptions::brain:
        return m_model.brainSelected.get();
    }
    return {};
}

QList<QAbstractButton*> SmartReplyWindow::pills(overlay::SmartReplyOptions option) const
{
    QButtonGroup* group = m_groups.value(int(option));
    // An option without a row yields a null group and so an empty list, which lets refresh() loop
    // over the result without a test.
    return group ? group->buttons() : QList<QAbstractButton*> {};
}

void SmartReplyWindow::refresh()
{
    using overlay::SmartReplyOptions;
    for (SmartReplyOptions option :
        { SmartReplyOptions::response, SmartReplyOptions::tone, SmartReplyOptions::brain }) {
        const QString value = chosen(option);
        for (QAbstractButton* pill : pills(option)) {
            // Pills are matched by their text. In an exclusive group Qt ignores unchecking the
            // checked button, so on a change from the first pill to the third, the first stays on
            // until the third is checked and releases it.
            pill->setChecked(pill->text() == value);
        }
    }
    // Replaced only if it differs: setPlainText() puts the cursor at the start and clears the undo
    // history, which would disturb typing, since every keystroke returns here by way of the model.
    // The hint below is treated the same way for the same reason.
    if (m_reply->toPlainText() != m_model.outputText.get()) {
        m_reply->setPlainText(m_model.outputText.get());
    }
    if (m_hint->toPlainText() != m_model.inputHint.get()) {
        m_hint->setPlainText(m_model.inputHint.get());
    }
    // These two flags decide the layout. Idle without a reply shows "Generate"; loading hides the
    // button row and shows the ring; idle with a reply shows the reply block, where "Re-generate"
    // takes the place of "Generate".
    const bool hasReply = !m_model.outputText.get().isEmpty();
    const bool loading = m_model.templateLoading.get();
    m_generated->setVisible(hasReply);
    m_error->setText(m_model.errorText.get());
    m_error->setVisible(!m_model.errorText.get().isEmpty());
    m_buttons->setVisible(!loading);
    m_spinner->setVisible(loading);
    // Set even while the row around it is hidden; the button then appears in the right state once
    // the row is shown again.
    m_smartFill->setVisible(m_model.isSmartFillActive());
    m_generate->setVisible(!hasReply);
}

void SmartReplyWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 10, 10);
    // The colour is read at each paint, so a repaint after a change of theme uses the new one. At
    // an alpha of 0.95 the fill covers what lies behind it almost completely.
    QColor fill = CorvaneTheme::Background::app().current();
    fill.setAlphaF(0.95);
    painter.fillPath(path, fill);
}

} // namespace corvane::ui

#include "moc_SmartReplyWindow.cpp"
