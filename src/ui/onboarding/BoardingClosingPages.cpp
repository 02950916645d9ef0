/*
 * Builds four onboarding pages as Qt widgets, from an introduction with three cards to a
 * completion page with an animated emblem. The pages work on one OnboardingState held by
 * reference: they take words and choices from it and send clicks back, so it has to outlive them.
 * Moving on can remove the page whose handler is still running, so a handler with work left after
 * such a call uses a local reference, or a guarded pointer to itself. Constructors lay a page out
 * once; what can change later is read again when the page is shown or the state reports a change.
 */
#include "ui/onboarding/BoardingClosingPages.h"

#include "foundation/UsageLog.h"
#include "onboarding/OnboardingState.h"
#include "prefs/GeneralPreferences.h"
#include "ui/onboarding/BoardingChoicePages.h"
#include "ui/onboarding/kit/BoardingButtons.h"
#include "ui/onboarding/kit/EngineAccent.h"
#include "ui/onboarding/kit/OnboardingKit.h"
#include "ui/onboarding/kit/RoundedFrame.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvane::ui::onboarding {

using corvane::onboarding::BoardingPageNFEnum;
using corvane::onboarding::OnboardingState;

namespace {

// The fixed words and look of one introduction card. The members are plain pointers, so the table
// below is constant data, and valueCard() makes the strings and the colour only when a card is
// built.
struct ValueCardText
{
    const char16_t* icon;
    // A function rather than a QColor: it is called while the card is being built, so the table
    // holds no colour object of its own.
    QColor (*tint)();
    const char16_t* title;
    const char16_t* subtitle;
    const char16_t* detail;
};

// The page walks this table in order, so the order here is the order of the cards from left to
// right. Another entry becomes another card with an equal share of the row's width.
const ValueCardText valueCards[] = {
    { u"doc.on.doc", &EngineAccent::purple, u"Add your files", u"PDF, Word, notes",
        u"Drop in the documents you already have." },
    { u"cpu", &EngineAccent::emerald, u"Indexed on this computer", u"Stays local",
        u"Processing happens on your device, not the cloud." },
    { u"message", &EngineAccent::indigo, u"Ask anything", u"Answers from docs",
        u"Get responses grounded in your own files." },
};

// Builds one card from a table entry. The card comes back without a parent; the page's layout
// gives it one, and everything inside belongs to the card through its own layouts.
QWidget* valueCard(const ValueCardText& text)
{
    auto* card = new RoundedFrame;
    card->setLook(onboardingColor(CorvaneTheme::Background::card()), 22, onboardingColor(CorvaneTheme::border()));
    card->setFixedHeight(280);
    // The width hint is ignored so that the equal stretch factors in the page's row alone decide
    // the widths. With the usual policy a card with longer words would ask for more room than its
    // neighbours.
    card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    const QString title = QString::fromUtf16(text.title);
    const QString subtitle = QString::fromUtf16(text.subtitle);
    const QString detail = QString::fromUtf16(text.detail);
    // The whole card is named as one thing for a screen reader, for example "Ask anything, Answers
    // from docs, Get responses grounded in your own files."
    card->setAccessibleName(title + QStringLiteral(", ") + subtitle + QStringLiteral(", ") + detail);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(16);
    // This stretch and the one after the texts share the spare height, which keeps tile and words
    // in the middle of the fixed 280 pixels.
    column->addStretch(1);
    const QColor tint = text.tint();
    auto* tile = new RoundedFrame;
    tile->setFixedSize(64, 64);
    tile->setLook(withOpacity(tint, 0.12), 16);
    auto* tileLayout = new QHBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    tileLayout->addWidget(new SymbolView(QString::fromUtf16(text.icon), 26, tint), 0, Qt::AlignCenter);
    column->addWidget(tile, 0, Qt::AlignHCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    for (QLabel* label :
        { onboardingLabel(title, 18, QFont::Bold, onboardingColor(CorvaneTheme::Text::primary()), true),
            onboardingLabel(subtitle, 14, QFont::Medium, onboardingColor(CorvaneTheme::Text::secondary()), true),
            onboardingLabel(detail, 13, QFont::Normal, onboardingColor(CorvaneTheme::Text::tertiary()), true) }) {
        label->setAlignment(Qt::AlignHCenter);
        texts->addWidget(label);
    }
    column->addLayout(texts);
    column->addStretch(1);
    return card;
}

/// The classic pages' picture: drawn, not a file. The command page's shows a writing field with
/// the keys that open the palette over it, one key cap each, as the program binds them.
class ClassicIllustration : public QWidget
{
public:
    // The keys are moved into the member, so the body reads m_keys and leaves the emptied
    // parameter alone. Joined with a plus sign they also name the picture: "Ctrl" and "Space" give
    // "Ctrl+Space".
    explicit ClassicIllustration(QStringList keys, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_keys(std::move(keys))
    {
        setObjectName(QStringLiteral("paletteKeysPicture"));
        setAccessibleName(m_keys.join(u'+'));
        setMinimumSize(320, 320);
        setMaximumSize(500, 500);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override { return QSize(500, 500); }
    const QStringList& keys() const { return m_keys; }

protected:
    // Paints from back to front: gradient square, writing field, two grey bars, then the key caps.
    // Nearly all measures are fractions of the square's side, so the picture keeps its proportions
    // between 320 and 500 pixels.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The largest centred square is used, whatever shape the layout gives the widget. At 500
        // by 400 the side is 400 and the square starts 50 pixels from the left.
        const qreal side = std::min(width(), height());
        const QRectF area((width() - side) / 2, (height() - side) / 2, side, side);
        QPainterPath back;
        back.addRoundedRect(area, 24, 24);
        QLinearGradient gradient = EngineAccent::gradient(area);
        painter.fillPath(back, gradient);
        // With a side of 500 the field runs from 60 to 440 across and from 260 to 390 down. The
        // caps take 90 to 190 down, so the two do not touch.
        const QRectF field = area.adjusted(side * 0.12, side * 0.52, -side * 0.12, -side * 0.22);
        QPainterPath fieldPath;
        fieldPath.addRoundedRect(field, 14, 14);
        painter.fillPath(fieldPath, QColor(255, 255, 255, 235));
        painter.setPen(Qt::NoPen);
        // The second bar is shorter, like the last line of a text. In a field 380 wide, 344 remain
        // between the margins, and the bars are about 310 and 189 long.
        for (int line = 0; line < 2; ++line) {
            QPainterPath bar;
            bar.addRoundedRect(QRectF(field.left() + 18, field.top() + 18 + line * 22,
                                   (field.width() - 36) * (line == 0 ? 0.9 : 0.55), 10),
                5, 5);
            painter.fillPath(bar, onboardingColor(CorvaneTheme::Gray::g200()));
        }
        // Without keys there is nothing to lay out, and the gap sum below, which counts one gap
        // less than there are keys, would turn negative.
        if (m_keys.isEmpty()) {
            return;
        }
        // The caps share the picture's width: each as wide as its name needs, the row centred,
        // the names made smaller until the row fits.
        const qreal key = side * 0.2;
        const qreal gap = key * 0.15;
        const qreal room = side * 0.84;
        // The first size tried, tied to the cap's height: 30 pixels for a cap of 100. The loop
        // below only ever lowers it.
        int pixels = int(key * 0.3);
        QList<qreal> widths;
        qreal total = 0;
        // Each pass measures the whole row afresh at the current font size, so widths and total
        // always belong to the size in pixels when the loop ends.
        for (;;) {
            const QFontMetricsF metrics(onboardingFont(pixels, QFont::Bold));
            widths.clear();
            total = gap * (m_keys.size() - 1);
            for (const QString& name : m_keys) {
                // A cap is at least as wide as it is high, and a long name gets a quarter of the
                // height as margin on either side. For a height of 100, a name 40 wide gives a cap
                // of 100 and a name 80 wide gives 130.
                widths << std::max(key, metrics.horizontalAdvance(name) + key * 0.5);
                total += widths.last();
            }
            // The floor of 9 pixels makes sure the loop ends: caps never get narrower than key, so
            // a smaller font alone cannot shrink the row without limit.
            if (total <= room || pixels <= 9) {
                break;
            }
            --pixels;
        }
        painter.setFont(onboardingFont(pixels, QFont::Bold));
        // Half the row lies on either side of the centre. Three caps of 100 with two gaps of 15
        // make 330, so in a square of 500 the row runs from 85 to 415.
        qreal x = area.center().x() - total / 2;
        for (qsizetype i = 0; i < m_keys.size(); ++i) {
            const QRectF cap(x, area.top() + side * 0.18, widths[i], key);
            QPainterPath capPath;
            capPath.addRoundedRect(cap, 12, 12);
            painter.fillPath(capPath, Qt::white);
            painter.setPen(EngineAccent::indigo());
            painter.drawText(cap, Qt::AlignCenter, m_keys[i]);
            x += widths[i] + gap;
        }
    }

private:
    QStringList m_keys;
};

/// The browser page's picture: a browser window whose address the assistant reads.
class BrowserIllustration : public QWidget
{
public:
    explicit BrowserIllustration(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        // The painting below uses pixel distances chosen for this size, unlike the scaled picture
        // above, so the size and those distances have to change together.
        setFixedSize(540, 390);
    }

protected:
    // Draws the window first and the assistant's bubble last, because the bubble lies over the
    // window's lower right corner. The painter's pen and brush carry over from step to step, so
    // each step sets the ones it depends on.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The bottom margin is larger than the others to leave room for the shadow. The window
        // ends at 374 and its shadow, moved 8 down, at 382, inside the widget's 390.
        const QRectF window = QRectF(rect()).adjusted(6, 6, -6, -16);
        QPainterPath frame;
        frame.addRoundedRect(window, 12, 12);
        painter.fillPath(frame.translated(0, 8), withOpacity(onboardingColor(CorvaneTheme::Shadow::card()), 0.3));
        painter.fillPath(frame, Qt::white);
        painter.strokePath(frame, QPen(onboardingColor(CorvaneTheme::border()), 1));
        const QRectF address(window.left() + 70, window.top() + 14, window.width() - 90, 26);
        QPainterPath addressPath;
        addressPath.addRoundedRect(address, 13, 13);
        painter.fillPath(addressPath, onboardingColor(CorvaneTheme::Background::subtle()));
        painter.setPen(onboardingColor(CorvaneTheme::Text::secondary()));
        painter.setFont(onboardingFont(12));
        painter.drawText(address.adjusted(14, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
            QStringLiteral("https://example.com/article"));
        // The dots sit at x 24, 40 and 56 and the address band starts at 76, so they stay clear of
        // it. Both are centred at y 33.
        for (int dot = 0; dot < 3; ++dot) {
            painter.setBrush(onboardingColor(CorvaneTheme::Gray::g300()));
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(QPointF(window.left() + 18 + dot * 16, window.top() + 27), 5, 5);
        }
        // Each third bar is short, so the six read as two paragraphs of three lines. The last one
        // ends at y 238, above the bubble, which starts at 278.
        for (int line = 0; line < 6; ++line) {
            QPainterPath bar;
            bar.addRoundedRect(QRectF(window.left() + 30, window.top() + 70 + line * 30,
                                   (window.width() - 60) * (line % 3 == 2 ? 0.6 : 0.92), 12),
                6, 6);
            painter.fillPath(bar, onboardingColor(CorvaneTheme::Gray::g100()));
        }
        const QRectF bubble(window.right() - 230, window.bottom() - 96, 210, 74);
        QPainterPath bubblePath;
        bubblePath.addRoundedRect(bubble, 14, 14);
        painter.fillPath(bubblePath, EngineAccent::gradient(bubble));
        // The pixmap is made for the widget's device pixel ratio, which keeps the symbol sharp on
        // a scaled screen.
        painter.drawPixmap(QPointF(bubble.left() + 14, bubble.top() + 14),
            symbolPixmap(QStringLiteral("sparkles"), Qt::white, 18, devicePixelRatioF()));
        painter.setPen(Qt::white);
        painter.setFont(onboardingFont(13, QFont::DemiBold));
        // The text starts 42 in from the bubble's left edge: 14 of margin, 18 for the symbol and
        // 10 between them. Moving or resizing the symbol means changing this inset too.
        painter.drawText(bubble.adjusted(42, 12, -12, -12), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
            QStringLiteral("Reply drafted with this page in mind"));
    }
};

// The step caption above a page title. The classic and the browser page share its weight and
// colour and differ only in size, 12 and 13.
QLabel* captionLabel(const QString& text, int size)
{
    return onboardingLabel(text, size, QFont::DemiBold, onboardingColor(CorvaneTheme::Text::secondary()));
}

} // namespace

// ---- meet the brain ----

BoardingMeetDuzevAriziNF::BoardingMeetDuzevAriziNF(OnboardingState& state, QWidget* parent)
    : QWidget(parent)
{
    // Everything above the buttons is gathered in this one widget, which goes to the scaffold at
    // the end, apart from the buttons.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new OnboardingHeroHeader(state.navigation().stepLabel(BoardingPageNFEnum::meetDuzevAriziPage),
        QStringLiteral("Meet your Duzev Arizi"),
        QStringLiteral("A Duzev Arizi is a private AI trained on your files. Add documents, then ask questions and get "
                       "answers grounded in your own content, never the open web.")));
    column->addSpacing(24);
    // Each of the page's three gaps is a fixed 24 plus a stretch of equal weight, so spare height
    // is split evenly. With 60 pixels to spare each gap becomes 44; with none it stays 24.
    column->addStretch(1);
    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    for (const ValueCardText& text : valueCards) {
        QWidget* card = valueCard(text);
        row->addWidget(card, 1, Qt::AlignTop);
        m_cards.append(card);
    }
    column->addLayout(row);
    column->addSpacing(24);
    column->addStretch(1);
    m_banner = new ChoiceBanner;
    // The banner claims redaction only while it runs.
    if (state.isRedactionActive()) {
        // Both sentences are escaped because setContent takes HTML. The two branches differ in
        // icon, words and tint but use the same faint fill and stronger outline, so the band keeps
        // its shape either way.
        m_banner->setContent(QStringLiteral("checkmark.shield.fill"),
            QStringLiteral("Sensitive data is redacted before anything reaches the cloud.").toHtmlEscaped(),
            onboardingColor(CorvaneTheme::Semantic::success()), 0.08, 0.3);
    } else {
        m_banner->setContent(QStringLiteral("exclamationmark.triangle.fill"),
            QStringLiteral("Redaction is off. Turn it on in Privacy settings to mask sensitive data before anything "
                           "reaches the cloud.")
                .toHtmlEscaped(),
            onboardingColor(CorvaneTheme::Semantic::warning()), 0.08, 0.3);
    }
    column->addWidget(m_banner);
    column->addSpacing(24);
    column->addStretch(1);

