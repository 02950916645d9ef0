#include "ui/onboarding/brain/BrainDemoParts.h"

#include "ai/provider/ProviderFailureWords.h"

#include "foundation/Observable.h"
#include "foundation/Tasks.h"
#include "onboarding/OnboardingDemoChat.h"
#include "onboarding/OnboardingState.h"
#include "ui/kit/ChipFlowLayout.h"
#include "ui/onboarding/kit/EngineAccent.h"
#include "ui/onboarding/kit/OnboardingKit.h"
#include "ui/onboarding/kit/RoundedFrame.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"

#include <QDragEnterEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <memory>

namespace corvane::ui::onboarding {

using corvane::onboarding::OnboardingChatMessage;
using corvane::onboarding::OnboardingState;

namespace demo {

QColor primaryText()
{
    return onboardingColor(CorvaneTheme::Text::primary());
}

QColor secondaryText()
{
    return onboardingColor(CorvaneTheme::Text::secondary());
}

QColor accent()
{
    return onboardingColor(CorvaneTheme::Primary::p500());
}

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

} // namespace demo

void refreshOnChange(ObservableObject& model, QWidget* view, std::function<void()> refresh)
{
    auto pending = std::make_shared<bool>(false);
    QObject::connect(&model, &ObservableObject::objectWillChange, view, [view, pending, refresh] {
        if (*pending) {
            return;
        }
        *pending = true;
        QTimer::singleShot(0, view, [pending, refresh] {
            *pending = false;
            refresh();
        });
    });
}

// ---- DropZone ----

DropZone::DropZone(Look look, QWidget* parent)
    : QWidget(parent)
    , m_look(std::move(look))
{
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
}

QList<QUrl> DropZone::localFileUrls(const QMimeData* data)
{
    QList<QUrl> local;
    if (!data || !data->hasUrls()) {
        return local;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            local.append(url);
        }
    }
    return local;
}

QColor DropZone::borderColor() const
{
    if (m_targeted) {
        return m_look.targetedStroke;
    }
    QColor color = m_look.stroke;
    if (m_look.pulseStrokeOpacity > 0 && m_pulse > 0) {
        color.setAlphaF(color.alphaF() + (m_look.pulseStrokeOpacity - color.alphaF()) * m_pulse);
    }
    return color;
}

bool DropZone::isPulsing() const
{
    return m_pulseAnimation && m_pulseAnimation->state() == QAbstractAnimation::Running;
}

void DropZone::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = borderWidth();
    const QRectF box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    QPainterPath path;
    path.addRoundedRect(box, m_look.radius, m_look.radius);
    painter.fillPath(path, m_targeted ? m_look.targetedFill : m_look.fill);
    QPen pen(borderColor(), width, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // Qt counts dashes in line widths.
    QVector<qreal> dashes;
    for (qreal dash : m_look.dashes) {
        dashes << dash / width;
    }
    pen.setDashPattern(dashes);
    painter.strokePath(path, pen);
}

void DropZone::dragEnterEvent(QDragEnterEvent* event)
{
    if (localFileUrls(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_targeted = true;
    update();
}

void DropZone::dragLeaveEvent(QDragLeaveEvent* event)
{
    QWidget::dragLeaveEvent(event);
    m_targeted = false;
    update();
}

void DropZone::dropEvent(QDropEvent* event)
{
    m_targeted = false;
    update();
    const QList<QUrl> urls = localFileUrls(event->mimeData());
    if (urls.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    Q_EMIT filesDropped(urls);
}

void DropZone::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT clicked();
    }
}

void DropZone::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_pulses || m_look.pulseStrokeOpacity <= 0) {
        return;
    }
    QTimer::singleShot(500, this, [this] {
        if (!isVisible() || m_pulseAnimation) {
            return;
        }
        auto* animation = new QVariantAnimation(this);
        animation->setStartValue(0.0);
        animation->setKeyValueAt(0.5, 1.0);
        animation->setEndValue(0.0);
        animation->setDuration(1600);
        animation->setEasingCurve(QEasingCurve::InOutQuad);
        animation->setLoopCount(-1);
        connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_pulse = value.toReal();
            update();
        });
        m_pulseAnimation = animation;
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

void DropZone::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_pulseAnimation) {
        m_pulseAnimation->stop();
    }
    m_pulse = 0;
}

namespace {

/// The widest a suggested question's text is drawn before it is cut with an ellipsis.
constexpr int maxChipTextWidth = 260;

} // namespace

