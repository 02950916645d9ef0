/*
 * Builds the welcome page: a column of promises and comparison rows next to an animated
 * demonstration of sensitive values turning into tokens. The constructor assembles both halves
 * inside a scrolling frame and creates a timer, which showEvent() starts and hideEvent() stops.
 * Each timeout runs tick(), which turns a step counter into a number of revealed tokens;
 * setRevealed() passes that on to the chips, and each chip animates its own change. With reduced
 * motion the tokens appear at once and the timer is not started. resizeEvent() decides whether the
 * halves stand side by side or stacked.
 */
#include "ui/onboarding/BoardingWelcomPageNF.h"

#include "onboarding/OnboardingState.h"
#include "ui/onboarding/kit/EngineAccent.h"
#include "ui/onboarding/kit/OnboardingKit.h"
#include "ui/onboarding/kit/RoundedFrame.h"
#include "ui/theme/CorvaneTheme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace corvane::ui::onboarding {

using corvane::onboarding::OnboardingState;

namespace {

// The string is read as markup, so callers here build it from styledRun() pieces. Word wrap lets
// several differently styled runs flow as one paragraph.
QLabel* richLabel(const QString& html, int pixelSize, QFont::Weight weight)
{
    auto* label = new QLabel(html);
    label->setTextFormat(Qt::RichText);
    label->setFont(onboardingFont(pixelSize, weight));
    label->setWordWrap(true);
    return label;
}

// One line of the demonstration: the label appears in both cards, the sample in the document card
// and the token in the other. The array below is sized by totalTokens, so the two must change
// together: an extra entry does not compile, while a missing one compiles and leaves null
// pointers.
struct DemonstrationField
{
    const char* label;
    const char* sample;
    const char* token;
};

// Invented sample values, shown as a fixed illustration; the redactor does not run here.
const DemonstrationField demonstrationFields[BoardingWelcomPageNF::totalTokens] = {
    { "Name:", "Marta Kowalczyk", "[PERSON_1]" },
    { "Email:", "marta.k@northwind-labs.com", "[EMAIL_1]" },
    { "SSN:", "219-09-9999", "[SSN_1]" },
    { "Card:", "4242 4242 4242 4242", "[CARD_1]" },
};

// The flag switches fill, border, symbol and spoken name together. For the other services the name
// is phrased as a contrast, "Unlike A, which does B", because a screen reader does not get the
// meaning carried by the cross and the colours.
QWidget* comparisonRow(const QString& brand, const QString& rest, bool isCorvane)
{
    auto* row = new RoundedFrame;
    row->setLook(isCorvane ? onboardingColor(CorvaneTheme::Background::card())
                           : withOpacity(onboardingColor(CorvaneTheme::Background::card()), 0.6),
        16,
        isCorvane ? withOpacity(onboardingColor(CorvaneTheme::Semantic::success()), 0.35)
                  : onboardingColor(CorvaneTheme::border()));
    // Both branches are made QString explicitly: with QStringBuilder enabled, each concatenation
    // has a type of its own and the conditional would not compile.
    row->setAccessibleName(isCorvane ? QString(brand + u' ' + rest)
                                     : QString(QStringLiteral("Unlike ") + brand + QStringLiteral(", which ") + rest));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(14);
    auto* mark = new RoundedFrame;
    // Margins of 12 on each side of 40 leave exactly the 16 px the symbol is given.
    mark->setFixedSize(40, 40);
    mark->setLook(isCorvane ? onboardingColor(CorvaneTheme::Semantic::successBg())
                            : onboardingColor(CorvaneTheme::Semantic::errorBg()),
        12);
    auto* markLayout = new QHBoxLayout(mark);
    markLayout->setContentsMargins(12, 12, 12, 12);
    markLayout->addWidget(
        new SymbolView(isCorvane ? QStringLiteral("checkmark.shield.fill") : QStringLiteral("xmark"), 16,
            isCorvane ? onboardingColor(CorvaneTheme::Semantic::success())
                      : onboardingColor(CorvaneTheme::Semantic::error())));
    layout->addWidget(mark);
    auto* text = richLabel(styledRun(brand, onboardingColor(CorvaneTheme::Text::primary()), 700) + u' '
            + styledRun(rest, onboardingColor(CorvaneTheme::Text::secondary()), 500),
        14, QFont::Medium);
    // The stretch gives the text all the width beside the mark, so it wraps as late as possible.
    layout->addWidget(text, 1);
    return row;
}

QWidget* cardTitle(const QString& text, const QColor& background, const QColor& foreground)
{
    auto* capsule = new RoundedFrame;
    capsule->setLook(background, -1);
    auto* layout = new QHBoxLayout(capsule);
    layout->setContentsMargins(12, 6, 12, 6);
    auto* label = onboardingLabel(text, 11, QFont::Bold, foreground);
    // font() returns a read-only reference, so the spacing is set on a copy that is then handed
    // back.
    QFont font = label->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    label->setFont(font);
    layout->addWidget(label);
    // Keeps the capsule at the size of its text instead of letting the layout stretch it across
    // the card.
    capsule->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return capsule;
}

QLabel* fieldLabel(const QString& text)
{
    auto* label = onboardingLabel(text, 15, QFont::Medium, onboardingColor(CorvaneTheme::Text::secondary()));
    // One fixed width for every label makes the values line up in a column, and at the same offset
    // in both cards.
    label->setFixedWidth(56);
    return label;
}

/// A sensitive value marked in red, cut in the middle when it does not fit on one line.
class RedChip : public QWidget
{
public:
    explicit RedChip(const QString& value)
        : m_value(value)
    {
        // Set on the widget and not just on the painter, so that fontMetrics() in the size hints
        // measures the font that is painted.
        setFont(onboardingFont(14, QFont::DemiBold));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // Asks for 20 px more than the text, while painting elides at the width less 18, so at this
    // size the value is shown whole with 2 px to spare. A text of 100 px asks for 120, may take up
    // to 102 and is drawn in a box 116 wide.
    QSize sizeHint() const override
    {
        return QSize(fontMetrics().horizontalAdvance(m_value) + 20, fontMetrics().height() + 6);
    }
    // Lets a narrow layout shrink the chip well below its hint; painting then cuts the middle of
    // the value.
    QSize minimumSizeHint() const override { return QSize(40, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QString shown = fontMetrics().elidedText(m_value, Qt::ElideMiddle, width() - 18);
        // The box follows the text as shown, with 8 px on either side, and not the widget's width.
        // At a width of 80 the text gets at most 62 px and the box at most 78, which leaves no
        // wide red tail after a shortened value.
        const QRect box(0, 0, std::min(width(), fontMetrics().horizontalAdvance(shown) + 16), height());
        QPainterPath path;
        path.addRoundedRect(box, 6, 6);
        painter.fillPath(path, onboardingColor(CorvaneTheme::Semantic::errorBg()));
        painter.setPen(onboardingColor(CorvaneTheme::Semantic::error()));
        painter.setFont(font());
        painter.drawText(box.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, shown);
    }

private:
    QString m_value;
};

} // namespace

TokenChip::TokenChip(const QString& token, QWidget* parent)
    : QWidget(parent)
    , m_token(token)
{
    QFont font = onboardingFont(14, QFont::Bold);
    // The style hint makes Qt fall back to another fixed-width font where no family of this name
    // exists.
    font.setFamily(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    setFont(font);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(token);
}

// Depends on the token alone and not on whether it is revealed; together with the fixed size
// policy this keeps the layout still during the animation. The 16 px are 8 on each side.
QSize TokenChip::sizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(m_token) + 16, fontMetrics().height() + 6);
}

// m_revealed takes the new state at once, while m_amount, which painting uses, travels towards it.
// Callers can therefore compare isRevealed() in the middle of an animation and get the state it is
// heading for.
void TokenChip::setRevealed(bool revealed, bool animated)
{
    // A running animation would keep writing m_amount against the new target, so it is ended
    // first. The QPointer turns null when an animation deletes itself after finishing, which keeps
    // this branch from touching a dead object.
    if (m_animation) {
        m_animation->stop();
        delete m_animation.data();
    }
    m_revealed = revealed;
    const qreal target = revealed ? 1.0 : 0.0;
    // A chip that is not visible has nobody to animate for, so it jumps straight to the end state.
    if (!animated || !isVisible()) {
        m_amount = target;
        update();
        return;
    }
    auto* animation = new QVariantAnimation(this);
    m_animation = animation;
    // Shorter than the page's 450 ms tick, so a change has run its course before the next tick
    // normally comes.
    animation->setDuration(350);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    // Starts from the current amount and not from 0 or 1: a chip sent back at 0.4 fades from 0.4
    // to 0 without a jump.
    animation->setStartValue(m_amount);
    animation->setEndValue(target);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_amount = value.toReal();
        update();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Cross-fades two layers, the dashed slot at 1 - m_amount and the token at m_amount. Halfway, at
// 0.5, both are drawn at half opacity and the token at a scale of 0.85 + 0.075 = 0.925.
void TokenChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel of inset keeps the 1 px outline, which is centred on its path, inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_amount < 1) {
        painter.setOpacity(1 - m_amount);
        QPen dashed(withOpacity(EngineAccent::emerald(), 0.35), 1);
        dashed.setDashPattern({ 3, 3 });
        painter.setPen(dashed);
        painter.drawRoundedRect(box, 6, 6);
    }
    if (m_amount > 0) {
        painter.setOpacity(m_amount);
        const qreal scale = 0.85 + 0.15 * m_amount;
        // Moving the centre to the origin and back makes the token grow from its middle instead of
        // the top left corner. The transform is not restored, so anything drawn unscaled has to
        // come before it.
        painter.translate(box.center());
        painter.scale(scale, scale);
        painter.translate(-box.center());
        QPainterPath path;
        path.addRoundedRect(box, 6, 6);
        painter.fillPath(path, withOpacity(EngineAccent::emerald(), 0.12));
        painter.setPen(EngineAccent::emerald());
        painter.setFont(font());
        painter.drawText(box, Qt::AlignCenter, m_token);
    }
}

