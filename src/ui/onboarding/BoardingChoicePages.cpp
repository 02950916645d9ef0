/*
 * Lays out two onboarding pages, one asking how sensitive the user's work is and one asking where
 * its data is kept, from selectable cards and an explanatory banner. A click on a card only stores
 * the choice in the shared OnboardingState; the page subscribes to that value, and its refresh
 * redraws cards, marks and banner from it. A choice stored by other code therefore shows in the
 * same way. The constructors build their widgets before subscribing and refreshing, because
 * refresh uses the lists and pointers filled during the build. Back and Continue hand over to the
 * state.
 */
#include "ui/onboarding/BoardingChoicePages.h"

#include "foundation/UsageLog.h"
#include "onboarding/OnboardingState.h"
#include "ui/onboarding/kit/EngineAccent.h"
#include "ui/onboarding/kit/OnboardingKit.h"
#include "ui/theme/CorvaneTheme.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace corvane::ui::onboarding {

using corvane::onboarding::OnboardingState;
using corvane::onboarding::OnboardingStorageOption;

namespace {

// Returns a badge without a parent; the caller has to add it to a layout, which gives it one. The
// margins are parameters because the sensitivity rows use 8 by 4 and the larger storage cards 9 by
// 5.
QWidget* recommendedBadge(int horizontal, int vertical)
{
    auto* badge = new RoundedFrame;
    badge->setLook(EngineAccent::purple(), -1);
    auto* layout = new QHBoxLayout(badge);
    layout->setContentsMargins(horizontal, vertical, horizontal, vertical);
    auto* text = onboardingLabel(QStringLiteral("RECOMMENDED"), 10, QFont::Bold, Qt::white);
    QFont font = text->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    text->setFont(font);
    layout->addWidget(text);
    // Fixed in both directions, so the badge stays as large as its text and spare room goes to the
    // stretch beside it.
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    badge->setObjectName(QStringLiteral("recommendedBadge"));
    return badge;
}

/// Hides a widget but keeps its room, as the design's zero opacity does.
void keepRoomWhenHidden(QWidget* widget)
{
    // sizePolicy() returns a copy, so the changed policy has to be set back on the widget.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

struct SensitivityRow
{
    DataSensitivityLevel level;
    const char* icon;
    const char* title;
    bool recommended;
    const char* bannerIcon;
};

// The order here is the order on screen, and refresh() and row() use one index for this table and
// the page's widget lists. Index 1, for example, is Professional here and also its card,
// checkmark, disc and icon there.
const SensitivityRow sensitivityRows[] = {
    { DataSensitivityLevel::general, "globe", "General", false, "bolt.fill" },
    { DataSensitivityLevel::professional, "briefcase.fill", "Professional", true, "checkmark.shield.fill" },
    { DataSensitivityLevel::highlyConfidential, "lock.shield.fill", "Highly confidential", false, "lock.shield.fill" },
};

} // namespace

ChoiceCard::ChoiceCard(QWidget* parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// The pages install a layout after the card is constructed; until then the fixed size answers.
QSize ChoiceCard::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QSize(200, 60);
}

QSize ChoiceCard::minimumSizeHint() const
{
    return layout() ? layout()->minimumSize() : QSize(100, 40);
}

// True once the layout holds something whose height depends on its width, such as a wrapped label.
// The surrounding layout then asks heightForWidth() for the height; without a layout, that returns
// -1, Qt's value for no such dependence.
bool ChoiceCard::hasHeightForWidth() const
{
    return layout() && layout()->hasHeightForWidth();
}

int ChoiceCard::heightForWidth(int width) const
{
    // Wrapped descriptions take the lines they need at the card's width.
    return layout() ? layout()->totalHeightForWidth(width) : -1;
}

// Moves the card toward the selected or plain look. m_selected holds the goal and m_progress what
// is painted, from 0 for plain to 1 for selected. The pages call this for each card on every
// refresh, so a call that changes nothing must be cheap: it returns at once unless an animation is
// still running.
void ChoiceCard::setSelectedLook(bool selected)
{
    const qreal target = selected ? 1.0 : 0.0;
    const bool changed = selected != m_selected;
    m_selected = selected;
    if (!changed && (!m_change || m_change->state() != QAbstractAnimation::Running)) {
        return;
    }
    // A card being built, or off screen, takes its look at once; only a change the user can see
    // is drawn as one.
    if (!isVisible()) {
        // Stopped before the progress is written, or the next animation step would overwrite it.
        if (m_change) {
            m_change->stop();
        }
        m_progress = target;
        update();
        return;
    }
    // Created at the first visible change and reused afterwards; the card owns it as its parent.
    if (!m_change) {
        m_change = new QVariantAnimation(this);
        m_change->setDuration(selectionDurationMs);
        m_change->setEasingCurve(QEasingCurve::InOutQuad);
        connect(m_change, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_progress = value.toReal();
            update();
        });
    }
    m_change->stop();
    // Starting from the progress already reached avoids a jump when the choice is reversed midway.
    // A card deselected at 0.6 runs from 0.6 down to 0 rather than snapping to 1 first.
    m_change->setStartValue(m_progress);
    m_change->setEndValue(target);
    m_change->start();
}