// ---- ChatBubble ----

ChatBubble::ChatBubble(Style style, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
{
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(8);
    auto* bubble = new RoundedFrame;
    m_bubble = bubble;
    auto* inner = new QVBoxLayout(bubble);
    inner->setContentsMargins(12, 9, 12, 9);
    inner->setSpacing(6);
    m_text = onboardingLabel(QString(), 13, QFont::Normal, onboardingColor(CorvaneTheme::Text::primary()), true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    inner->addWidget(m_text);
    m_failure = onboardingLabel(QString(), 12, QFont::Normal, onboardingColor(CorvaneTheme::Semantic::error()), true);
    m_failure->setObjectName(QStringLiteral("answerFailure"));
    m_failure->setTextInteractionFlags(Qt::TextSelectableByMouse);
    inner->addWidget(m_failure);
    m_failure->hide();
    m_setup = new OnboardingSecondaryCTA(QStringLiteral("Set Up AI Provider"), QStringLiteral("cpu"));
    m_setup->setObjectName(QStringLiteral("setUpProvider"));
    connect(m_setup, &QAbstractButton::clicked, this, &ChatBubble::setupRequested);
    m_retry = new OnboardingSecondaryCTA(QStringLiteral("Try Again"), QStringLiteral("arrow.clockwise"));
    m_retry->setObjectName(QStringLiteral("retryAnswer"));
    connect(m_retry, &QAbstractButton::clicked, this, &ChatBubble::retryRequested);
    // One above the other: side by side they would widen a bubble past a narrow column.
    inner->addWidget(m_retry, 0, Qt::AlignLeft);
    inner->addWidget(m_setup, 0, Qt::AlignLeft);
    m_setup->hide();
    m_retry->hide();
    m_sourcesRow = new QWidget;
    m_sourcesLayout = new QHBoxLayout(m_sourcesRow);
    m_sourcesLayout->setContentsMargins(0, 0, 0, 0);
    m_sourcesLayout->setSpacing(6);
    inner->addWidget(m_sourcesRow);
    m_sourcesRow->hide();
    if (m_style == Style::panel) {
        bubble->setMaximumWidth(520);
    }
}

void ChatBubble::setMessage(const OnboardingChatMessage& message, const std::optional<QString>& chosenProvider)
{
    m_user = message.isUser;
    while (QLayoutItem* item = m_row->takeAt(0)) {
        if (QWidget* widget = item->widget(); widget && widget != m_bubble) {
            widget->deleteLater();
        }
        delete item;
    }
    auto* bubble = static_cast<RoundedFrame*>(m_bubble);
    const QColor accent = onboardingColor(CorvaneTheme::Primary::p500());
    if (m_user) {
        const bool panel = m_style == Style::panel;
        bubble->setLook(panel ? accent : onboardingColor(CorvaneTheme::Primary::subtle()), 12);
        m_text->setStyleSheet(
            QStringLiteral("color: %1;")
                .arg((panel ? QColor(Qt::white) : onboardingColor(CorvaneTheme::Text::primary())).name()));
        m_row->addSpacing(60);
        m_row->addStretch(1);
        m_row->addWidget(bubble);
        if (m_style == Style::compact) {
            m_row->addWidget(new SymbolView(QStringLiteral("person.fill"), 16, accent), 0, Qt::AlignTop);
        }
    } else {
        bubble->setLook(onboardingColor(CorvaneTheme::Background::card()), 12, onboardingColor(CorvaneTheme::border()),
            m_style == Style::panel ? 1 : 0);
        m_text->setStyleSheet(QStringLiteral("color: %1;").arg(onboardingColor(CorvaneTheme::Text::primary()).name()));
        if (m_style == Style::compact) {
            m_row->addWidget(new SymbolView(QStringLiteral("sparkles"), 16, accent), 0, Qt::AlignTop);
        }
        m_row->addWidget(bubble);
        m_row->addStretch(1);
        m_row->addSpacing(60);
    }
    m_text->setText(message.isLoading ? QStringLiteral("Thinking...") : message.text);
    // A failed answer says why in the provider's words. With nothing set up it offers the set-up;
    // a provider the user set up that did not answer (busy, unreachable, a model it lacks) is
    // named, and asking again or its settings mend it, not a set-up that is already done.
    const bool failed = !m_user && !message.isLoading && message.failure.has_value();
    const bool ownProvider = failed && chosenProvider.has_value();
    QString failure = failed ? message.failure.value() : QString();
    if (ownProvider && failure.isEmpty()) {
        failure = QStringLiteral("%1 did not answer.").arg(*chosenProvider);
    } else if (ownProvider) {
        const ProviderFailureWords words = ProviderFailureWords::from(failure);
        failure = words.caption.isEmpty()
            ? QStringLiteral("%1 did not answer: %2").arg(*chosenProvider, words.words)
            : QStringLiteral("%1 did not answer (%2): %3").arg(*chosenProvider, words.caption, words.words);
    }
    m_failure->setText(failure);
    m_failure->setVisible(failed && !failure.isEmpty());
    m_setup->setText(
        ownProvider ? QStringLiteral("%1 Settings").arg(*chosenProvider) : QStringLiteral("Set Up AI Provider"));
    m_setup->setVisible(failed);
    m_retry->setVisible(ownProvider);
    fitText();
    // Sources belong to answers, and only the ask-brain column names them.
    m_sources = (!m_user && m_style == Style::panel) ? message.sources.mid(0, 2) : QStringList();
    while (QLayoutItem* item = m_sourcesLayout->takeAt(0)) {
        if (item->widget()) {
            item->widget()->deleteLater();
        }
        delete item;
    }
    if (!m_sources.isEmpty()) {
        m_sourcesLayout->addWidget(onboardingLabel(
            QStringLiteral("Sources"), 11, QFont::DemiBold, onboardingColor(CorvaneTheme::Text::secondary())));
        for (const QString& source : m_sources) {
            auto* chip = new RoundedFrame;
            chip->setLook(onboardingColor(CorvaneTheme::Primary::subtle()), -1);
            auto* chipLayout = new QHBoxLayout(chip);
            chipLayout->setContentsMargins(8, 2, 8, 2);
            // Wrapped at its words where the list is narrow rather than widening it.
            chipLayout->addWidget(onboardingLabel(source, 11, QFont::Medium, accent, true));
            m_sourcesLayout->addWidget(chip);
        }
        m_sourcesLayout->addStretch(1);
    }
    m_sourcesRow->setVisible(!m_sources.isEmpty());
    fitText();
}

void ChatBubble::setAvailableWidth(int width)
{
    if (width != m_available) {
        m_available = width;
        fitText();
    }
}

void ChatBubble::fitText()
{
    // A wrapping label asks for little width: a short message keeps its one line. Never wider than
    // the list leaves it, though: beside the row's gap, spacing, symbol and the bubble's margins, a
    // line wider than a narrow chat card pushed the bubble past the card's edge, which cut it off.
    const int widest = m_style == Style::panel ? 496 : 360;
    const int line = m_text->fontMetrics().horizontalAdvance(m_text->text()) + 4;
    const int around = 60 + 3 * m_row->spacing() + 24 + (m_style == Style::compact ? 16 : 0);
    const int room = m_available > 0 ? std::max(m_available - around, 1) : widest;
    m_text->setMinimumWidth(std::min({ line, widest, room }));
    // The sources stand one under the other where their row would be wider than the list: a row
    // wider than the list widened the whole conversation, and the questions, set against its
    // right edge, were cut there.
    m_sourcesLayout->setDirection(QBoxLayout::LeftToRight);
    if (m_sourcesLayout->minimumSize().width() > room) {
        m_sourcesLayout->setDirection(QBoxLayout::TopToBottom);
    }
}

QString ChatBubble::shownFailure() const
{
    return m_failure->isVisibleTo(this) ? m_failure->text() : QString();
}

QString ChatBubble::shownText() const
{
    return m_text->text();
}

bool ChatBubble::showsThinking() const
{
    return m_text->text() == QLatin1String("Thinking...");
}

QStringList ChatBubble::shownSources() const
{
    return m_sources;
}

// ---- conversations ----

namespace {

class FileConversation final : public OnboardingConversation
{
public:
    FileConversation(OnboardingState& state, FileChatPlace place)
        : m_state(state)
        , m_place(place)
    { }
    QList<ObservableObject*> models() const override { return { &m_state, &m_state.brain().fileIntake() }; }
    QList<OnboardingChatMessage> messages() const override { return m_state.fileChat().fileIndexingChatMessages.get(); }
    QList<std::pair<QString, QString>> questions() const override
    {
        QList<std::pair<QString, QString>> shown;
        for (const GeneratedQuestion& question : m_state.fileChat().generatedQuestions.get()) {
            shown.append({ question.title, question.subtitle });
        }
        return shown;
    }
    bool awaitsQuestions() const override { return !m_state.fileChat().isRightPanelActive.get(); }
    bool isOpen() const override
    {
        return m_state.fileChat().canAskQuestionsNow() && !m_state.fileChat().isLoadingFileResponse.get();
    }
    bool send(const QString& text, bool preloaded) override
    {
        return m_state.fileChat().sendFileMessage(text, preloaded);
    }
    std::pair<QString, QString> emptyState() const override
    {
        // The card beside the dropped files speaks of its questions; the ask page of what still
        // keeps the model from answering (before the privacy choice no model is on its way).
        const corvane::onboarding::figures::ChatEmptyState empty = m_place == FileChatPlace::tryWithFileCard
            ? corvane::onboarding::figures::fileCardEmptyState(m_state.fileChat().isGeneratingQuestions.get(),
                m_state.fileChat().isRightPanelActive.get(), !m_state.fileChat().canAskQuestionsNow())
            : m_state.fileChat().chatEmptyState();
        return { empty.title, empty.body };
    }
    void openAIProviders() override { m_state.openAIProviders(); }
    std::optional<QString> chosenProviderOf(const OnboardingChatMessage& failed) const override
    {
        return m_state.chatModel().chosenProviderOf(failed);
    }

private:
    OnboardingState& m_state;
    FileChatPlace m_place;
};

class DemoConversation final : public OnboardingConversation
{
public:
    explicit DemoConversation(OnboardingState& state)
        : m_state(state)
        , m_chat(state.demoChat())
    { }
    QList<ObservableObject*> models() const override { return { &m_chat }; }
    QList<OnboardingChatMessage> messages() const override { return m_chat.chatMessages.get(); }
    QList<std::pair<QString, QString>> questions() const override
    {
        QList<std::pair<QString, QString>> shown;
        for (const QString& question : m_chat.demoQuestions.get()) {
            shown.append({ question, QString() });
        }
        return shown;
    }
    bool awaitsQuestions() const override { return false; }
    bool isOpen() const override { return m_chat.isDemoContentLoaded.get() && !m_chat.isLoadingResponse.get(); }
    bool send(const QString& text, bool preloaded) override
    {
        if (text.trimmed().isEmpty() || !isOpen()) {
            return false;
        }
        const qsizetype before = m_chat.chatMessages.get().size();
        // The send starts at once: whether it took the message is known before it first waits.
        detach(m_chat.sendDemoMessage(text, preloaded, m_state.chatModel().configuredChatPreference()),
            QStringLiteral("[Onboarding] Demo answer"));
        return m_chat.chatMessages.get().size() > before;
    }
    std::pair<QString, QString> emptyState() const override
    {
        return { QStringLiteral("Ask about the sample documents."),
            QStringLiteral("Pick a suggested question or type your own.") };
    }
    void openAIProviders() override { m_state.openAIProviders(); }
    std::optional<QString> chosenProviderOf(const OnboardingChatMessage& failed) const override
    {
        return m_state.chatModel().chosenProviderOf(failed);
    }

private:
    OnboardingState& m_state;
    corvane::onboarding::OnboardingDemoChat& m_chat;
};

} // namespace

std::unique_ptr<OnboardingConversation> fileConversation(OnboardingState& state, FileChatPlace place)
{
    return std::make_unique<FileConversation>(state, place);
}

std::unique_ptr<OnboardingConversation> demoConversation(OnboardingState& state)
{
    return std::make_unique<DemoConversation>(state);
}

// ---- OnboardingChatPanel ----

OnboardingChatPanel::OnboardingChatPanel(
    std::unique_ptr<OnboardingConversation> conversation, ChatBubble::Style style, QWidget* parent)
    : QWidget(parent)
    , m_conversation(std::move(conversation))
    , m_style(style)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Beside the ask page's columns the list is what gives way to the model's card above it: it
    // keeps room for one answer, or for its empty state's words, and scrolls, rather than pushing
    // the page's footer below the window.
    m_scroll->setMinimumHeight(style == ChatBubble::Style::panel ? 96 : 280);
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    m_messages = new QVBoxLayout(list);
    m_messages->setContentsMargins(4, 4, 4, 4);
    m_messages->setSpacing(10);
    m_empty = new QWidget;
    auto* emptyLayout = new QVBoxLayout(m_empty);
    emptyLayout->setSpacing(6);
    m_emptyTitle
        = onboardingLabel(QString(), 15, QFont::DemiBold, onboardingColor(CorvaneTheme::Text::primary()), true);
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyBody = onboardingLabel(QString(), 13, QFont::Normal, onboardingColor(CorvaneTheme::Text::secondary()), true);
    m_emptyBody->setAlignment(Qt::AlignCenter);
    emptyLayout->addStretch(1);
    emptyLayout->addWidget(m_emptyTitle);
    emptyLayout->addWidget(m_emptyBody);
    emptyLayout->addStretch(1);
    m_messages->addWidget(m_empty, 1);
    m_messages->addStretch(1);
    m_scroll->setWidget(list);
    m_scroll->viewport()->installEventFilter(this);
    m_scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);
    // The bubbles of a new message are laid out after it is added, a wrapped one again once its
    // width is known, and an answer grows as it streams in: the list reaches its new end only then,
    // and scrolling before would stop short of it (the answer's last line cut at the foot). It
    // follows every new length until the reader scrolls by hand.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int) {
        if (m_followNewest) {
            showNewest();
        }
    });
    connect(m_scroll->verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
        [this](int) { m_followNewest = false; });

    // Questions written from the user's own files can be long: they wrap onto further rows rather
    // than widen the page past its window.
    m_chipRow = new ChipFlowLayout(nullptr, 8);
    column->addLayout(m_chipRow);

    auto* inputRow = new QHBoxLayout;
    inputRow->setSpacing(8);
    m_field = new QLineEdit;
    m_field->setPlaceholderText(QStringLiteral("Ask a question about your files..."));
    m_field->setFont(onboardingFont(14));
    m_field->setMinimumHeight(38);
    inputRow->addWidget(m_field, 1);
    auto* sendButton = new QPushButton;
    sendButton->setCursor(Qt::PointingHandCursor);
    sendButton->setAccessibleName(QStringLiteral("Send"));
    if (style == ChatBubble::Style::panel) {
        sendButton->setText(QStringLiteral("Send"));
    } else {
        sendButton->setIcon(
            symbolIcon(QStringLiteral("paperplane.fill"), onboardingColor(CorvaneTheme::Primary::p500()), 16));
    }
    sendButton->setMinimumHeight(38);
    m_send = sendButton;
    inputRow->addWidget(sendButton);
    column->addLayout(inputRow);

    connect(m_send, &QAbstractButton::clicked, this, [this] { send(); });
    // Return sends in every form: a chat field where Return does nothing reads as a question lost.
    connect(m_field, &QLineEdit::returnPressed, this, [this] { send(); });
    connect(m_field, &QLineEdit::textChanged, this, [this] { refresh(); });
    for (ObservableObject* model : m_conversation->models()) {
        refreshOnChange(*model, this, [this] { refresh(); });
    }
    refresh();
}

