/*
 * Builds the pages of the classic onboarding: a greeting that gives way to feature cards, the
 * accessibility steps, and the video pages, along with the buttons, headings and progress lines
 * they share. Pages report what the user chose to a view model or a published counter, which they
 * hold by reference and which must therefore outlive them. Most pictures are painted in code from
 * adaptive colours. Several widgets start work in their show event through a delayed timer, so
 * that work must tolerate repeated showings. The video pages own their player and pause it before
 * it goes away.
 */
#include "ui/onboarding/classic/ClassicOnboardingViews.h"

#include "foundation/DebugLog.h"
#include "foundation/UsageLog.h"
#include "ui/kit/CorvaneText.h"
#include "ui/onboarding/OnboardingVideoViews.h"
#include "ui/onboarding/kit/EngineAccent.h"
#include "ui/onboarding/kit/RoundedFrame.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/NamedColors.h"

#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace corvane::ui::onboarding::classic {

using corvane::onboarding::videos::MediaPlayer;
using corvane::onboarding::videos::OnboardingModel;

namespace {

// Painting code that starts from an adaptive colour resolves it here, so the pictures, bars and
// buttons agree on one appearance. Labels made by `text` are handed the unresolved pair instead.
QColor light(const AdaptiveColor& color)
{
    return onboardingColor(color);
}

/// The primary buttons' fill under the pointer: the accent a shade deeper.
AdaptiveColor hoveredSecondary()
{
    const AdaptiveColor base = KitColor::secondary();
    // Qt reads the factor as a percentage: `darker(112)` divides the colour's brightness by 1.12
    // and `lighter(112)` multiplies it by 1.12. The two variants thus move in opposite directions,
    // each away from its resting fill.
    return { base.light.darker(112), base.dark.lighter(112) };
}

// The label comes back without a parent. The caller has to put it in a layout or give it a parent,
// or nobody will delete it.
CorvaneText* text(const QString& value, TextStyleType style, qreal size, const AdaptiveColor& color)
{
    auto* label = new CorvaneText(value, style, size, color);
    return label;
}

/// Fades `widget` in over `ms`, ease in and out.
void fadeIn(QWidget* widget, int ms)
{
    // The effect starts at zero opacity before control returns to the event loop, so a widget
    // shown just before this call isn't painted at full strength first. Installing an effect makes
    // Qt delete the widget's previous one, so this can't be combined with another graphics effect
    // on the same widget.
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0);
    widget->setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", widget);
    fade->setDuration(ms);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    // Taking the effect off also deletes it. Left in place, it would keep sending each repaint of
    // the widget and its children through an offscreen image. With `widget` as the context, the
    // callback is dropped if the widget dies during the fade.
    QObject::connect(fade, &QAbstractAnimation::finished, widget, [widget] { widget->setGraphicsEffect(nullptr); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

/// A keyboard drawn in code: a rounded board with three rows of keys and a space bar.
class KeyboardPicture : public QWidget
{
public:
    // The size is fixed because the vertical positions in the painting are plain numbers: the key
    // rows start at 14, 44 and 74, and the space bar runs from 104 to 128 within the 146 of
    // height.
    KeyboardPicture() { setFixedSize(207, 146); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath board;
        board.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
        painter.fillPath(board, light(KitColor::primary1()));
        const QColor key = light(KitColor::corvaneWhite());
        const qreal gap = 6;
        // Ten keys and nine gaps fill the width between margins of 12: (207 - 24 - 54) / 10 = 12.9
        // per key, so the first row ends at 12 + 9 * 18.9 + 12.9 = 195, which is 12 short of the
        // right edge.
        const qreal keyWidth = (width() - 24 - gap * 9) / 10.0;
        for (int row = 0; row < 3; ++row) {
            // Each lower row has one key fewer and starts half a key further right (0, 6.45, then
            // 12.9), which gives the staggered look. Rows are 30 apart with keys 24 high, leaving
            // the same gap of 6 as between columns.
            for (int column = 0; column < 10 - row; ++column) {
                const QRectF cell(12 + row * keyWidth / 2 + column * (keyWidth + gap), 14 + row * 30, keyWidth, 24);
                QPainterPath path;
                path.addRoundedRect(cell, 4, 4);
                painter.fillPath(path, key);
            }
        }
        QPainterPath space;
        space.addRoundedRect(QRectF(width() * 0.25, 104, width() * 0.5, 24), 4, 4);
        painter.fillPath(space, key);
    }
};

/// The settings window with the program's switch on, drawn in code for the accessibility steps.
class AccessPicture : public QWidget
{
public:
    // Only a minimum is set, so the layout may stretch the picture. Widths follow the frame, while
    // the rows keep their fixed spacing. At 220 high the last switch ends at 174, still inside the
    // frame.
    AccessPicture() { setMinimumSize(300, 220); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset of 2 keeps the antialiased outline from being cut off at the widget's edge.
        const QRectF frame = QRectF(rect()).adjusted(2, 2, -2, -2);
        QPainterPath window;
        window.addRoundedRect(frame, 12, 12);
        painter.fillPath(window, light(KitColor::corvaneWhite()));
        painter.strokePath(window, QPen(light(KitColor::lineColor()), 1));
        painter.fillRect(QRectF(frame.left() + 1, frame.top() + 1, frame.width() - 2, 28), light(KitColor::gray4()));
        for (int dot = 0; dot < 3; ++dot) {
            painter.setBrush(light(KitColor::gray2()));
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(QPointF(frame.left() + 16 + dot * 14, frame.top() + 15), 4, 4);
        }
        const qreal rowHeight = 34;
        for (int row = 0; row < 4; ++row) {
            const qreal y = frame.top() + 44 + row * rowHeight;
            // The second row stands for this program. It alone gets the highlighted name and the
            // switch in the on position; the other three stay grey and off.
            const bool ours = row == 1;
            painter.fillRect(QRectF(frame.left() + 20, y + 10, frame.width() * 0.45, 10),
                ours ? light(KitColor::primary()) : light(KitColor::gray2()));
            // The switch is centred on the name bar beside it: the bar spans y + 10 to y + 20 and
            // the track y + 4 to y + 26, so both have their middle at y + 15.
            const QRectF track(frame.right() - 64, y + 4, 40, 22);
            QPainterPath toggle;
            toggle.addRoundedRect(track, 11, 11);
            painter.fillPath(toggle, ours ? light(KitColor::checkMarkColor()) : light(KitColor::gray2()));
            // The knob has no outline because the pen is still `Qt::NoPen` from the title bar
            // dots. Setting a pen between the two loops would put a ring around each knob.
            painter.setBrush(Qt::white);
            // The knob's centre lies 11 from the end of the track, the same as the track's corner
            // radius. With a knob radius of 9 this leaves a rim of 2 all round, in both positions.
            painter.drawEllipse(QPointF(ours ? track.right() - 11 : track.left() + 11, track.center().y()), 9, 9);
        }
    }
};

/// A logo drawn in code: the service's initials on a tinted disc.
class ProviderLogo : public QWidget
{
public:
    ProviderLogo(QString initials, QColor tint)
        : m_initials(std::move(initials))
        , m_tint(std::move(tint))
    {
        // The disc is inset by 4 on each side, so it is 67 across, and the initials are centred in
        // the full square at a fixed font size. Longer initials would not shrink to fit.
        setFixedSize(75, 75);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_tint);
        painter.drawEllipse(QRectF(rect()).adjusted(4, 4, -4, -4));
        painter.setPen(Qt::white);
        painter.setFont(corvaneFont(TextStyleType::bold, 22));
        painter.drawText(rect(), Qt::AlignCenter, m_initials);
    }

private:
    QString m_initials;
    QColor m_tint;
};

} // namespace

// ---- backdrop and lines ----

VisualEffect::VisualEffect(QWidget* parent)
    : QWidget(parent)
{
    // The backdrop covers the area behind a page, so it lets mouse events through instead of
    // taking them itself.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VisualEffect::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), light(KitColor::mainBGColor()));
}

// `width` is the length the fill grows to, not the size of the widget: the line itself expands to
// whatever its layout gives it. Only `height` fixes a dimension.
OnBoardingProcessBarView::OnBoardingProcessBarView(int width, int height, QWidget* parent)
    : QWidget(parent)
    , m_target(width)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    print(QStringLiteral("Progress line"), width);
}