    m_back = new OnboardingSecondaryCTA(QStringLiteral("Back"), QStringLiteral("arrow.left"));
    // The handlers hold the state by reference. Passing this as the context ends the connection
    // together with the page.
    connect(m_back, &QAbstractButton::clicked, this, [&state] { state.navigation().previousPage(); });
    m_starterBrains = new OnboardingSecondaryCTA(QStringLiteral("Create Starter Brains"), QStringLiteral("plus"));
    // The tooltip lists the names that brainNameArray holds while the page is being built, so the
    // user can see them before clicking.
    m_starterBrains->setToolTip(state.brain().brainNameArray.get().join(QStringLiteral(", ")));
    connect(m_starterBrains, &QAbstractButton::clicked, this, [this, &state] {
        // One click makes them: a second one while the page goes would make them twice.
        m_starterBrains->setEnabled(false);
        state.createBrains();
    });
    // The scaffold is given a single leading widget, so Back and the starter button are put
    // together in one.
    auto* leading = new QWidget;
    auto* leadingRow = new QHBoxLayout(leading);
    leadingRow->setContentsMargins(0, 0, 0, 0);
    leadingRow->setSpacing(12);
    leadingRow->addWidget(m_back);
    leadingRow->addWidget(m_starterBrains);
    m_continue = new OnboardingPrimaryCTA(QStringLiteral("Continue"), QStringLiteral("arrow.right"));
    connect(m_continue, &QAbstractButton::clicked, this, [&state] { state.nextPage(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new OnboardingScreenScaffold(content, leading, m_continue));
}

// ---- the classic text and picture page ----

BoardingBottomView::BoardingBottomView(OnboardingState& state, const QString& pageTitle, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    setFixedWidth(400);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_later = new BoardingPreviousButtonView(QStringLiteral("I’ll do it later"));
    // Goes on without access: nothing is asked of the desktop on this path.
    connect(m_later, &QAbstractButton::clicked, this, [this] { m_state.nextPage(); });
    row->addWidget(m_later);
    row->addStretch(1);
    // The label is left empty here because refresh(), called at the end of the constructor, sets
    // it. That call needs m_primary to exist, so it has to stay after this line.
    m_primary = new BoardingPrimaryButton(m_state, QString(), pageTitle, QString(), [this] {
        // Both locals are taken before the call because the bar may be destroyed during it.
        // Afterwards the state is reached through this reference, and the bar only through the
        // guarded pointer, which turns null when the bar is deleted.
        OnboardingState& onboarding = m_state;
        const QPointer<BoardingBottomView> self(this);
        const bool handled = onboarding.openSystemSettings();
        // When the program is trusted the state moved on and this page may be gone.
        if (self && !handled && !onboarding.permissions().isAppTrusted()) {
            // Reached only if the bar still exists, the call returned false and the program is
            // still not trusted. The page answers by showing its written instructions.
            Q_EMIT self->instructionsNeeded();
        }
    });
    row->addWidget(m_primary);
    refresh();
}

// Sets the primary button's words by whether the program is trusted now. It runs once from the
// constructor and again through the callback that the page registers for changes of the state.
void BoardingBottomView::refresh()
{
    // A pure question: laying the bar out never asks the desktop to prompt.
    m_primary->setText(
        m_state.permissions().isAppTrusted() ? QStringLiteral("Next") : QStringLiteral("Turn On Access"));
    // The spoken name follows the visible one, so a screen reader does not keep an outdated label.
    // The layout is then told to measure again, since the two labels differ in length.
    m_primary->setAccessibleName(m_primary->text());
    m_primary->updateGeometry();
}

// Builds a page from a title and a description handed in, so one class can serve several steps.
// The bar reports through a signal that the instructions are needed, and the page, which owns
// them, shows them.
BoardingTextAndImageViewNF::BoardingTextAndImageViewNF(
    OnboardingState& state, const QString& title, const QString& description, QWidget* parent)
    : QWidget(parent)
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    // The words and the picture scroll on a short screen; the bar under the words stays in view.
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(70, 70, 70, 20);
    auto* textColumn = new QWidget;
    auto* column = new QVBoxLayout(textColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    auto* header = new QVBoxLayout;
    header->setSpacing(5);
    // The caption comes from the state's current page, not from a fixed one, so the state must
    // already be on this step when the page is built.
    m_caption = captionLabel(state.navigation().stepLabel(state.navigation().currentPage.get()), 12);
    header->addWidget(m_caption);
    auto* titleLabel
        = onboardingLabel(title, 48, QFont::DemiBold, onboardingColor(CorvaneTheme::Primary::p500()), true);
    titleLabel->setFixedWidth(450);
    header->addWidget(titleLabel);
    column->addLayout(header);
    auto* text
        = onboardingLabel(description, 18, QFont::Normal, onboardingColor(CorvaneTheme::Text::secondary()), true);
    text->setFixedWidth(500);
    column->addWidget(text);
    m_instructions = onboardingLabel(
        QStringLiteral(
            "This desktop asks nothing itself: open its settings, turn on \u201cAssistive technologies\u201d "
            "(or the screen reader) under Accessibility, then sign out and back in."),
        15, QFont::Normal, onboardingColor(CorvaneTheme::Text::primary()), true);
    m_instructions->setFixedWidth(500);
    // Hidden explicitly, so showing the page does not reveal it. It appears when the bar emits
    // instructionsNeeded, and this code does not hide it again.
    m_instructions->hide();
    column->addWidget(m_instructions);
    column->addStretch(1);
    row->addWidget(textColumn);
    row->addStretch(1);
    // The keys are asked for once, while the page is built, and the picture keeps its own list.
    row->addWidget(new ClassicIllustration(state.permissions().paletteKeys()), 0, Qt::AlignTop);
    auto* scroll = onboardingScroll(body);
    page->addWidget(scroll, 1);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(70, 0, 70, 70);
    m_bottom = new BoardingBottomView(state, title);
    connect(m_bottom, &BoardingBottomView::instructionsNeeded, m_instructions, &QWidget::show);
    bar->addWidget(m_bottom);
    bar->addStretch(1);
    page->addLayout(bar);
    // The callback holds the bar as a plain pointer. That holds as long as the page lives, because
    // the bar became the page's child when its row was added to the page's layout.
    refreshOnChange(this, state, [bottom = m_bottom] { bottom->refresh(); });
}

// ---- browser permission ----

OnboardingToggle::OnboardingToggle(QWidget* parent)
    : QAbstractButton(parent)
{
    // Being checkable is what makes QAbstractButton flip the state on a click; the class only has
    // to paint it.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // A virtual call in a constructor does not reach a subclass, so a size hint overridden further
    // down would have no effect here.
    setFixedSize(sizeHint());
}

// Paints track and knob from the widget's size alone. A disabled switch is drawn at 45 percent
// opacity, on or off, so it still shows its position.
void OnboardingToggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : 0.45);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.fillPath(track, isChecked() ? QColor(0x34, 0xC7, 0x59) : onboardingColor(CorvaneTheme::Gray::g300()));
    // The knob keeps 2 pixels of track around it. On a switch of 50 by 30 it is 26 across and
    // starts at x 2 when off and at x 22 when on.
    const qreal knob = height() - 4;
    const qreal x = isChecked() ? width() - knob - 2 : 2;
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(x, 2, knob, knob));
}