OnboardingChatPanel::~OnboardingChatPanel() = default;

void OnboardingChatPanel::send()
{
    const QString text = m_field->text();
    if (text.trimmed().isEmpty()) {
        return;
    }
    if (m_conversation->send(text, false)) {
        m_field->clear();
    }
}

void OnboardingChatPanel::rebuildChips()
{
    // The ask-brain page lists its questions beside the chat instead.
    const QList<std::pair<QString, QString>> questions = m_style == ChatBubble::Style::compact
        ? m_conversation->questions().mid(0, 4)
        : QList<std::pair<QString, QString>>();
    QStringList titles;
    for (const auto& question : questions) {
        titles << question.first;
    }
    const bool placeholders
        = m_style == ChatBubble::Style::compact && questions.isEmpty() && m_conversation->awaitsQuestions();
    if (titles == m_chipTitles && placeholders == !m_placeholders.isEmpty()) {
        return;
    }
    m_chipTitles = titles;
    for (QAbstractButton* chip : std::as_const(m_chips)) {
        chip->deleteLater();
    }
    for (QWidget* placeholder : std::as_const(m_placeholders)) {
        placeholder->deleteLater();
    }
    m_chips.clear();
    m_placeholders.clear();
    while (QLayoutItem* item = m_chipRow->takeAt(0)) {
        delete item;
    }
    for (const auto& [questionTitle, tip] : questions) {
        auto* chip = new QPushButton;
        chip->setCursor(Qt::PointingHandCursor);
        chip->setFont(onboardingFont(12, QFont::Medium));
        // One chip never takes more than its share of a row; a cut question is whole in the tooltip.
        const QString shown = chip->fontMetrics().elidedText(questionTitle, Qt::ElideRight, maxChipTextWidth);
        chip->setText(shown);
        QString toolTip = tip;
        if (shown != questionTitle) {
            toolTip = tip.isEmpty() ? questionTitle : questionTitle + u'\n' + tip;
        }
        chip->setToolTip(toolTip);
        chip->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3; "
                                           "border-radius: 10px; padding: 6px 10px; text-align: left; }"
                                           "QPushButton:disabled { color: %4; }")
                                .arg(onboardingColor(CorvaneTheme::Primary::p500()).name(),
                                    onboardingColor(CorvaneTheme::Primary::subtle()).name(QColor::HexArgb),
                                    onboardingColor(CorvaneTheme::border()).name(QColor::HexArgb),
                                    onboardingColor(CorvaneTheme::Text::tertiary()).name()));
        const QString title = questionTitle;
        connect(chip, &QAbstractButton::clicked, this, [this, title] { m_conversation->send(title, true); });
        m_chipRow->addWidget(chip);
        m_chips << chip;
    }
    if (placeholders) {
        for (int i = 0; i < 4; ++i) {
            auto* placeholder = new RoundedFrame;
            placeholder->setLook(onboardingColor(CorvaneTheme::Gray::g200()), 10);
            placeholder->setFixedSize(120, 30);
            m_chipRow->addWidget(placeholder);
            m_placeholders << placeholder;
        }
    }
}