void OnBoardingProcessBarView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The timer is bound to this object, so it is dropped if the line is destroyed during the
    // delay. Every showing starts another timer; `updateWidth` ignores the ones that find nothing
    // left to do.
    QTimer::singleShot(growDelayMs, this, [this] { updateWidth(); });
}

void OnBoardingProcessBarView::updateWidth()
{
    // Nothing happens once the fill has arrived or while it is still growing, so repeated showings
    // neither restart nor replay the movement. The exact comparison works because the `finished`
    // handler stores the target itself.
    if (m_current == m_target || (m_growth && m_growth->state() == QAbstractAnimation::Running)) {
        return;
    }
    // One animation from where the fill is to the target: it ends there whatever the two are.
    if (!m_growth) {
        // The animation is created on first use and then kept, so its two connections are made
        // just once. Only its start and end values are set anew for each run.
        m_growth = new QVariantAnimation(this);
        m_growth->setDuration(400);
        m_growth->setEasingCurve(QEasingCurve::InOutQuad);
        connect(m_growth, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_current = value.toReal();
            update();
        });
        connect(m_growth, &QAbstractAnimation::finished, this, [this] {
            // Ends on the exact target rather than on the last interpolated value, which the
            // equality test at the top of `updateWidth` relies on.
            m_current = m_target;
            update();
        });
    }
    m_growth->setStartValue(m_current);
    m_growth->setEndValue(qreal(m_target));
    m_growth->start();
}

void OnBoardingProcessBarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), withOpacity(light(KitColor::lineColor()), 0.5));
    painter.fillRect(QRectF(0, 0, std::clamp(m_current, 0.0, qreal(width())), height()), light(KitColor::secondary()));
}

OnBoardingProcessBarView2::OnBoardingProcessBarView2(int width, int height, QWidget* parent)
    : QWidget(parent)
    , m_width(width)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Unlike the growing line above, this bar jumps straight to its new length without an animation.
void OnBoardingProcessBarView2::setFillWidth(int width)
{
    m_width = width;
    update();
}

void OnBoardingProcessBarView2::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = height() / 2.0;
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), radius, radius);
    // The clip gives the fill its rounded left end and keeps a very short fill inside the capsule.
    // The fill's right end stays straight until it reaches the rounded end of the track.
    painter.setClipPath(track);
    // A complete bar is painted over its whole width, whatever `m_width` is compared with the
    // width the layout gave it, so no strip of the track remains at the right.
    if (isComplete()) {
        painter.fillRect(rect(), light(KitColor::secondary()));
        return;
    }
    painter.fillRect(rect(), withOpacity(light(KitColor::primary2()), 0.5));
    painter.fillRect(QRectF(0, 0, std::min(m_width, width()), height()), light(KitColor::secondary()));
}