// Lays out the explanation and the switch, then two ways forward, Skip and Next. Each stores a
// value for the setting before it moves on; the switch's position comes from showEvent().
BoardingBrowserPermissionNF::BoardingBrowserPermissionNF(OnboardingState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    // The explanation scrolls on a short screen; the actions under it stay in view.
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(80, 60, 80, 0);
    row->setSpacing(60);
    auto* textColumn = new QWidget;
    textColumn->setFixedWidth(420);
    auto* column = new QVBoxLayout(textColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(24);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(8);
    m_caption = captionLabel(state.navigation().stepLabel(BoardingPageNFEnum::browserPermissionPage), 13);
    heading->addWidget(m_caption);
    heading->addWidget(onboardingLabel(
        QStringLiteral("Smart Context"), 42, QFont::DemiBold, onboardingColor(CorvaneTheme::Primary::p500())));
    column->addLayout(heading);
    column->addWidget(onboardingLabel(QStringLiteral("Corvane can read the URL of your active browser tab to provide "
                                                     "smarter, context-aware AI assistance."),
        17, QFont::Normal, onboardingColor(CorvaneTheme::Text::secondary()), true));
    auto* bullets = new QVBoxLayout;
    bullets->setSpacing(14);
    for (const QString& bullet : { QStringLiteral("Get AI suggestions relevant to the webpage you're viewing"),
             QStringLiteral("Useful for crafting email replies"),
             QStringLiteral("Works with Firefox, Chrome, Brave, Edge, and more") }) {
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        line->addWidget(
            new SymbolView(QStringLiteral("checkmark.circle.fill"), 18, onboardingColor(CorvaneTheme::Primary::p500())),
            0, Qt::AlignTop);
        line->addWidget(
            onboardingLabel(bullet, 15, QFont::Normal, onboardingColor(CorvaneTheme::Text::secondary()), true), 1);
        bullets->addLayout(line);
    }
    column->addLayout(bullets);
    auto* switchRow = new QHBoxLayout;
    switchRow->setSpacing(14);
    m_toggle = new OnboardingToggle;
    // The words stand in a separate label beside the switch, so the switch needs a spoken name of
    // its own.
    m_toggle->setAccessibleName(QStringLiteral("Enable Browser URL Reading"));
    switchRow->addWidget(m_toggle);
    switchRow->addWidget(onboardingLabel(QStringLiteral("Enable Browser URL Reading"), 15, QFont::DemiBold,
        onboardingColor(CorvaneTheme::Primary::p500())));
    switchRow->addStretch(1);
    column->addLayout(switchRow);
    m_unavailable = onboardingLabel(
        browserAddressesUnavailableNote(), 13, QFont::Medium, onboardingColor(CorvaneTheme::Semantic::warning()), true);
    column->addWidget(m_unavailable);
    // The settings link: the desktop has no automation permission (one application scripting
    // another) to open, so the row tells the user instead of leading nowhere.
    auto* link = new QPushButton;
    link->setFlat(true);
    link->setEnabled(false);
    link->setAccessibleName(QStringLiteral("Automation settings"));
    // A QPushButton reckons its size from its own text and icon, not from a layout placed inside
    // it. Its minimum height is therefore taken from this row below, or the symbol and words could
    // be cut off.
    auto* linkRow = new QHBoxLayout(link);
    linkRow->setContentsMargins(0, 0, 0, 0);
    linkRow->setSpacing(8);
    const QColor linkColor = onboardingColor(CorvaneTheme::Text::secondary());
    linkRow->addWidget(new SymbolView(QStringLiteral("gear"), 14, linkColor));
    linkRow->addWidget(
        onboardingLabel(QStringLiteral("No automation settings to open on this system"), 13, QFont::Medium, linkColor));
    linkRow->addStretch(1);
    link->setMinimumHeight(linkRow->sizeHint().height());
    link->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    m_settingsLink = link;
    column->addWidget(link);
    // One answer decides both the switch and the note, so the switch is usable exactly when the
    // note is hidden.
    const bool available = m_state.permissions().canReadBrowserAddresses();
    m_toggle->setEnabled(available);
    // Done after the note has joined the column: showing a label that has no parent would open it
    // as a window of its own.
    m_unavailable->setVisible(!available);
    row->addStretch(1);
    row->addWidget(textColumn, 0, Qt::AlignVCenter);
    row->addWidget(new BrowserIllustration, 0, Qt::AlignVCenter);
    row->addStretch(1);
    auto* scroll = onboardingScroll(body);
    page->addWidget(scroll, 1);

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(180, 12, 180, 40);
    actions->setSpacing(12);
    auto* skip = new BoardingPreviousButtonView(QStringLiteral("Skip"));
    m_skip = skip;
    connect(m_skip, &QAbstractButton::clicked, this, [this] {
        // The reference is copied first because nextPage() may remove this page; the lines after
        // that call use only the local one.
        OnboardingState& onboarding = m_state;
        // Skipping stores an explicit no, even if the switch was turned on before the click.
        onboarding.permissions().saveBrowserURLReadingEnabled(false);
        onboarding.nextPage();
        trackLog(QStringLiteral("User.Onboarding.Skipped.BrowserPermission"),
            { { QStringLiteral("info"), rawValue(onboarding.navigation().currentPage.get()) } });
    });
    actions->addWidget(m_skip);
    actions->addStretch(1);
    m_continue = new BoardingPrimaryButton(
        m_state, QStringLiteral("Next"), QStringLiteral("Browser Permission"), QStringLiteral("arrow.forward"), [this] {
            OnboardingState& onboarding = m_state;
            // The switch is read and the choice stored before nextPage(), while the page and its
            // switch surely still exist.
            onboarding.permissions().saveBrowserURLReadingEnabled(m_toggle->isChecked());
            onboarding.nextPage();
        });
    actions->addWidget(m_continue);
    page->addLayout(actions);
}

// The switch is set on each showing, not in the constructor, so a page shown again takes up the
// value stored by then. It is on only if this desktop can read addresses and the stored choice is
// yes.
void BoardingBrowserPermissionNF::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A switch for something this desktop cannot do does not claim to be on; the stored choice stays
    // for a desktop that can.
    m_toggle->setChecked(
        m_state.permissions().canReadBrowserAddresses() && m_state.permissions().browserURLReadingEnabled());
}