void OnboardingChatPanel::syncBubbles()
{
    const QList<OnboardingChatMessage> messages = m_conversation->messages();
    while (m_bubbles.size() > messages.size()) {
        m_bubbles.takeLast()->deleteLater();
    }
    for (qsizetype i = 0; i < messages.size(); ++i) {
        if (i >= m_bubbles.size()) {
            auto* bubble = new ChatBubble(m_style);
            bubble->setAvailableWidth(m_scroll->viewport()->width());
            connect(bubble, &ChatBubble::setupRequested, this, [this] { m_conversation->openAIProviders(); });
            connect(bubble, &ChatBubble::retryRequested, this, [this, bubble] { askAgain(bubble); });
            // Before the trailing stretch.
            m_messages->insertWidget(m_messages->count() - 1, bubble);
            m_bubbles << bubble;
        }
        m_bubbles.at(i)->setMessage(messages.at(i), m_conversation->chosenProviderOf(messages.at(i)));
    }
    m_empty->setVisible(messages.isEmpty());
    // A new message brings the list to it again, even after the reader scrolled away.
    if (messages.size() != m_shownCount) {
        m_shownCount = int(messages.size());
        m_followNewest = true;
        QTimer::singleShot(0, this, [this] { showNewest(); });
    }
}

void OnboardingChatPanel::askAgain(ChatBubble* answer)
{
    // The question is the user's message just above the failed answer.
    const QList<OnboardingChatMessage> messages = m_conversation->messages();
    const qsizetype row = m_bubbles.indexOf(answer);
    if (row > 0 && row < messages.size() && messages.at(row - 1).isUser) {
        m_conversation->send(messages.at(row - 1).text, false);
    }
}