// ---- heading ----

OnBoardingTitleView::OnBoardingTitleView(const QString& title, const QString& desText,
    const std::optional<QString>& optionalText, bool isImageNeed, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    m_title = text(title, TextStyleType::mediumText, 22, KitColor::primary());
    row->addWidget(m_title);
    if (optionalText) {
        m_note = text(*optionalText, TextStyleType::lightText, 14, KitColor::primary4());
        row->addWidget(m_note);
    }
    row->addStretch(1);
    column->addLayout(row);
    m_description = text(desText, TextStyleType::lightText, 14, KitColor::primary4());
    m_description->setAlignment(Qt::AlignHCenter);
    m_description->setWordWrap(true);
    column->addWidget(m_description);
    if (isImageNeed) {
        // The picture isn't in the layout, so it takes no room from the heading and may overlap
        // it; `raise` keeps it on top. Its position is set in `resizeEvent`, which Qt delivers
        // before the first showing.
        m_keyboard = new KeyboardPicture;
        m_keyboard->setParent(this);
        m_keyboard->raise();
    }
}

void OnBoardingTitleView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_keyboard) {
        // Keeps the picture 30 from the right edge and 25 from the top. In a heading 960 wide, its
        // left edge is at 960 - 30 - 207 = 723.
        m_keyboard->move(width() - 30 - m_keyboard->width(), 25);
    }
}

// ---- buttons and the bottom bar ----

ClassicButton::ClassicButton(Kind kind, const QString& text, QWidget* parent)
    : QAbstractButton(parent)
    , fill(AdaptiveColor::fixed(Qt::transparent))
    , hoveredFill(AdaptiveColor::fixed(Qt::transparent))
    , label(KitColor::primary4())
    , hoveredLabel(KitColor::secondary())
    , m_kind(kind)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    // The look depends on the pointer, so entering or leaving has to cause a repaint. The colours
    // are ordinary fields read at painting time; code that changes them on a visible button must
    // also call `update`.
    setAttribute(Qt::WA_Hover);
}

QColor ClassicButton::labelColor() const
{
    return light(underMouse() ? hoveredLabel : label);
}

QColor ClassicButton::fillColor() const
{
    return light(underMouse() ? hoveredFill : fill);
}

QSize ClassicButton::sizeHint() const
{
    // The metrics must use the same font and `textSize` as `paintEvent`, or the title would be cut
    // off or the button too wide. Owners that change `textSize` do so right after construction,
    // before the layout asks for a size.
    const QFontMetrics metrics(corvaneFont(TextStyleType::regularText, textSize));
    const int chevron = m_kind == Kind::filled ? 0 : 16;
    // Links add 16 for the chevron, and both kinds add 8 of slack: a link title 60 wide asks for
    // 60 + 16 + 8 = 84. Inside this class `text()` is the button's own title and hides the helper
    // function of that name.
    return { metrics.horizontalAdvance(text()) + chevron + 8, std::max(24, metrics.height() + 8) };
}

void ClassicButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    update();
}

void ClassicButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

void ClassicButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(corvaneFont(TextStyleType::regularText, textSize));
    const QColor color = labelColor();
    if (m_kind == Kind::filled) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(shape, fillColor());
        painter.setPen(color);
        painter.drawText(rect(), Qt::AlignCenter, text());
        return;
    }
    // A link: the text with a chevron after it (forward) or before it (back).
    const int chevron = 16;
    QRect textArea = rect();
    QRect mark = rect();
    if (m_kind == Kind::linkForward) {
        // `QRect` edges are inclusive, hence the extra 1. In a forward link 100 wide, the title
        // takes columns 0 to 83 and the chevron 84 to 99; a back link mirrors this, with the
        // chevron in 0 to 15.
        textArea.setRight(width() - chevron - 1);
        mark.setLeft(width() - chevron);
    } else {
        textArea.setLeft(chevron);
        mark.setRight(chevron - 1);
    }
    painter.setPen(color);
    // The title is aligned towards the outer edge, away from the chevron. Any spare width
    // therefore falls between the two, and the title's far end lines up with the row's margin.
    painter.drawText(
        textArea, Qt::AlignVCenter | (m_kind == Kind::linkForward ? Qt::AlignLeft : Qt::AlignRight), text());
    QPen pen(color, 1.6);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const QPointF centre = QRectF(mark).center();
    // The sign mirrors the three points around the centre: with 1 the tip is at +2.5 and points
    // right, with -1 it is at -2.5 and points left.
    const qreal direction = m_kind == Kind::linkForward ? 1 : -1;
    painter.drawPolyline(QPolygonF { centre + QPointF(-2.5 * direction, -5), centre + QPointF(2.5 * direction, 0),
        centre + QPointF(-2.5 * direction, 5) });
}