void ChoiceCard::hideEvent(QHideEvent* event)
{
    QAbstractButton::hideEvent(event);
    // A hidden card's change ends where it was going.
    if (m_change && m_change->state() == QAbstractAnimation::Running) {
        // Stopping leaves m_progress at the last step, for example 0.4, so the end value is
        // written by hand. No update() is needed, since the card is painted again when it is next
        // shown.
        m_change->stop();
        m_progress = m_selected ? 1.0 : 0.0;
    }
}

void ChoiceCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Mixes two colours channel by channel, alpha included: progress 0 gives the first, 1 the
    // second. The InOutQuad easing does not overshoot, so the progress stays within that range.
    const auto blend = [t = m_progress](const QColor& from, const QColor& to) {
        return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
            float(from.greenF() + (to.greenF() - from.greenF()) * t),
            float(from.blueF() + (to.blueF() - from.blueF()) * t),
            float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
    };
    // The outline grows from 1 to 2 pixels with the progress. A pen draws half its width on either
    // side of the path, so the path is moved inward by that half; otherwise the outer half would
    // be cut off at the widget's edge. At progress 1 the inset is 1 and the stroke covers the
    // outer 2 pixels.
    const qreal strokeWidth = 1 + m_progress;
    const qreal half = strokeWidth / 2;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), radius, radius);
    // The selected tint lies over the card colour, so the blend ends on what the eye sees.
    const QColor card = onboardingColor(CorvaneTheme::Background::card());
    const QColor tint = withOpacity(EngineAccent::indigo(), 0.06);
    // Works out by hand what painting the tint over the card would give. With a tint alpha of
    // 0.06, a card channel of 1.0 and a tint channel of 0.5 give 0.94 + 0.03 = 0.97. The card's
    // own alpha is kept, so the fill does not turn translucent as the card becomes selected.
    const QColor selectedFill = QColor::fromRgbF(float(card.redF() * (1 - tint.alphaF()) + tint.redF() * tint.alphaF()),
        float(card.greenF() * (1 - tint.alphaF()) + tint.greenF() * tint.alphaF()),
        float(card.blueF() * (1 - tint.alphaF()) + tint.blueF() * tint.alphaF()), card.alphaF());
    painter.fillPath(path, blend(card, selectedFill));
    painter.strokePath(path, QPen(blend(onboardingColor(CorvaneTheme::border()), EngineAccent::indigo()), strokeWidth));
}

// Starts without symbol or text; the owning page fills it through setContent() in its first
// refresh. The text is fixed to rich text because the pages pass runs of HTML with their own
// colours and weights, and it wraps in the width left beside the icon.
ChoiceBanner::ChoiceBanner(QWidget* parent)
    : RoundedFrame(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    m_icon = new SymbolView(QString(), 16, EngineAccent::indigo());
    row->addWidget(m_icon);
    m_text = new QLabel;
    m_text->setTextFormat(Qt::RichText);
    m_text->setWordWrap(true);
    m_text->setFont(onboardingFont(15, QFont::Medium));
    row->addWidget(m_text, 1);
}