// ---- completion ----

QColor CelebrationWidget::particleColor(int index)
{
    static const QColor colors[] = { QColor(0xAF, 0x52, 0xDE), QColor(0xFF, 0x2D, 0x55), QColor(0x00, 0x7A, 0xFF),
        QColor(0x58, 0x56, 0xD6), QColor(0x00, 0xC7, 0xBE), QColor(0x32, 0xAD, 0xE6) };
    // The double remainder keeps the index in range for negative numbers too, since C++ gives -1 %
    // 6 as -1. Index 7 gives colour 1, and index -1 gives colour 5.
    return colors[((index % 6) + 6) % 6];
}

// Gives a unit vector, turning clockwise by 30 degrees per dot, so twelve dots close the circle.
// The caller scales it by the distance travelled.
QPointF CelebrationWidget::particleDirection(int index)
{
    // Rounding to nine decimals removes the tiny remainders of floating-point trigonometry: the
    // cosine of 90 degrees comes out near 6e-17 rather than 0.
    const double angle = index * 30.0 * std::numbers::pi / 180.0;
    // Screen y grows downwards: dot 0 goes up, dot 3 right.
    return QPointF(std::round(std::sin(angle) * 1e9) / 1e9, std::round(-std::cos(angle) * 1e9) / 1e9);
}