OnBoardingBottomView::OnBoardingBottomView(OnboardingVM& vm, BottomBarConfig config, QWidget* parent)
    : QWidget(parent)
    , m_vm(vm)
    , m_config(std::move(config))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(40, 0, 40, 0);
    // An `emptyButton` action means there is nothing to press on the left, so the text becomes a
    // plain caption. Just one of the caption and the link is created for a given bar.
    if (m_config.leftButtonActionType == ButtonType::emptyButton) {
        m_caption = text(m_config.leftButtonText, TextStyleType::lightText, 14, KitColor::primary4());
        row->addWidget(m_caption, 0, Qt::AlignBottom);
    } else {
        m_link = new ClassicButton(ClassicButton::Kind::linkForward, m_config.leftButtonText);
        // The action and address are read from `m_config` at the time of the click, not copied
        // into the connection.
        connect(m_link, &QAbstractButton::clicked, this,
            [this] { m_vm.buttonAction(m_config.leftButtonActionType, m_config.leftButtonUrlString); });
        row->addWidget(m_link, 0, Qt::AlignBottom);
    }
    row->addStretch(1);
    m_back = new ClassicButton(ClassicButton::Kind::filled, m_config.rightFirstButtonText);
    m_back->textSize = 12;
    m_back->setFixedSize(142, 30);
    m_back->fill = KitColor::backButtonColor();
    m_back->hoveredFill = KitColor::backButtonHoveredColor();
    // Both label colours are the same, so under the pointer only the fill changes.
    m_back->label = m_back->hoveredLabel = KitColor::backButtonTextColor();
    connect(m_back, &QAbstractButton::clicked, this, [this] { m_vm.backToPrevScreen(); });
    row->addWidget(m_back, 0, Qt::AlignBottom);
    row->addSpacing(25);
    m_primary = new ClassicButton(ClassicButton::Kind::filled, m_config.rightSecondButtonText);
    m_primary->textSize = 12;
    m_primary->setFixedSize(197, 30);
    m_primary->fill = KitColor::secondary();
    m_primary->hoveredFill = hoveredSecondary();
    m_primary->label = m_primary->hoveredLabel = AdaptiveColor::fixed(Qt::white);
    // Because the action is looked up at the click, `setPrimary` can give this button another job
    // without disconnecting anything.
    connect(m_primary, &QAbstractButton::clicked, this,
        [this] { m_vm.buttonAction(m_config.rightSecondButtonActionType); });
    row->addWidget(m_primary, 0, Qt::AlignBottom);
}

// Title and action change together, so the button can't announce one thing and do another. Its
// size is fixed at 197 by 30, so a new title causes no new layout but has to fit that width.
void OnBoardingBottomView::setPrimary(const QString& text, ButtonType type)
{
    m_config.rightSecondButtonText = text;
    m_config.rightSecondButtonActionType = type;
    m_primary->setText(text);
    m_primary->update();
}

// ---- welcome ----

OnBoardingWelcomeView::OnBoardingWelcomeView(Published<int>& screenCount, QWidget* parent)
    : QWidget(parent)
    , m_screenCount(screenCount)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(144, 0, 130, 0);
    column->setSpacing(8);
    m_logo = new QWidget;
    auto* logoRow = new QHBoxLayout(m_logo);
    logoRow->setContentsMargins(0, 100, 0, 0);
    logoRow->addWidget(new SymbolView(QStringLiteral("brain.head.profile"), 64, light(KitColor::secondary04())));
    logoRow->addStretch(1);
    column->addWidget(m_logo);
    // This spacer stands between the logo and the greeting. `reveal` raises it from 20 to 50 when
    // the logo goes, so the title doesn't end up against the top edge.
    m_titleSpace = new QWidget;
    m_titleSpace->setFixedHeight(20);
    column->addWidget(m_titleSpace);
    column->addWidget(text(QStringLiteral("Welcome to"), TextStyleType::bold, 48, KitColor::primary()));
    column->addWidget(text(QStringLiteral("Corvane"), TextStyleType::bold, 48, KitColor::secondary()));

    m_features = new QWidget;
    auto* block = new QVBoxLayout(m_features);
    block->setContentsMargins(0, 40, 0, 70);
    auto* grid = new QHBoxLayout;
    grid->setSpacing(8);
    struct Feature
    {
        const char* title;
        const char* description;
        const char* symbol;
    };
    // The outer level is a column of the page and the inner level the cards from top to bottom.
    // `featureTitles` therefore returns the titles column by column, not row by row. The texts are
    // read as Latin-1, so characters outside that set would come out wrong.
    static const Feature columns[3][3] = {
        { { "Across Apps", "Corvane consistently works across all applications.", "square.grid.2x2" },
            { "Fix Grammar",
                "Good grammar reflects your credibility. Corvane fixes your grammar mistakes across your applications.",
                "checkmark.seal" },
            { "Zazed Edod",
                "Run any task with the super-command bar, from filling out your Google Sheets to summarising articles "
                "for you",
                "bolt" } },
        { { "Duzev Arizi", "Personalize Corvane AI with your own knowledge base.", "brain.head.profile" },
            { "Smart Reply",
                "Reply to your emails, social media, and messages with just a click. Use Duzev Arizi in conjunction.",
                "bubble.left.and.bubble.right" },
            { "Snippets", "Define any tasks you need to do repeatedly. Invoke with the zudav adiduda.",
                "text.quote" } },
        { { "Never Feel Stuck",
              "Our smart AI assistant can help with everything from proposals and cover letters to blogs.",
              "wand.and.stars" },
            { "Rewrite", "Rewrite in different modes, from Professional mode to Viral modes.", "pencil.and.outline" },
            { "iOS Keyboard", "Write across apps with the smart AI keyboard.", "iphone.rear.camera" } },
    };
    for (const auto& features : columns) {
        auto* cards = new QVBoxLayout;
        cards->setSpacing(8);
        for (const Feature& feature : features) {
            auto* card = new QHBoxLayout;
            card->setSpacing(8);
            auto* icon = new SymbolView(QString::fromLatin1(feature.symbol), 28, light(KitColor::secondary04()));
            // The fixed box makes the texts of all cards start at the same distance from the left,
            // however wide each symbol is.
            icon->setFixedSize(46, 35);
            card->addWidget(icon, 0, Qt::AlignTop);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(6);
            texts->addWidget(
                text(QString::fromLatin1(feature.title), TextStyleType::mediumText, 16, KitColor::primary()));
            auto* description
                = text(QString::fromLatin1(feature.description), TextStyleType::mediumText, 10, KitColor::primary4());
            description->setWordWrap(true);
            texts->addWidget(description);
            texts->addStretch(1);
            card->addLayout(texts, 1);
            cards->addLayout(card);
            m_titles << QString::fromLatin1(feature.title);
        }
        // The spare height goes below the last card, so columns with shorter descriptions still
        // begin at the same top line.
        cards->addStretch(1);
        grid->addLayout(cards, 1);
    }
    block->addLayout(grid);
    block->addSpacing(20);
    m_continue = new ClassicButton(ClassicButton::Kind::filled, QStringLiteral("Continue"));
    m_continue->setFixedSize(256, 30);
    m_continue->fill = KitColor::secondary();
    m_continue->hoveredFill = hoveredSecondary();
    m_continue->label = m_continue->hoveredLabel = KitColor::corvaneWhite();
    // Moving on is just a higher number in the shared counter; whoever watches the counter changes
    // the screen.
    connect(m_continue, &QAbstractButton::clicked, this, [this] { m_screenCount.set(m_screenCount.get() + 1); });
    block->addWidget(m_continue, 0, Qt::AlignHCenter);
    // An explicit hide stays in force when the page itself is shown, so the greeting appears alone
    // until `reveal` runs.
    m_features->hide();
    column->addWidget(m_features);
    column->addStretch(1);
}