// One tint serves the icon at full strength and the fill and outline at the given opacities, so a
// caller changes the whole mood with one colour. Text colours are not touched here; they have to
// be part of the HTML.
void ChoiceBanner::setContent(
    const QString& icon, const QString& html, const QColor& tint, qreal fillOpacity, qreal strokeOpacity)
{
    m_icon->setSymbol(icon, tint);
    m_text->setText(html);
    setLook(withOpacity(tint, fillOpacity), 16, withOpacity(tint, strokeOpacity));
}

QString ChoiceBanner::icon() const
{
    return m_icon->symbol();
}

// ---- data sensitivity ----

QString BoardingDataSensitivityNF::rowDescription(DataSensitivityLevel level)
{
    switch (level) {
    case DataSensitivityLevel::general:
        // This level turns redaction off, and the row says so.
        return QStringLiteral("Notes, articles, public content • No redaction • Fastest responses");
    case DataSensitivityLevel::professional:
        return QStringLiteral("Client docs, business data • Sensitive data redacted automatically");
    case DataSensitivityLevel::highlyConfidential:
        return QStringLiteral("Legal, financial, medical • Maximum redaction • Zero-retention AI");
    }
    // Reached only by a value that matches none of the cases; its row would have an empty
    // description.
    return {};
}

BoardingDataSensitivityNF::BoardingDataSensitivityNF(OnboardingState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    column->addWidget(new OnboardingHeroHeader(
        m_state.navigation().stepLabel(corvane::onboarding::BoardingPageNFEnum::dataSensitivityPage),
        QStringLiteral("How sensitive is your work?"),
        QStringLiteral("Corvane adapts redaction to match. Change anytime in Privacy settings.")));
    column->addStretch(1);
    auto* block = new QWidget;
    block->setMaximumWidth(900);
    block->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* blockColumn = new QVBoxLayout(block);
    blockColumn->setContentsMargins(0, 0, 0, 0);
    blockColumn->setSpacing(14);
    // Each pass adds one entry to each of the four widget lists, so they stay in step with the
    // table. A row that skipped one of them would shift the marks of the rows after it.
    for (const SensitivityRow& spec : sensitivityRows) {
        auto* row = new ChoiceCard;
        row->setAccessibleName(QString::fromUtf8(spec.title));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(18, 18, 18, 18);
        layout->setSpacing(16);
        auto* disc = new RoundedFrame;
        // Margins of 14 on each side leave 48 - 28 = 20 for the icon, its symbol size. The corner
        // radius of 24 set in refresh() is half the side, which makes the frame a circle.
        disc->setFixedSize(48, 48);
        auto* discLayout = new QHBoxLayout(disc);
        discLayout->setContentsMargins(14, 14, 14, 14);
        auto* icon
            = new SymbolView(QString::fromLatin1(spec.icon), 20, onboardingColor(CorvaneTheme::Text::tertiary()));
        discLayout->addWidget(icon);
        layout->addWidget(disc);
        // This layout and the title line inside it have no widget of their own yet. Their labels
        // receive the card as parent when the layouts are added to the card's layout below.
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto* titleLine = new QHBoxLayout;
        titleLine->setSpacing(10);
        titleLine->addWidget(onboardingLabel(
            QString::fromUtf8(spec.title), 17, QFont::Bold, onboardingColor(CorvaneTheme::Text::primary())));
        if (spec.recommended) {
            titleLine->addWidget(recommendedBadge(8, 4));
        }
        titleLine->addStretch(1);
        texts->addLayout(titleLine);
        texts->addWidget(onboardingLabel(
            rowDescription(spec.level), 14, QFont::Normal, onboardingColor(CorvaneTheme::Text::secondary()), true));
        layout->addLayout(texts, 1);
        auto* check = new SymbolView(QStringLiteral("checkmark.circle.fill"), 22, EngineAccent::indigo());
        // The mark's room is kept in unselected rows too, so the description does not wrap anew
        // when the selection moves.
        keepRoomWhenHidden(check);
        layout->addWidget(check);
        // The handler needs its own copy of the level, as the loop's reference is gone by the time
        // of a click.
        const DataSensitivityLevel level = spec.level;
        // No widget is touched here: storing the level leads to refresh() through the
        // subscription. The log entry is written on each click, also when the level was already
        // selected.
        connect(row, &QAbstractButton::clicked, this, [this, level] {
            m_state.choices().selectedDataSensitivity.set(level);
            trackLog(
                QStringLiteral("Onboarding.DataSensitivity.Selected"), { { QStringLiteral("info"), rawValue(level) } });
        });
        blockColumn->addWidget(row);
        m_rows.append(row);
        m_checks.append(check);
        m_discs.append(disc);
        m_icons.append(icon);
    }
    m_banner = new ChoiceBanner;
    blockColumn->addWidget(m_banner);
    // Centred, and never wider than 900.
    auto* centred = new QHBoxLayout;
    // The weights 1, 100 and 1 give the block nearly all the width until it meets its maximum; the
    // rest is then shared by the two sides. In a width of 1000 the block takes 900 and about 50
    // stays free on either side.
    centred->addStretch(1);
    centred->addWidget(block, 100);
    centred->addStretch(1);
    column->addLayout(centred);
    column->addStretch(1);

    m_back = new OnboardingSecondaryCTA(QStringLiteral("Back"), QStringLiteral("arrow.left"));
    connect(m_back, &QAbstractButton::clicked, this, [this] { m_state.navigation().previousPage(); });
    m_continue = new OnboardingPrimaryCTA(QStringLiteral("Continue"), QStringLiteral("arrow.right"));
    connect(m_continue, &QAbstractButton::clicked, this, [this] { m_state.continueAfterDataSensitivityChoice(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new OnboardingScreenScaffold(content, m_back, m_continue));

    m_state.choices().selectedDataSensitivity.subscribe(this, [this](const DataSensitivityLevel&) { refresh(); });
    refresh();
}

// Finds the card by its level's place in the table. The result is null for a level the table does
// not hold, so callers have to allow for that.
ChoiceCard* BoardingDataSensitivityNF::row(DataSensitivityLevel level) const
{
    for (qsizetype index = 0; index < m_rows.size(); ++index) {
        if (sensitivityRows[index].level == level) {
            return m_rows[index];
        }
    }
    return nullptr;
}

// Redraws the whole page from the stored level and keeps nothing between calls, so it may run at
// any time after the build. With professional stored, index 1 gets the indigo icon, the tinted
// disc and the checkmark, while 0 and 2 return to the grey look.
void BoardingDataSensitivityNF::refresh()
{
    const DataSensitivityLevel current = m_state.choices().selectedDataSensitivity.get();
    for (qsizetype index = 0; index < m_rows.size(); ++index) {
        const bool selected = sensitivityRows[index].level == current;
        m_rows[index]->setSelectedLook(selected);
        m_rows[index]->setChecked(selected);
        m_checks[index]->setVisible(selected);
        m_discs[index]->setLook(
            selected ? withOpacity(EngineAccent::indigo(), 0.14) : onboardingColor(CorvaneTheme::Gray::g100()), 24);
        // Passing the table's own symbol again changes only the colour.
        m_icons[index]->setSymbol(QString::fromLatin1(sensitivityRows[index].icon),
            selected ? EngineAccent::indigo() : onboardingColor(CorvaneTheme::Text::tertiary()));
    }
    const QColor secondary = onboardingColor(CorvaneTheme::Text::secondary());
    QString html;
    QString icon;
    // Symbol and text are chosen together so that the banner cannot pair one level's mark with
    // another's promise. Emphasised parts are separate runs, in indigo with weight 600, joined to
    // the plain ones.
    switch (current) {
    case DataSensitivityLevel::general:
        icon = QStringLiteral("bolt.fill");
        html = styledRun(QStringLiteral("Corvane will use cloud AI normally for the fastest responses."), secondary);
        break;
    case DataSensitivityLevel::professional:
        icon = QStringLiteral("checkmark.shield.fill");
        html = styledRun(
                   QStringLiteral("We'll automatically redact sensitive data before every cloud AI call — "), secondary)
            + styledRun(QStringLiteral("exactly like you just saw in the demo."), EngineAccent::indigo(), 600);
        break;
    case DataSensitivityLevel::highlyConfidential:
        icon = QStringLiteral("lock.shield.fill");
        html = styledRun(QStringLiteral("Good call. "), EngineAccent::indigo(), 600)
            + styledRun(QStringLiteral("Corvane will maintain the highest level of data protection."), secondary);
        break;
    }
    m_banner->setContent(icon, html, EngineAccent::indigo(), 0.08, 0.25);
}

// ---- storage ----

BoardingICloudStorageNF::BoardingICloudStorageNF(OnboardingState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new OnboardingHeroHeader(
        m_state.navigation().stepLabel(corvane::onboarding::BoardingPageNFEnum::iCloudStoragePage),
        QStringLiteral("Where should your Brain live?"),
        QStringLiteral("Store your Duzev Arizi data in the cloud for multi-device sync across Brain files, prompts, "
                       "workflows, and chats. Keep it local to keep everything on this device only.")));
    column->addSpacing(24);
    auto* cards = new QHBoxLayout;
    cards->setSpacing(20);
    struct CardSpec
    {
        OnboardingStorageOption option;
        QString icon;
        QString title;
        QString subtitle;
        QStringList bullets;
    };
    // The cloud card has to come first: refresh() and cornerMark() take index 0 for the cloud and
    // 1 for local in the badge and checkmark lists.
    const CardSpec specs[] = {
        { OnboardingStorageOption::icloud, QStringLiteral("icloud.fill"), QStringLiteral("Store Brain in the cloud"),
            QStringLiteral("Syncs across your devices through your cloud folder"),
            { QStringLiteral("Brain files, prompts, workflows, and chats sync"),
                QStringLiteral("Keeps your work in sync across your devices") } },
        { OnboardingStorageOption::local, QStringLiteral("internaldrive.fill"), QStringLiteral("Keep on this computer"),
            QStringLiteral("Everything stays on this device only"),
            { QStringLiteral("No cloud upload for Brain data"), laterWithoutCloudText } },
    };
    for (const CardSpec& spec : specs) {
        auto* card = new ChoiceCard;
        // The card's outline reads this radius when painting; it is set here, before the card is
        // first shown.
        card->radius = 22;
        card->setAccessibleName(spec.title);
        card->setMinimumHeight(260);
        auto* layout = new QVBoxLayout(card);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->setSpacing(16);
        auto* top = new QHBoxLayout;
        auto* tile = new RoundedFrame;
        // The object names in this loop are how refresh() and bulletTexts() find the parts of a
        // card again. refresh() uses the tile, icon and subtitle it finds without a null test, so
        // a name changed here has to be changed there as well.
        tile->setObjectName(QStringLiteral("iconTile"));
        tile->setFixedSize(52, 52);
        auto* tileLayout = new QHBoxLayout(tile);
        tileLayout->setContentsMargins(15, 15, 15, 15);
        auto* icon = new SymbolView(spec.icon, 22, onboardingColor(CorvaneTheme::Text::tertiary()));
        icon->setObjectName(QStringLiteral("icon"));
        tileLayout->addWidget(icon);
        top->addWidget(tile);
        top->addStretch(1);
        // Both cards get a badge and a checkmark in the same corner, hidden at first. refresh()
        // then shows at most one of them on a card.
        QWidget* badge = recommendedBadge(9, 5);
        badge->setVisible(false);
        top->addWidget(badge, 0, Qt::AlignTop);
        auto* check = new SymbolView(QStringLiteral("checkmark.circle.fill"), 22, EngineAccent::indigo());
        check->setVisible(false);
        top->addWidget(check, 0, Qt::AlignTop);
        layout->addLayout(top);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(6);
        texts->addWidget(onboardingLabel(spec.title, 22, QFont::Bold, onboardingColor(CorvaneTheme::Text::primary())));
        auto* subtitle
            = onboardingLabel(spec.subtitle, 14, QFont::Medium, onboardingColor(CorvaneTheme::Text::secondary()), true);
        subtitle->setObjectName(QStringLiteral("subtitle"));
        texts->addWidget(subtitle);
        layout->addLayout(texts);
        auto* bullets = new QVBoxLayout;
        bullets->setSpacing(10);
        for (const QString& bullet : spec.bullets) {
            auto* line = new QHBoxLayout;
            line->setSpacing(8);
            auto* mark
                = new SymbolView(QStringLiteral("checkmark"), 14, onboardingColor(CorvaneTheme::Text::tertiary()));
            mark->setObjectName(QStringLiteral("bulletMark"));
            line->addWidget(mark, 0, Qt::AlignTop);
            QLabel* text
                = onboardingLabel(bullet, 14, QFont::Normal, onboardingColor(CorvaneTheme::Text::secondary()), true);
            text->setObjectName(QStringLiteral("bulletText"));
            // Remembers the one bullet whose wording depends on cloud availability. It is
            // recognised by its text, so the local card's list must keep this very constant;
            // refresh() relies on m_later being set.
            if (bullet == laterWithoutCloudText) {
                m_later = text;
            }
            line->addWidget(text, 1);
            bullets->addLayout(line);
        }
        layout->addLayout(bullets);
        layout->addStretch(1);
        const OnboardingStorageOption option = spec.option;
        connect(card, &QAbstractButton::clicked, this, [this, option] {
            m_state.choices().selectedStorageOption.set(option);
            trackLog(QStringLiteral("Onboarding.StorageChoice.Tapped"),
                { { QStringLiteral("storage"), corvane::onboarding::rawValue(option) } });
        });
        // Equal stretch gives both cards the same width. The top alignment lets each keep its own
        // height, at least 260, instead of being pulled to the height of the row.
        cards->addWidget(card, 1, Qt::AlignTop);
        (option == OnboardingStorageOption::icloud ? m_cloud : m_local) = card;
        m_badges.append(badge);
        m_checks.append(check);
    }
    column->addLayout(cards);
    column->addSpacing(24);
    m_banner = new ChoiceBanner;
    column->addWidget(m_banner);
    column->addStretch(1);

    m_back = new OnboardingSecondaryCTA(QStringLiteral("Back"), QStringLiteral("arrow.left"));
    connect(m_back, &QAbstractButton::clicked, this, [this] { m_state.navigation().previousPage(); });
    m_continue = new OnboardingPrimaryCTA(QStringLiteral("Continue"), QStringLiteral("arrow.right"));
    connect(m_continue, &QAbstractButton::clicked, this, [this] { m_state.continueAfterStorageChoice(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new OnboardingScreenScaffold(content, m_back, m_continue));

    // Two values drive this page: the card looks and the banner depend on the choice and on
    // whether the cloud can be used, so a change in either redraws both.
    m_state.choices().selectedStorageOption.subscribe(this, [this](const OnboardingStorageOption&) { refresh(); });
    m_state.choices().isICloudAvailable.subscribe(this, [this](const bool&) { refresh(); });
    refresh();
}

ChoiceCard* BoardingICloudStorageNF::card(OnboardingStorageOption option) const
{
    return option == OnboardingStorageOption::icloud ? m_cloud : m_local;
}

// Reads the labels rather than the specs, so the result has the availability-dependent bullet as
// it stands after the last refresh.
QStringList BoardingICloudStorageNF::bulletTexts(OnboardingStorageOption option) const
{
    QStringList texts;
    for (const QLabel* text : card(option)->findChildren<QLabel*>(QStringLiteral("bulletText"))) {
        texts.append(text->text());
    }
    return texts;
}

QString BoardingICloudStorageNF::cornerMark(OnboardingStorageOption option) const
{
    const int index = option == OnboardingStorageOption::icloud ? 0 : 1;
    // isHidden() tells whether the mark itself was hidden, even while the page is off screen;
    // isVisible() would then be false for every mark. The result is empty when neither mark is
    // set, as on the cloud card while the cloud is unavailable.
    if (!m_badges[index]->isHidden()) {
        return QStringLiteral("badge");
    }
    return m_checks[index]->isHidden() ? QString() : QStringLiteral("checkmark");
}

void BoardingICloudStorageNF::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Availability may have changed since the page was last seen, so it is asked for at each
    // showing. A change in isICloudAvailable reaches the widgets through the subscription.
    m_state.choices().refreshCloudAvailability();
}

// Derives both cards and the banner from the availability and the stored choice, without altering
// either. With the cloud chosen but unavailable, neither card looks selected; once it is available
// again, the cloud card regains its selected look because the choice was kept.
void BoardingICloudStorageNF::refresh()
{
    const bool available = m_state.choices().isICloudAvailable.get();
    const OnboardingStorageOption chosen = m_state.choices().selectedStorageOption.get();
    for (ChoiceCard* card : { m_cloud, m_local }) {
        const bool isCloud = card == m_cloud;
        const int index = isCloud ? 0 : 1;
        const bool enabled = !isCloud || available;
        const bool selected = isCloud ? (chosen == OnboardingStorageOption::icloud && available)
                                      : chosen == OnboardingStorageOption::local;
        // A disabled button emits no clicked signal, so the cloud cannot be picked here while it
        // is unavailable. The local card is enabled in every case.
        card->setEnabled(enabled);
        card->setSelectedLook(selected);
        // The cloud card carries the badge whenever it can be chosen, and then never the checkmark.
        const bool badge = isCloud && enabled;
        m_badges[index]->setVisible(badge);
        // With the cloud available and local chosen, the cloud card shows its badge and the local
        // card its checkmark. With the cloud chosen, only the badge shows, and the selection is
        // told by the colours.
        m_checks[index]->setVisible(!badge && selected);
        const QColor accent = EngineAccent::indigo();
        card->findChild<RoundedFrame*>(QStringLiteral("iconTile"))
            ->setLook(selected ? withOpacity(accent, 0.16) : onboardingColor(CorvaneTheme::Gray::g100()), 14);
        auto* icon = card->findChild<SymbolView*>(QStringLiteral("icon"));
        // The symbol is read back from the view and set again, so only its colour changes and the
        // specs need not outlive the constructor.
        icon->setSymbol(icon->symbol(), selected ? accent : onboardingColor(CorvaneTheme::Text::tertiary()));
        for (SymbolView* mark : card->findChildren<SymbolView*>(QStringLiteral("bulletMark"))) {
            mark->setSymbol(mark->symbol(), selected ? accent : onboardingColor(CorvaneTheme::Text::tertiary()));
        }
        QLabel* subtitle = card->findChild<QLabel*>(QStringLiteral("subtitle"));
        // palette() gives a copy, so it is changed and set back; WindowText is the role a label
        // draws its text with.
        QPalette palette = subtitle->palette();
        palette.setColor(QPalette::WindowText, selected ? accent : onboardingColor(CorvaneTheme::Text::secondary()));
        subtitle->setPalette(palette);
        // A card that cannot be chosen is dimmed.
        if (!enabled && !card->graphicsEffect()) {
            auto* dim = new QGraphicsOpacityEffect(card);
            dim->setOpacity(0.55);
            card->setGraphicsEffect(dim);
        } else if (enabled && card->graphicsEffect()) {
            // Setting null makes Qt delete the installed effect. The tests on graphicsEffect()
            // keep repeated refreshes from building a new effect each time.
            card->setGraphicsEffect(nullptr);
        }
    }
    m_later->setText(available ? laterWithCloudText : laterWithoutCloudText);
    const QColor secondary = onboardingColor(CorvaneTheme::Text::secondary());
    // Tested before the choice, so the warning shows even when local storage is chosen. The last
    // branch is therefore reached only with the cloud both available and chosen.
    if (!available) {
        m_banner->setContent(QStringLiteral("exclamationmark.triangle.fill"), styledRun(unavailableText, secondary),
            onboardingColor(CorvaneTheme::Semantic::warning()), 0.12, 0.3);
    } else if (chosen == OnboardingStorageOption::local) {
        m_banner->setContent(QStringLiteral("internaldrive.fill"),
            styledRun(
                QStringLiteral(
                    "Your Brain stays on this computer. You can switch to the cloud later from Privacy settings."),
                secondary),
            EngineAccent::indigo(), 0.08, 0.3);
    } else {
        m_banner->setContent(QStringLiteral("icloud.fill"),
            styledRun(
                QStringLiteral("Your Brain will sync across every device that shares this cloud folder."), secondary),
            EngineAccent::indigo(), 0.08, 0.3);
    }
}

} // namespace corvane::ui::onboarding

#include "moc_BoardingChoicePages.cpp"