// Gives the emblem's scale at a moment, without stored state, so a frame can be painted for
// whatever time is set. Zero and negative times give the starting half size.
qreal CelebrationWidget::emblemScale(qreal seconds)
{
    if (seconds <= 0) {
        return 0.5;
    }
    // A spring of 0.6 s response and 0.6 damping, from half size to full.
    const double omega = 2 * std::numbers::pi / 0.6;
    const double zeta = 0.6;
    // The frequency at which a damped spring really swings. A damping of 0.6 makes the root 0.8,
    // so it is about 8.4 radians a second instead of 10.5. From a damping of 1 upwards this
    // formula no longer works, as the division below needs a value above zero.
    const double damped = omega * std::sqrt(1 - zeta * zeta);
    const double envelope = std::exp(-zeta * omega * seconds);
    // At time 0 the bracket and the envelope are both 1, which gives 0.5 and joins the early
    // return without a jump. Around 0.375 s the scale overshoots to about 1.05, and by 1.6 s it is
    // practically 1.
    return 1 - 0.5 * envelope * (std::cos(damped * seconds) + zeta * omega / damped * std::sin(damped * seconds));
}

CelebrationWidget::CelebrationWidget(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(200, 200);
    m_clock = new QVariantAnimation(this);
    // The value runs from 0 to 1.6 in 1600 ms with the default linear curve, so it is simply the
    // seconds elapsed. If the end value or the duration changes alone, the spring and the dots run
    // at another speed.
    m_clock->setStartValue(0.0);
    m_clock->setEndValue(1.6);
    m_clock->setDuration(1600);
    connect(m_clock, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_seconds = value.toReal();
        update();
    });
}