void OnboardingChatPanel::showNewest()
{
    QScrollBar* bar = m_scroll->verticalScrollBar();
    int target = bar->maximum();
    // An answer taller than the list keeps its first lines in view rather than run past them.
    // (A bubble not yet laid out stands at the top and says nothing of where it will be.)
    if (!m_bubbles.isEmpty() && m_bubbles.last()->y() > 0) {
        target = std::min(target, m_bubbles.last()->y() - m_messages->spacing());
    }
    bar->setValue(std::max(0, target));
}

bool OnboardingChatPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        for (ChatBubble* bubble : std::as_const(m_bubbles)) {
            bubble->setAvailableWidth(m_scroll->viewport()->width());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OnboardingChatPanel::refresh()
{
    const auto [emptyTitle, emptyBody] = m_conversation->emptyState();
    m_emptyTitle->setText(emptyTitle);
    m_emptyBody->setText(emptyBody);
    rebuildChips();
    syncBubbles();
    const bool open = m_conversation->isOpen();
    m_field->setEnabled(open);
    for (QAbstractButton* chip : std::as_const(m_chips)) {
        chip->setEnabled(open);
    }
    m_send->setEnabled(open && !m_field->text().trimmed().isEmpty());
}

} // namespace corvane::ui::onboarding

#include "moc_BrainDemoParts.cpp"