namespace {
// Shared by the content's margins, the bottom bar and the width sum in resizeEvent(); a separate
// value in one of them would misalign the bar or switch the layout at the wrong width.
constexpr int pageSideMargin = 48;
} // namespace

BoardingWelcomPageNF::BoardingWelcomPageNF(OnboardingState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    auto* content = new QWidget;
    auto* body = new QHBoxLayout(content);
    // Kept because resizeEvent() turns this layout between a row and a column.
    m_body = body;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(48);
    m_left = makeLeftColumn();
    body->addWidget(m_left, 0, Qt::AlignVCenter);
    // The demonstration's stretch of 100 against 1 on either side gives it nearly all the width up
    // to its maximum of 480; what is left over then goes to the two stretches and centres it.
    auto* demoArea = new QHBoxLayout;
    demoArea->addStretch(1);
    QWidget* demo = makeDemonstration();
    m_demo = demo;
    demo->setMaximumWidth(480);
    demoArea->addWidget(demo, 100, Qt::AlignVCenter);
    demoArea->addStretch(1);
    body->addLayout(demoArea, 1);
    // In a window shorter than the columns they scroll, so the comparison rows keep their height
    // instead of being squeezed under their texts; the bar with Continue stays in view.
    auto* scaffold = makeFooter(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold);

    // Created stopped: showEvent() starts it, so no tick runs before the page is on screen.
    m_timer = new QTimer(this);
    m_timer->setInterval(tickMs);
    connect(m_timer, &QTimer::timeout, this, &BoardingWelcomPageNF::tick);
}