// Plays the animation, or goes straight to its last frame when motion is to be reduced.
void CelebrationWidget::start(bool reduceMotion)
{
    if (reduceMotion) {
        // This is the clock's end value, so the still picture equals the animation's last frame:
        // the emblem at full size and the dots up to index 12 faded out.
        m_seconds = 1.6;
        update();
        return;
    }
    m_clock->start();
}

// Draws the dots first and the emblem over them. Dots that have not set off yet wait at the
// centre, hidden by the emblem, whose disc has a radius of at least 35 even at half size.
void CelebrationWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = rect().center();
    painter.setPen(Qt::NoPen);
    // Before the clock has moved there are no dots to draw, only the emblem at half size.
    if (m_seconds > 0) {
        for (int index = 0; index < particleCount; ++index) {
            // Each dot starts 0.05 s after the one before and travels for one second; the clamp
            // holds it at its start and at its end. At 0.65 s dot 3 has a progress of 0.5.
            const qreal progress = std::clamp((m_seconds - 0.05 * index) / 1.0, 0.0, 1.0);
            // Fast at first, then slowing: a progress of 0.5 is eased to 0.75, which puts the dot
            // 75 pixels out at an opacity of 0.25. It reaches full distance just as it vanishes.
            const qreal eased = 1 - (1 - progress) * (1 - progress);
            painter.setOpacity(1 - eased);
            painter.setBrush(particleColor(index));
            painter.drawEllipse(centre + particleDirection(index) * 100 * eased, 5, 5);
        }
        painter.setOpacity(1);
    }
    // The origin moves to the centre before scaling, so the emblem grows around its middle. This
    // comes after the dots, whose paths must not be scaled with it.
    painter.translate(centre);
    const qreal scale = emblemScale(m_seconds);
    painter.scale(scale, scale);
    painter.setBrush(onboardingColor(CorvaneTheme::Primary::subtle()));
    painter.drawEllipse(QPointF(0, 0), 70, 70);
    painter.setBrush(onboardingColor(CorvaneTheme::Primary::p200()));
    painter.drawEllipse(QPointF(0, 0), 55, 55);
    painter.drawPixmap(QRectF(-40, -40, 80, 80).toRect(),
        symbolPixmap(QStringLiteral("brain.head.profile"), onboardingColor(CorvaneTheme::Primary::p500()), 80,
            devicePixelRatioF()));
}