QStringList OnBoardingWelcomeView::featureTitles() const
{
    return m_titles;
}

void OnBoardingWelcomeView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The greeting stands alone for `revealDelayMs`. The timer is bound to the page, so closing
    // the page early cancels the change.
    QTimer::singleShot(revealDelayMs, this, [this] { reveal(); });
}

void OnBoardingWelcomeView::reveal()
{
    // There is no way back to the greeting: a later showing finds the features already there.
    if (m_second) {
        return;
    }
    // The flag is set before anything changes and is not reset here, so timers from later showings
    // leave the finished page alone and don't replay the fade.
    m_second = true;
    m_logo->hide();
    m_titleSpace->setFixedHeight(50);
    m_features->show();
    fadeIn(m_features, 2000);
}

// ---- accessibility permission ----

OnBoardingEnableAccessView::OnBoardingEnableAccessView(OnboardingVM& vm, QString privacyAddress, QWidget* parent)
    : QWidget(parent)
    , m_vm(vm)
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    // Everything sits in one inner widget, so the contents can stay hidden while the page itself
    // is already shown. The page must be shown for its show event to start the delay.
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 40);
    // A child of a hidden widget gets no show event, so this line starts its own growth delay only
    // once `m_content` is revealed, not when the page opens.
    auto* line = new OnBoardingProcessBarView(240, 4);
    column->addWidget(line);
    column->addSpacing(30);
    auto* heading = new OnBoardingTitleView(QStringLiteral("Enable Accessibility Access"),
        QStringLiteral("Corvane needs accessibility access to help you write across applications."), std::nullopt,
        false);
    column->addWidget(heading);
    auto* instructions = new QWidget;
    auto* row = new QHBoxLayout(instructions);
    row->setContentsMargins(40, 0, 20, 0);
    row->setSpacing(100);
    auto* steps = new QVBoxLayout;
    steps->setContentsMargins(0, 50, 0, 0);
    steps->setSpacing(20);
    steps->addWidget(
        text(QStringLiteral("To enable it, follow these steps:"), TextStyleType::lightText, 16, KitColor::primary()));
    // The desktop's own wording: Linux desktops keep the switch in their accessibility settings.
    const QString plain = light(KitColor::primary4()).name();
    // The colours are written into the markup as `#rrggbb` when the page is built, so the steps
    // keep them until the page is created again.
    const QString bold = light(KitColor::primary1()).name();
    const auto strong = [&bold](const QString& words) {
        // The words are escaped so that they can't be taken for markup. Passing both values in one
        // `arg` call replaces them in a single pass, so a percent sign in the words isn't read as
        // another placeholder.
        return QStringLiteral("<b style=\"color:%1\">\"%2\"</b>").arg(bold, words.toHtmlEscaped());
    };
    const QStringList texts {
        QStringLiteral("Check the dialog that may have opened (drag this window to see it)"),
        QStringLiteral("In your desktop's settings, open ") + strong(QStringLiteral("Accessibility")),
        QStringLiteral("Then turn on ") + strong(QStringLiteral("Assistive technologies")) + QStringLiteral(" so that ")
            + strong(QStringLiteral("Corvane")) + QStringLiteral(" can read and write text, as shown in the picture:"),
    };
    for (qsizetype at = 0; at < texts.size(); ++at) {
        auto* stepRow = new QHBoxLayout;
        auto* number = text(QStringLiteral("%1.").arg(at + 1), TextStyleType::lightText, 14, KitColor::primary4());
        // A fixed width for the numbers makes the step texts line up, including the wrapped lines,
        // which continue under the text and not under the number.
        number->setFixedWidth(22);
        stepRow->addWidget(number, 0, Qt::AlignTop);
        auto* step = new QLabel(QStringLiteral("<span style=\"color:%1\">%2</span>").arg(plain, texts.at(at)));
        step->setTextFormat(Qt::RichText);
        step->setWordWrap(true);
        step->setFont(corvaneFont(TextStyleType::lightText, 14));
        stepRow->addWidget(step, 1);
        steps->addLayout(stepRow);
        // The labels are kept so that `stepTexts` can read the steps as shown; they remain
        // children of the page and are not deleted through this list.
        m_steps << step;
    }
    steps->addStretch(1);
    row->addLayout(steps, 1);
    row->addWidget(new AccessPicture, 1);
    column->addWidget(instructions, 1);
    BottomBarConfig bar;
    bar.leftButtonText = QStringLiteral("Why does Corvane need access?");
    bar.leftButtonUrlString = privacyAddress;
    bar.leftButtonActionType = ButtonType::openUrl;
    bar.rightFirstButtonText = QStringLiteral("Go Back");
    bar.rightSecondButtonText = QStringLiteral("Grant Access");
    // The bar starts with the permission not yet given. `followTrust` corrects it when the
    // contents are revealed, if access is already there.
    bar.rightSecondButtonActionType = ButtonType::openSettings;
    m_bar = new OnBoardingBottomView(m_vm, bar);
    column->addWidget(m_bar);
    page->addWidget(m_content);
    m_content->hide();
}