QWidget* BoardingWelcomPageNF::makeLeftColumn()
{
    auto* left = new QWidget;
    // The width is fixed, so resizeEvent() can count on it when it works out the room left for the
    // demonstration.
    left->setFixedWidth(460);
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);

    // The pill claims redaction only while it is on: a user who chose no redaction is not told
    // otherwise.
    auto* pill = new RoundedFrame;
    pill->setLook(onboardingColor(CorvaneTheme::Semantic::successBg()), -1,
        withOpacity(onboardingColor(CorvaneTheme::Semantic::success()), 0.35));
    pill->setAccessibleName(QStringLiteral("Smart Redaction active"));
    auto* pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(14, 8, 14, 8);
    pillRow->setSpacing(8);
    auto* dot = new RoundedFrame;
    dot->setFixedSize(8, 8);
    dot->setLook(onboardingColor(CorvaneTheme::Semantic::success()), -1);
    pillRow->addWidget(dot);
    auto* pillText = onboardingLabel(
        QStringLiteral("Smart Redaction active"), 13, QFont::Bold, onboardingColor(CorvaneTheme::Semantic::success()));
    QFont pillFont = pillText->font();
    pillFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    pillText->setFont(pillFont);
    pillRow->addWidget(pillText);
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    pill->setVisible(m_state.isRedactionActive());
    m_pill = pill;
    column->addWidget(pill, 0, Qt::AlignLeft);

    auto* titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(10);
    // The sentence is split over two labels because one half is painted with a gradient; the
    // wrapper carries it whole for screen readers. The subhead below does the same.
    auto* headline = new QWidget;
    headline->setAccessibleName(QStringLiteral("Your files. Your secrets."));
    auto* headlineColumn = new QVBoxLayout(headline);
    headlineColumn->setContentsMargins(0, 0, 0, 0);
    headlineColumn->setSpacing(2);
    headlineColumn->addWidget(onboardingLabel(
        QStringLiteral("Your files."), 52, QFont::Bold, onboardingColor(CorvaneTheme::Text::primary()), true));
    headlineColumn->addWidget(new GradientLabel(QStringLiteral("Your secrets."), onboardingFont(52, QFont::Bold)));
    titleBlock->addWidget(headline);
    auto* subhead = new QWidget;
    subhead->setAccessibleName(QStringLiteral("AI gets the context, not the data."));
    auto* subheadRow = new QHBoxLayout(subhead);
    subheadRow->setContentsMargins(0, 0, 0, 0);
    subheadRow->setSpacing(6);
    subheadRow->addWidget(onboardingLabel(
        QStringLiteral("AI gets the context,"), 22, QFont::Bold, onboardingColor(CorvaneTheme::Text::primary())));
    subheadRow->addWidget(new GradientLabel(QStringLiteral("not the data."), onboardingFont(22, QFont::Bold)));
    // Takes up the spare width so that the two halves of the sentence stay together on the left.
    subheadRow->addStretch(1);
    titleBlock->addWidget(subhead);
    column->addLayout(titleBlock);

    const QColor secondary = onboardingColor(CorvaneTheme::Text::secondary());
    // Three runs in one label, not three labels, so the sentence wraps as a single paragraph. The
    // spaces around the emphasised word belong to the outer runs.
    column->addWidget(
        richLabel(styledRun(QStringLiteral("Sensitive information is removed on your computer "), secondary)
                + styledRun(QStringLiteral("before"), EngineAccent::indigo(), 600)
                + styledRun(QStringLiteral(" anything reaches the cloud."), secondary),
            15, QFont::Normal));

    auto* rows = new QVBoxLayout;
    rows->setSpacing(12);
    rows->addWidget(comparisonRow(QStringLiteral("ChatGPT"), QStringLiteral("trains on your prompts"), false));
    rows->addWidget(comparisonRow(QStringLiteral("Claude"), QStringLiteral("logs your conversations"), false));
    rows->addWidget(
        comparisonRow(QStringLiteral("Corvane"), QStringLiteral("redacts before anything leaves your computer"), true));
    column->addLayout(rows);
    return left;
}