// Builds every part once, including the error text and the two repair buttons; refreshSetup()
// later chooses the words and what is visible. Headline, sentence and Proceed start transparent
// and are faded in by showEvent().
BoardingCompletionNF::BoardingCompletionNF(OnboardingState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    auto* content = new QVBoxLayout;
    content->setSpacing(32);
    m_celebration = new CelebrationWidget;
    content->addWidget(m_celebration, 0, Qt::AlignHCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(16);
    auto* headline = onboardingLabel(
        QStringLiteral("Corvane ready to serve"), 36, QFont::DemiBold, onboardingColor(CorvaneTheme::Text::primary()));
    headline->setAlignment(Qt::AlignHCenter);
    texts->addWidget(headline);
    m_headline = headline;
    auto* sentence
        = onboardingLabel(QStringLiteral("Your AI-powered knowledge assistant is set up and ready to help you."), 18,
            QFont::Light, onboardingColor(CorvaneTheme::Text::secondary()), true);
    sentence->setAlignment(Qt::AlignHCenter);
    // A wrapped label placed by alignment gets no height for its lines: it is given its width and
    // the height of that width.
    sentence->setFixedWidth(400);
    // The height is measured for the same 400 that was just set as the width; refreshSetup() uses
    // that number again, so the three have to agree.
    sentence->setMinimumHeight(sentence->heightForWidth(400));
    texts->addWidget(sentence, 0, Qt::AlignHCenter);
    m_sentence = sentence;
    m_notSetUp = onboardingLabel(QString(), 14, QFont::Normal, onboardingColor(CorvaneTheme::Semantic::error()), true);
    m_notSetUp->setObjectName(QStringLiteral("notSetUp"));
    m_notSetUp->setAlignment(Qt::AlignHCenter);
    m_notSetUp->setFixedWidth(480);
    texts->addWidget(m_notSetUp, 0, Qt::AlignHCenter);
    m_setup = new OnboardingSecondaryCTA(QStringLiteral("Set Up AI Provider"), QStringLiteral("cpu"));
    m_setup->setObjectName(QStringLiteral("setUpProvider"));
    connect(m_setup, &QAbstractButton::clicked, this, [this] { m_state.openAIProviders(); });
    // The state says it will change before it does: the words are read again once it has.
    connect(
        &m_state, &ObservableObject::objectWillChange, this,
        [this] {
            // A hidden page can skip the work, because showEvent() reads everything again before
            // the page is next seen.
            if (isVisible()) {
                refreshSetup();
            }
        },
        Qt::QueuedConnection);
    texts->addWidget(m_setup, 0, Qt::AlignHCenter);
    m_retryModel = new OnboardingSecondaryCTA(QStringLiteral("Retry from setup"), QStringLiteral("arrow.clockwise"));
    m_retryModel->setObjectName(QStringLiteral("retryModel"));
    connect(m_retryModel, &QAbstractButton::clicked, this, [this] { m_state.beginSelectedModelPreparation(); });
    texts->addWidget(m_retryModel, 0, Qt::AlignHCenter);
    content->addLayout(texts);
    m_proceed = new BoardingPrimaryButton(m_state, QStringLiteral("Proceed"), QStringLiteral("Completion Page"),
        QString(), [this] { m_state.skipAction(); });
    content->addSpacing(20);
    content->addWidget(m_proceed, 0, Qt::AlignHCenter);
    column->addLayout(content);
    column->addStretch(1);
    // Only these three fade in. The error text and its buttons get no effect, so they are readable
    // as soon as the page appears.
    for (QWidget* faded :
        { static_cast<QWidget*>(headline), static_cast<QWidget*>(sentence), static_cast<QWidget*>(m_proceed) }) {
        // An opacity effect hides the drawing only: the widgets keep their places in the layout,
        // so nothing shifts as they fade in.
        auto* fade = new QGraphicsOpacityEffect(faded);
        fade->setOpacity(0);
        faded->setGraphicsEffect(fade);
        m_fades.append(fade);
    }
}

// The fades are always given the same value together, so the first stands for all three. The
// constructor fills the list, so it is not empty here.
qreal BoardingCompletionNF::textOpacity() const
{
    return m_fades.first()->opacity();
}

// Brings headline, sentence, error text and repair buttons in line with the state. It can run as
// often as needed, since each part is set in both directions, shown or hidden.
void BoardingCompletionNF::refreshSetup()
{
    // What the user met on the way decides the words: an answer that failed, or an on-device
    // model that failed to load in private mode, means the program cannot answer yet, whatever
    // else was chosen.
    const std::optional<QString> failedModel = m_state.modelChoice().failedLocalModelName();
    // A failed model comes first: the provider's failure is then not even asked for. So at most
    // one of the two is set, and at most one repair button shows, Retry for a model or Set Up for
    // a provider.
    const std::optional<QString> failure = failedModel ? std::nullopt : m_state.providerFailure();
    const bool notReady = failure || failedModel;
    m_headline->setText(
        notReady ? QStringLiteral("Corvane is almost ready") : QStringLiteral("Corvane ready to serve"));
    // A provider of the user's that answers until the on-device model arrives leaves only the
    // private answers to come.
    const bool answeredMeanwhile
        = failedModel && m_state.chatModel().chatModelChosenByUser() && m_state.chatModel().answererUntilModelArrives();
    // Three outcomes: private answers still missing while the user's provider stands in, no
    // answers yet, or all ready. The first is tested first because it is a special case of not
    // being ready.
    m_sentence->setText(answeredMeanwhile
            ? QStringLiteral("One thing is left before your knowledge assistant answers privately.")
            : notReady ? QStringLiteral("One thing is left before your knowledge assistant can answer.")
                       : QStringLiteral("Your AI-powered knowledge assistant is set up and ready to help you."));
    // Measured after the new text is set, since the sentences can wrap to different numbers of
    // lines.
    m_sentence->setMinimumHeight(m_sentence->heightForWidth(400));
    QString notSetUp;
    if (failedModel) {
        notSetUp = QStringLiteral("Not set up yet: the on-device model ") + *failedModel + QStringLiteral(". ")
            + corvane::onboarding::figures::installStatus(
                OfflineModelState::error, std::nullopt, m_state.modelChoice().localModelFailureReason());
        // This addition depends only on there being such a text. Whether the user chose the chat
        // model matters for the sentence above, not here.
        if (const std::optional<QString> answerer = m_state.chatModel().answererUntilModelArrives()) {
            notSetUp += QLatin1Char(' ') + *answerer;
        }
    } else if (failure) {
        notSetUp = QStringLiteral("Not set up yet: an AI provider that answers.");
        // An empty failure still counts as a failure: the value is present, so the page stays in
        // its not-ready form, only without a quotation from the provider.
        if (!failure->isEmpty()) {
            notSetUp += QStringLiteral(" The provider said: ") + *failure;
        }
    }
    m_notSetUp->setText(notSetUp);
    // Zero lifts the height left from an earlier failure; otherwise the measure follows the text
    // just set, at the label's fixed width of 480.
    m_notSetUp->setMinimumHeight(notReady ? m_notSetUp->heightForWidth(480) : 0);
    m_notSetUp->setVisible(notReady);
    m_setup->setVisible(failure.has_value());
    m_retryModel->setVisible(failedModel.has_value());
}

// Each showing refreshes the words, but the celebration and the fade run only on the first.
void BoardingCompletionNF::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshSetup();
    // Tested after refreshSetup(), so a user who comes back from repairing something sees the new
    // words without the animation starting over.
    if (m_started) {
        return;
    }
    m_started = true;
    const bool reduceMotion = m_state.reduceMotion();
    m_celebration->start(reduceMotion);
    if (reduceMotion) {
        // Without motion there is no delay either: the words and the button are fully visible at
        // once.
        for (QGraphicsOpacityEffect* fade : m_fades) {
            fade->setOpacity(1);
        }
        return;
    }
    // With the page as context, the timer's call is dropped if the page is destroyed within the
    // 300 ms. Wait and fade together take 800 ms, so the words are in place while the emblem's
    // clock still runs.
    QTimer::singleShot(300, this, [this] {
        auto* animation = new QVariantAnimation(this);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->setDuration(500);
        // The fade starts slowly: halfway through its 500 ms the opacity is only 0.25.
        animation->setEasingCurve(QEasingCurve::InQuad);
        connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            for (QGraphicsOpacityEffect* fade : m_fades) {
                fade->setOpacity(value.toReal());
            }
        });
        // The animation removes itself when it ends; if the page goes first, it goes too, as the
        // page's child.
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

} // namespace corvane::ui::onboarding

#include "moc_BoardingClosingPages.cpp"