// The labels hold rich text, so each one is passed through a document to get the words as the user
// reads them, without tags and with escaped characters restored.
QStringList OnBoardingEnableAccessView::stepTexts() const
{
    QStringList shown;
    for (const QLabel* step : m_steps) {
        QTextDocument document;
        document.setHtml(step->text());
        shown << document.toPlainText();
    }
    return shown;
}

void OnBoardingEnableAccessView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QTimer::singleShot(revealDelayMs, this, [this] {
        // Every showing shows the steps: a second one never hides what the first brought in.
        if (!m_canAnimate) {
            m_canAnimate = true;
            // The contents are shown first and the fade starts in the same turn of the event loop,
            // so no fully opaque frame comes between them.
            m_content->show();
            fadeIn(m_content, 2000);
        }
        followTrust();
    });
}

void OnBoardingEnableAccessView::followTrust()
{
    // Asked without a prompt: only "Grant Access" lets the desktop ask the user.
    if (m_vm.isAppTrusted()) {
        // `paintEvent` takes the `moveNextPage` action as the sign that the button already
        // reflects a granted permission. Another action here would make every drawing ask for one
        // more update.
        m_bar->setPrimary(QStringLiteral("Next"), ButtonType::moveNextPage);
    } else {
        m_bar->setPrimary(QStringLiteral("Grant Access"), ButtonType::openSettings);
    }
}

void OnBoardingEnableAccessView::paintEvent(QPaintEvent*)
{
    // Each drawing follows the permission, as the button's title does.
    const bool trusted = m_vm.isAppTrusted();
    if (trusted != (m_bar->primaryAction() == ButtonType::moveNextPage)) {
        // Changing widgets while painting isn't allowed, so the update is put off to the next turn
        // of the event loop. It is requested only when button and permission disagree; once
        // `followTrust` has matched them, the repaint it causes asks for nothing more and the
        // cycle ends.
        QTimer::singleShot(0, this, [this] { followTrust(); });
    }
}

// ---- provider logos ----

AIProviderPreviews::AIProviderPreviews(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    // An equal stretch before the first logo and after each one spreads them evenly over the
    // width, with the same space at both ends as between them.
    row->addStretch(1);
    struct Entry
    {
        const char* initials;
        const char* caption;
        QRgb tint;
    };
    // The tints are written as 0xAARRGGBB, the order `QColor::fromRgba` expects; the leading FF
    // makes each disc opaque.
    static const Entry entries[] = {
        { "C", "Claude AI", 0xFFC07A55 },
        { "G", "Gemini AI", 0xFF4A7EB5 },
        { "LM", "Local LM Studio", 0xFF5C5A94 },
        { "AI", "OpenAI", 0xFF1A1A20 },
        { "Gq", "Groq AI", 0xFFC45454 },
    };
    for (const Entry& entry : entries) {
        auto* column = new QVBoxLayout;
        column->addWidget(
            new ProviderLogo(QString::fromLatin1(entry.initials), QColor::fromRgba(entry.tint)), 0, Qt::AlignHCenter);
        auto* caption = text(QString::fromLatin1(entry.caption), TextStyleType::regularText, 12, KitColor::primary4());
        column->addWidget(caption, 0, Qt::AlignHCenter);
        m_captions << caption;
        row->addLayout(column);
        row->addStretch(1);
    }
}

QStringList AIProviderPreviews::captions() const
{
    QStringList shown;
    for (const QLabel* caption : m_captions) {
        shown << caption->text();
    }
    return shown;
}

// ---- demo videos ----

namespace {

/// Where nothing can play here: a link that opens the video in the browser.
QAbstractButton* watchVideoLink(OnboardingVM& vm, std::function<QString()> address, QWidget* owner)
{
    // `address` is a function called at the click, so one link can follow a changing video. The
    // click handler keeps a reference to `vm`, and the connection ends when `owner` is destroyed.
    // The link itself has no parent until `playerFrame` lays it out.
    auto* link = new ClassicButton(ClassicButton::Kind::linkForward, QStringLiteral("Watch video"));
    link->textSize = 16;
    QObject::connect(
        link, &QAbstractButton::clicked, owner, [&vm, address = std::move(address)] { vm.openUrl(address()); });
    return link;
}

QWidget* playerFrame(QWidget* surface, QAbstractButton* link)
{
    auto* frame = new RoundedFrame;
    frame->setLook(QColor(0x1A, 0x1A, 0x20), 25);
    frame->setFixedSize(870, 490);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    // One of the two must be given: the link is used only when there is no surface. Both callers
    // create the link exactly in that case, so a null link is never added to the layout.
    if (surface) {
        layout->addWidget(surface);
    } else {
        layout->addWidget(link, 0, Qt::AlignCenter);
    }
    return frame;
}

} // namespace