QWidget* BoardingWelcomPageNF::makeDemonstration()
{
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);

    auto* document = new RoundedFrame;
    document->setLook(EngineAccent::glassFill(), 22, EngineAccent::glassStroke());
    auto* documentColumn = new QVBoxLayout(document);
    documentColumn->setContentsMargins(20, 20, 20, 20);
    documentColumn->setSpacing(14);
    documentColumn->addWidget(
        cardTitle(QStringLiteral("YOUR DOCUMENT"), onboardingColor(CorvaneTheme::Text::primary()), Qt::white), 0,
        Qt::AlignLeft);
    auto* aiCard = new RoundedFrame;
    aiCard->setLook(
        onboardingColor(CorvaneTheme::Background::card()), 22, withOpacity(EngineAccent::indigo(), 0.5), 1.5);
    auto* aiColumn = new QVBoxLayout(aiCard);
    aiColumn->setContentsMargins(20, 20, 20, 20);
    aiColumn->setSpacing(14);
    aiColumn->addWidget(cardTitle(QStringLiteral("WHAT AI SEES"), EngineAccent::indigo(), Qt::white), 0, Qt::AlignLeft);
    auto* documentFields = new QVBoxLayout;
    documentFields->setSpacing(9);
    auto* aiFields = new QVBoxLayout;
    aiFields->setSpacing(9);
    // One pass fills both cards, so their rows stay in the same order.
    for (const DemonstrationField& field : demonstrationFields) {
        auto* documentRow = new QHBoxLayout;
        documentRow->setSpacing(8);
        documentRow->addWidget(fieldLabel(QString::fromLatin1(field.label)));
        // With an alignment the chip takes its hinted width inside the stretched cell, or less
        // when the cell is narrower.
        documentRow->addWidget(new RedChip(QString::fromUtf8(field.sample)), 1, Qt::AlignLeft);
        documentFields->addLayout(documentRow);
        auto* aiRow = new QHBoxLayout;
        aiRow->setSpacing(8);
        aiRow->addWidget(fieldLabel(QString::fromLatin1(field.label)));
        auto* chip = new TokenChip(QString::fromLatin1(field.token));
        // The order matters: setRevealed() takes the list index as the row, so tokens appear from
        // top to bottom. The list does not own the chips; they become children of the card.
        m_tokens.append(chip);
        aiRow->addWidget(chip);
        aiRow->addStretch(1);
        aiFields->addLayout(aiRow);
    }
    // The rows were built in layouts without a parent; adding them to the cards' layouts here is
    // what gives their widgets a parent.
    documentColumn->addLayout(documentFields);
    aiColumn->addLayout(aiFields);

    auto* arrow = new RoundedFrame;
    arrow->setFixedSize(40, 40);
    arrow->setLook(onboardingColor(CorvaneTheme::Background::card()), 20);
    auto* arrowLayout = new QHBoxLayout(arrow);
    arrowLayout->setContentsMargins(12, 12, 12, 12);
    arrowLayout->addWidget(new SymbolView(QStringLiteral("arrow.down"), 16, EngineAccent::indigo()));

    column->addWidget(document);
    column->addWidget(arrow, 0, Qt::AlignHCenter);
    column->addWidget(aiCard);
    return panel;
}