OnboardingDemoVideoView::OnboardingDemoVideoView(
    OnboardingVM& vm, std::unique_ptr<MediaPlayer> player, QList<OnboardingModel> videos, QWidget* parent)
    : QWidget(parent)
    , m_vm(vm)
    , m_player(std::move(player))
    , m_videos(std::move(videos))
{
    auto* column = new QVBoxLayout(this);
    // 45 at the sides rather than 60: the 870-wide player then sits centred in the 960 page
    // instead of running into its right edge.
    column->setContentsMargins(45, 0, 45, 0);
    column->setSpacing(20);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(15, 30, 15, 0);
    m_percent = text(QString(), TextStyleType::regularText, 24, KitColor::secondary());
    header->addWidget(m_percent);
    header->addStretch(1);
    m_skipAll = new ClassicButton(ClassicButton::Kind::linkForward, QStringLiteral("Skip all"));
    m_skipAll->textSize = 16;
    m_skipAll->label = KitColor::primary1();
    connect(m_skipAll, &QAbstractButton::clicked, this, [this] {
        // Playback stops before the window is asked to close, so sound doesn't run on if the page
        // outlives the window.
        m_player->pause();
        m_vm.closeWindow();
    });
    header->addWidget(m_skipAll);
    column->addLayout(header);
    m_bar = new OnBoardingProcessBarView2(0, 8);
    column->addWidget(m_bar);

    // A null result means video can't be shown here. The page then works the same way, with a
    // browser link in the frame in place of the picture.
    QWidget* surface = makeVideoSurface(*m_player);
    if (!surface) {
        m_watch = watchVideoLink(
            m_vm,
            [this] {
                // The current index may lie outside the list, as it does after the last video, so
                // it is checked before use. An empty address is passed on in that case.
                const int at = m_vm.currentVideo.get();
                return at >= 0 && at < m_videos.size() ? m_videos.at(at).herf : QString();
            },
            this);
    }
    m_playerBlock = playerFrame(surface, m_watch);
    column->addWidget(m_playerBlock, 0, Qt::AlignHCenter);

    m_bottom = new QWidget;
    // The title and the row of links share a single grid cell. The title therefore stays in the
    // middle of the page however long the two link texts are; side by side in one row, they would
    // push it off centre.
    auto* bottom = new QGridLayout(m_bottom);
    bottom->setContentsMargins(0, 0, 0, 25);
    m_center = text(QString(), TextStyleType::bold, 22, KitColor::primary1());
    bottom->addWidget(m_center, 0, 0, Qt::AlignCenter);
    auto* buttons = new QHBoxLayout;
    m_previous = new ClassicButton(ClassicButton::Kind::linkBack, QString());
    m_previous->textSize = 16;
    connect(m_previous, &QAbstractButton::clicked, this, [this] { m_vm.backToPrevVideo(); });
    buttons->addWidget(m_previous);
    buttons->addStretch(1);
    m_next = new ClassicButton(ClassicButton::Kind::linkForward, QString());
    m_next->textSize = 16;
    connect(m_next, &QAbstractButton::clicked, this, [this] {
        // The button's own title decides what it does: with the closing label it ends the
        // onboarding, otherwise it moves to the next video. `refreshLabels` sets that title, so
        // the comparison must use the same constant as the code that produces the labels.
        if (m_next->text() == corvane::onboarding::classic::completeLabel) {
            m_player->pause();
            m_vm.closeWindow();
            return;
        }
        m_vm.moveToNextVideo();
        const auto labels = corvane::onboarding::classic::demoVideoLabels(m_vm.currentVideo.get(), m_videos);
        trackLog(QStringLiteral("OnboardVideoWatched"),
            { { QStringLiteral("info"), QString(QStringLiteral("Video:") + labels.right) } });
    });
    buttons->addWidget(m_next);
    bottom->addLayout(buttons, 0, 0);
    column->addWidget(m_bottom);
    column->addStretch(1);

    m_vm.currentVideo.subscribe(this, [this](const int&) { showVideo(); });
    // Fills the page for the starting index without waiting for a change. A second call with the
    // same index is harmless, because `m_shownVideo` keeps it from restarting the video.
    showVideo();
}

OnboardingDemoVideoView::~OnboardingDemoVideoView()
{
    m_player->pause();
}

// Brings the whole page in line with the current index. The first part may run any number of
// times; the part after the `m_shownVideo` test runs once per change. With three videos, indexes 0
// to 2 play, while 3 hides the player and the links and counts as completed.
void OnboardingDemoVideoView::showVideo()
{
    const int at = m_vm.currentVideo.get();
    const int count = int(m_videos.size());
    m_percent->setText(QStringLiteral("%1 %").arg(corvane::onboarding::classic::videoPercent(at, count)));
    m_bar->setFillWidth(corvane::onboarding::classic::videoBarWidth(at, count));
    const bool inList = at >= 0 && at < count;
    // `inList` is tested first, so an empty list is never indexed. An entry with an empty or
    // malformed address hides the frame but keeps the links, so the user can still go on to the
    // other videos.
    m_playerBlock->setVisible(inList && QUrl(m_videos.at(std::clamp(at, 0, std::max(0, count - 1))).herf).isValid());
    m_bottom->setVisible(inList);
    refreshLabels();
    // The event and the restart belong to a change of video; a redraw alone repeats neither.
    if (m_shownVideo == at) {
        return;
    }
    // Remembered before the branch below, so the completed event is also sent just once for an
    // index outside the list.
    m_shownVideo = at;
    print(QStringLiteral("ONBOARD"), at);
    if (!inList) {
        m_player->pause();
        trackLog(QStringLiteral("Onboarding.Demo.Video.Completed"));
        return;
    }
    trackLog(QStringLiteral("Onboarding.Demo.Video.Watched"),
        { { QStringLiteral("info"), QString(QStringLiteral("Video:") + m_videos.at(at).name) } });
    // The source has to be set before `play`, which would otherwise continue the previous video.
    m_player->setSource(QUrl(m_videos.at(at).herf));
    m_player->play();
}