// Also creates m_continue, which the scaffold then places in its bottom bar, opposite the lock
// line.
QWidget* BoardingWelcomPageNF::makeFooter(QWidget* content)
{
    auto* leading = new QWidget;
    auto* row = new QHBoxLayout(leading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const QColor tertiary = onboardingColor(CorvaneTheme::Text::tertiary());
    row->addWidget(new SymbolView(QStringLiteral("lock.fill"), 12, tertiary));
    row->addWidget(
        onboardingLabel(QStringLiteral("Your sensitive data stays protected."), 13, QFont::Medium, tertiary));
    m_continue = new OnboardingPrimaryCTA(QStringLiteral("Continue"), QStringLiteral("arrow.right"));
    connect(m_continue, &QAbstractButton::clicked, this, [this] { m_state.nextPage(); });
    auto* scaffold = new OnboardingScreenScaffold(
        content, leading, m_continue, nullptr, QMargins(pageSideMargin, 56, pageSideMargin, 36));
    // Replaces the bar's own margins so that its ends line up with the sides of the content above.
    scaffold->bottomBar()->layout()->setContentsMargins(pageSideMargin, 19, pageSideMargin, 18);
    return scaffold;
}

// The step runs from 0 to 8, that is totalTokens + holdTicks, and then back to 0. Steps 1 to 4
// reveal one token each, steps 5 to 8 hold all four, and step 0 clears them, so a round takes nine
// ticks, or 4.05 s. The motion setting is read on every tick, so turning it on while the page is
// shown freezes the picture as it is.
void BoardingWelcomPageNF::tick()
{
    if (m_state.reduceMotion()) {
        return;
    }
    ++m_step;
    if (m_step > totalTokens + holdTicks) {
        m_step = 0;
    }
    setRevealed(std::min(totalTokens, m_step), true);
}

// Chips with an index below the count are shown: a count of 2 reveals chips 0 and 1.
void BoardingWelcomPageNF::setRevealed(int revealed, bool animated)
{
    m_revealed = revealed;
    for (int index = 0; index < m_tokens.size(); ++index) {
        const bool shown = m_revealed > index;
        // Calling an unchanged chip would cut short the animation it may still be running, so only
        // chips whose state differs are touched.
        if (m_tokens[index]->isRevealed() != shown) {
            m_tokens[index]->setRevealed(shown, animated);
        }
    }
}

// Tells whether the timer is active, which it can be even while tick() returns early for reduced
// motion.
bool BoardingWelcomPageNF::isLoopRunning() const
{
    return m_timer->isActive();
}

void BoardingWelcomPageNF::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Beside the promise where there is room for both; in a narrower window (half a laptop's
    // screen) the demonstration goes under it, whole, and the page scrolls.
    const int room = width() - 2 * pageSideMargin;
    // Both margins, the left column, the gap and the demonstration's minimum must fit. At a page
    // width of 1000 the room is 1000 - 96 = 904, and 904 - 460 - 48 leaves 396 for the
    // demonstration; if its minimum is wider than that, the halves are stacked. The 48 px gap then
    // separates them vertically.
    const bool beside = room >= m_left->width() + m_body->spacing() + m_demo->minimumSizeHint().width();
    m_body->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void BoardingWelcomPageNF::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Asked again on each show, so the pill follows the setting as it is now and not as it was
    // when the page was built.
    m_pill->setVisible(m_state.isRedactionActive());
    if (m_state.reduceMotion()) {
        // Without the loop nothing else would reveal the tokens, so all four are shown here,
        // without animation.
        setRevealed(totalTokens, false);
        return;
    }
    // The step counter is not reset, so a page shown again carries on from the step at which it
    // was hidden.
    m_timer->start();
}

void BoardingWelcomPageNF::hideEvent(QHideEvent* event)
{
    // Stops the ticks while nobody can see them; the chips keep their state for the next show.
    m_timer->stop();
    QWidget::hideEvent(event);
}

} // namespace corvane::ui::onboarding

#include "moc_BoardingWelcomPageNF.cpp"