void OnboardingDemoVideoView::refreshLabels()
{
    const auto labels = corvane::onboarding::classic::demoVideoLabels(m_vm.currentVideo.get(), m_videos);
    m_center->setText(labels.center);
    m_previous->setText(labels.left);
    // No label means there is no video to go back to, so the link is hidden altogether and can't
    // be clicked as an empty area.
    m_previous->setVisible(!labels.left.isEmpty());
    // The link's width comes from its title through `sizeHint`, so the row has to be laid out
    // afresh for the new text.
    m_previous->updateGeometry();
    m_next->setText(labels.right);
    m_next->updateGeometry();
}

// Takes over both the state and the page. `page` must not be null and must have been built on the
// same `vm`, since it keeps a reference to it.
OnboardingDemoVideoViewCaller::OnboardingDemoVideoViewCaller(
    std::unique_ptr<OnboardingVM> vm, OnboardingDemoVideoView* page, QWidget* parent)
    : QWidget(parent)
    , m_vm(std::move(vm))
    , m_backdrop(new VisualEffect(this))
    , m_page(page)
{
    // The backdrop was created first, so the page added here is stacked above it. The page isn't
    // in a layout; `resizeEvent` places it.
    m_page->setParent(this);
    m_page->setFixedSize(pageSize);
    // The window that shows this page closes, whatever window is active.
    connect(m_vm.get(), &OnboardingVM::closeRequested, this, [this] {
        // `window()` gives the top-level widget this page ends up in, so the right window closes
        // even when the page is embedded in another one.
        if (QWidget* shown = window()) {
            shown->close();
        }
    });
}

// Left to Qt, the page would be deleted by the `QWidget` destructor, which runs after the members,
// `m_vm` among them, are already destroyed. Deleting the page here also removes it from the
// children, so it isn't deleted twice.
OnboardingDemoVideoViewCaller::~OnboardingDemoVideoViewCaller()
{
    // The page holds a reference to the state; it goes first.
    delete m_page;
}

void OnboardingDemoVideoViewCaller::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_backdrop->setGeometry(rect());
    // The page keeps its size and is centred: one 960 wide in a window 1200 wide starts at 120. In
    // a smaller window the offset turns negative and both sides are cut off equally.
    m_page->move((width() - pageSize.width()) / 2, (height() - pageSize.height()) / 2);
}

OnboardingVideoView::OnboardingVideoView(
    OnboardingVM& vm, std::unique_ptr<MediaPlayer> player, OnboardingModel video, QWidget* parent)
    : QWidget(parent)
    , m_vm(vm)
    , m_player(std::move(player))
    , m_video(std::move(video))
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(25);
    column->addWidget(new OnBoardingProcessBarView(960, 4));
    column->addWidget(new OnBoardingTitleView(QStringLiteral("Quick overview"),
        QStringLiteral("2 minutes video tutorial to get you started with Corvane"), std::nullopt, false));
    QWidget* surface = makeVideoSurface(*m_player);
    if (!surface) {
        m_watch = watchVideoLink(
            m_vm, [this] { return m_video.herf; }, this);
    }
    QWidget* frame = playerFrame(surface, m_watch);
    column->addWidget(frame, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // The actions run crosswise to the titles' places: the link on the left leads on to the next
    // page with all the videos, while the main button on the right closes the window.
    BottomBarConfig bar;
    bar.leftButtonText = QStringLiteral("Watch all videos");
    bar.leftButtonActionType = ButtonType::moveNextPage;
    bar.rightFirstButtonText = QStringLiteral("Go Back");
    bar.rightSecondButtonText = QStringLiteral("Get Started");
    bar.rightSecondButtonActionType = ButtonType::closeWindow;
    m_bar = new OnBoardingBottomView(m_vm, bar);
    column->addWidget(m_bar);
    column->addSpacing(40);
    // The source is set once here, but playing starts in `showEvent`. Building the page ahead of
    // time therefore makes no sound, and showing it again carries on with the same source.
    m_player->setSource(QUrl(m_video.herf));
}

OnboardingVideoView::~OnboardingVideoView()
{
    m_player->pause();
}

// Runs on every showing, so coming back to this page starts playback again and sends the event
// again.
void OnboardingVideoView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    print(QStringLiteral("ON APPEAR"));
    m_player->play();
    trackLog(
        QStringLiteral("Onboarding.Demo.Video"), { { QStringLiteral("info"), QStringLiteral("Video:Demo 2 mins") } });
}

// Leaving the page only hides it, so without this pause the video would go on playing behind the
// next screen. The destructor covers the case where the page is deleted while still showing.
void OnboardingVideoView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    print(QStringLiteral("DIAPPEAR VIDEO CALLED"));
    m_player->pause();
}

} // namespace corvane::ui::onboarding::classic

#include "moc_ClassicOnboardingViews.cpp"
