/*
 * Builds four onboarding pages, from the privacy choice through the device check and the model
 * choice to the install, along with the progress bar the last one uses. Each page lays out its
 * widgets once in its constructor and then calls its refresh(), which copies the current values
 * from the shared OnboardingState into them. Clicks do not alter the look directly: they write a
 * choice to the state or call one of its steps, and a subscription brings the page back to
 * refresh(). Widgets that belong to one card sit at the same index in parallel lists, so those
 * lists must be filled together and in the same order.
 */
#include "ui/onboarding/BoardingModelPages.h"

#include "onboarding/OnboardingFigures.h"
#include "onboarding/OnboardingState.h"
#include "ui/onboarding/BoardingChoicePages.h"
#include "ui/onboarding/kit/BoardingButtons.h"
#include "ui/onboarding/kit/EngineAccent.h"
#include "ui/onboarding/kit/OnboardingKit.h"
#include "ui/onboarding/kit/RoundedFrame.h"
#include "ui/theme/CorvaneTheme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace corvane::ui::onboarding {

using corvane::onboarding::BoardingPageNFEnum;
using corvane::onboarding::OnboardingPrivacyMode;
using corvane::onboarding::OnboardingState;

namespace {

// The card is at most 720 high: headings a size smaller than the full-window pages' leave the
// choices and warnings under them in view.
constexpr int cardTitleSize = 40;
constexpr int cardDescriptionSize = 18;

/// A rounded tile with a symbol in its middle.
RoundedFrame* iconTile(int size, qreal radius, SymbolView* icon)
{
    // The tile is created without a parent; the layout that later receives it takes it into the
    // widget tree. The icon becomes the tile's child through the layout, so callers may keep both
    // pointers for as long as the page lives.
    auto* tile = new RoundedFrame;
    tile->setFixedSize(size, size);
    tile->setLook(onboardingColor(CorvaneTheme::Background::subtle()), radius);
    auto* layout = new QHBoxLayout(tile);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(icon, 0, Qt::AlignCenter);
    return tile;
}

/// A capsule of small text.
RoundedFrame* capsule(const QString& text, const QColor& textColor, const QColor& fill, int weight = QFont::DemiBold)
{
    auto* pill = new RoundedFrame;
    pill->setLook(fill, -1);
    auto* layout = new QHBoxLayout(pill);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->addWidget(onboardingLabel(text, 12, QFont::Weight(weight), textColor));
    // A fixed policy in both directions keeps the pill at the size of its text plus the margins.
    // Otherwise a row or column with room to spare could stretch it.
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return pill;
}

/// A panel with a symbol beside a column of texts.
OnboardingPanel* iconPanel(SymbolView* icon, const QList<QLabel*>& texts)
{
    // The texts are stacked in the order of the list, and the labels become children of the panel,
    // so a label that must change later has to be kept by the caller, as m_explanationText,
    // m_headline and m_body are.
    auto* panel = new OnboardingPanel;
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    for (QLabel* text : texts) {
        column->addWidget(text);
    }
    // Stretch 1 gives the text column the width the icon leaves over, which the wrapping labels
    // need to break their lines sensibly.
    row->addLayout(column, 1);
    panel->contentLayout()->addLayout(row);
    return panel;
}

/// Draws a selectable card's tile and symbol as selected or not.
void paintSelection(QWidget* tile, SymbolView* icon, const QString& symbol, bool selected)
{
    // The cast is unchecked, so the tile must really be a RoundedFrame. Both callers pass entries
    // of their m_tiles, which are filled from iconTile().
    static_cast<RoundedFrame*>(tile)->setLook(
        onboardingColor(selected ? CorvaneTheme::Primary::p200() : CorvaneTheme::Background::subtle()), 14);
    // The symbol is passed again along with its colour, because setSymbol() takes both; callers
    // therefore need the card's icon name at each refresh, not only when the card is built.
    icon->setSymbol(
        symbol, onboardingColor(selected ? CorvaneTheme::Primary::p500() : CorvaneTheme::Text::secondary()));
}

// The texts of one privacy card. The members point at string literals, which live as long as the
// program, and are turned into QString where they are used.
struct PrivacyCardText
{
    OnboardingPrivacyMode mode;
    const char16_t* icon;
    const char16_t* title;
    const char16_t* subtitle;
    const char16_t* detail;
    const char16_t* badge;
};

// The order is part of the contract: card() and badge() take index 0 for private and 1 for any
// other mode, and refresh() pairs entry `at` with the card at the same index. Reordering or
// inserting an entry means changing those methods too.
const PrivacyCardText privacyCards[] = {
    { OnboardingPrivacyMode::privateMode, u"lock.shield.fill", u"Private",
        u"Everything stays on this computer, including chat answers.",
        u"Built-in local AI, running on an installed on-device engine.", u"Recommended" },
    { OnboardingPrivacyMode::hybrid, u"bolt.badge.shield.checkmark", u"Hybrid",
        u"Keep indexing local and use Corvane or your provider for answers.",
        u"Best if you want faster setup or cloud-quality responses.", u"Flexible" },
};

} // namespace

// ---- privacy mode ----

BoardingPrivacyModeNF::BoardingPrivacyModeNF(OnboardingState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    auto* page = new OnboardingCardPage;
    page->addBlock(new OnboardingIntroBlock(m_state.navigation().stepLabel(BoardingPageNFEnum::privacyModePage),
        QStringLiteral("Choose how private Corvane should feel."),
        QStringLiteral("Your sources stay indexed on this computer either way. The choice here only changes how "
                       "answers are generated."),
        Qt::AlignLeft, cardTitleSize, cardDescriptionSize));
    auto* cards = new QWidget;
    auto* cardRow = new QHBoxLayout(cards);
    cardRow->setContentsMargins(0, 0, 0, 0);
    cardRow->setSpacing(22);
    // One pass makes one card and appends to m_cards, m_badges, m_tiles and m_icons, so index 0 is
    // the private card in all four lists and index 1 the hybrid one.
    for (const PrivacyCardText& text : privacyCards) {
        auto* card = new ChoiceCard;
        card->radius = 24;
        card->setMinimumHeight(240);
        // The card's words are in child labels, not in the button's own text, so a screen reader
        // would have no name for the button without this.
        card->setAccessibleName(QString::fromUtf16(text.title));
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(18);
        auto* header = new QHBoxLayout;
        auto* icon
            = new SymbolView(QString::fromUtf16(text.icon), 22, onboardingColor(CorvaneTheme::Text::secondary()));
        RoundedFrame* tile = iconTile(54, 14, icon);
        header->addWidget(tile);
        header->addStretch(1);
        RoundedFrame* badge = capsule(QString::fromUtf16(text.badge), onboardingColor(CorvaneTheme::Primary::p500()),
            onboardingColor(CorvaneTheme::Primary::subtle()));
        header->addWidget(badge, 0, Qt::AlignTop);
        column->addLayout(header);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(8);
        texts->addWidget(onboardingLabel(
            QString::fromUtf16(text.title), 24, QFont::Bold, onboardingColor(CorvaneTheme::Text::primary())));
        texts->addWidget(onboardingLabel(QString::fromUtf16(text.subtitle), 16, QFont::Medium,
            onboardingColor(CorvaneTheme::Text::primary()), true));
        texts->addWidget(onboardingLabel(QString::fromUtf16(text.detail), 14, QFont::Normal,
            onboardingColor(CorvaneTheme::Text::secondary()), true));
        column->addLayout(texts);
        column->addStretch(1);
        // The lambda runs long after the loop has ended, so it holds its own copy of the mode. A
        // click only stores the choice; the selected look, the badge and the panels follow through
        // the subscription at the end of the constructor.
        const OnboardingPrivacyMode mode = text.mode;
        connect(
            card, &QAbstractButton::clicked, this, [this, mode] { m_state.choices().selectedPrivacyMode.set(mode); });
        // Equal stretch shares the row's width evenly between the cards. The vertical alignment
        // lets a card keep its preferred height instead of being pulled to the height of the row.
        cardRow->addWidget(card, 1, Qt::AlignVCenter);
        m_cards.append(card);
        m_badges.append(badge);
        m_tiles.append(tile);
        m_icons.append(icon);
    }
    page->addBlock(cards);

    auto* warningIcon = new SymbolView(
        QStringLiteral("exclamationmark.triangle.fill"), 18, onboardingColor(CorvaneTheme::Semantic::warning()));
    // The warning and the explanation below are both built and added here, and refresh() shows
    // exactly one of them. The warning's words and symbol are fixed, so only the panel itself is
    // kept as a member.
    m_warning = iconPanel(warningIcon,
        { onboardingLabel(QStringLiteral("Private mode needs an installed on-device engine."), 15, QFont::DemiBold,
              onboardingColor(CorvaneTheme::Text::primary()), true),
            onboardingLabel(QStringLiteral("We’ll route this computer to Hybrid so indexing still stays local and you "
                                           "can keep going right away."),
                14, QFont::Normal, onboardingColor(CorvaneTheme::Text::secondary()), true) });
    page->addBlock(m_warning);
    m_explanationIcon = new SymbolView(QStringLiteral("network"), 18, onboardingColor(CorvaneTheme::Primary::p500()));
    // The label starts empty; refresh() fills it with the sentence for the selected mode before
    // the constructor returns.
    m_explanationText = onboardingLabel({}, 15, QFont::Normal, onboardingColor(CorvaneTheme::Text::secondary()), true);
    m_explanation = iconPanel(m_explanationIcon, { m_explanationText });
    page->addBlock(m_explanation);

    m_back = new OnboardingSecondaryCTA(QStringLiteral("Back"), QStringLiteral("arrow.left"));
    connect(m_back, &QAbstractButton::clicked, this, [this] { m_state.navigation().previousPage(); });
    m_continue = new OnboardingPrimaryCTA(QStringLiteral("Continue"), QStringLiteral("arrow.right"));
    // The page does not choose the next step itself. With private mode selected and no engine to
    // run it, the button reads "Continue with Hybrid", and it is this state call that has to deal
    // with that case as well as the plain ones.
    connect(m_continue, &QAbstractButton::clicked, this, [this] { m_state.continueAfterPrivacyChoice(); });
    page->setFooter(onboardingFooterActions(m_back, m_continue));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    m_state.choices().selectedPrivacyMode.subscribe(this, [this](const OnboardingPrivacyMode&) { refresh(); });
    // The first fill comes last because refresh() touches the cards, both panels and the Continue
    // button. It also switches visibility, and in Qt showing a widget that has no parent yet would
    // open it as a window of its own.
    refresh();
}

ChoiceCard* BoardingPrivacyModeNF::card(OnboardingPrivacyMode mode) const
{
    // Uses value(), so an absent card gives a null pointer and not an out-of-range access. The
    // index follows the order of privacyCards.
    return m_cards.value(mode == OnboardingPrivacyMode::privateMode ? 0 : 1);
}

QString BoardingPrivacyModeNF::badge(OnboardingPrivacyMode mode) const
{
    const int at = mode == OnboardingPrivacyMode::privateMode ? 0 : 1;
    // The text comes from the table, while the hidden flag tells whether the badge shows. With
    // hybrid selected, badge(hybrid) gives "Flexible" and badge(privateMode) gives an empty
    // string.
    return m_badges[at]->isHidden() ? QString() : QString::fromUtf16(privacyCards[at].badge);
}

bool BoardingPrivacyModeNF::isWarningShown() const
{
    // isHidden() reports what refresh() set on the panel itself. isVisible() would also be false
    // while the page has not been shown, which would make the answer depend on the window.
    return !m_warning->isHidden();
}

QString BoardingPrivacyModeNF::panelIcon() const
{
    // The warning's symbol is repeated as a literal since its SymbolView is not kept; it must stay
    // the same as the one given to the warning panel in the constructor.
    return isWarningShown() ? QStringLiteral("exclamationmark.triangle.fill") : m_explanationIcon->symbol();
}

void BoardingPrivacyModeNF::refresh()
{
    // Brings the whole page in line with the stored mode. It reads everything afresh and keeps
    // nothing between calls, so running it twice in a row gives the same page.
    const OnboardingPrivacyMode selected = m_state.choices().selectedPrivacyMode.get();
    for (int at = 0; at < m_cards.size(); ++at) {
        const bool isSelected = privacyCards[at].mode == selected;
        m_cards[at]->setSelectedLook(isSelected);
        m_badges[at]->setVisible(isSelected);
        paintSelection(m_tiles[at], m_icons[at], QString::fromUtf16(privacyCards[at].icon), isSelected);
    }
    // Only private mode can warn. Private without engine support gives true: warning panel and
    // "Continue with Hybrid". Private with support, or hybrid in either case, gives false:
    // explanation panel and "Continue".
    const bool warn = selected == OnboardingPrivacyMode::privateMode && !m_state.supportsBuiltInPrivateMode();
    m_warning->setVisible(warn);
    m_explanation->setVisible(!warn);
    // The explanation is set even when the warning covers it, so its icon and text match the
    // selected mode whenever the panel is shown.
    if (selected == OnboardingPrivacyMode::hybrid) {
        m_explanationIcon->setSymbol(QStringLiteral("network"), onboardingColor(CorvaneTheme::Primary::p500()));
        m_explanationText->setText(QStringLiteral("Hybrid keeps indexing local, then uses Corvane or your configured "
                                                  "provider only when you ask a question."));
    } else {
        m_explanationIcon->setSymbol(QStringLiteral("desktopcomputer"), onboardingColor(CorvaneTheme::Primary::p500()));
        m_explanationText->setText(QStringLiteral(
            "Private keeps indexing and chat local. Corvane will recommend a model for this computer next."));
    }
    m_continue->setText(warn ? QStringLiteral("Continue with Hybrid") : QStringLiteral("Continue"));
    m_continue->setAccessibleName(m_continue->text());
    // "Continue with Hybrid" is wider than "Continue", so the layout has to be told to ask for the
    // button's size again; the accessible name is set beside it for the same reason, to follow the
    // new text.
    m_continue->updateGeometry();
}

// ---- device check ----

BoardingDeviceCheckNF::BoardingDeviceCheckNF(OnboardingState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    auto* page = new OnboardingCardPage;
    page->addBlock(new OnboardingIntroBlock(m_state.navigation().stepLabel(BoardingPageNFEnum::deviceCheckPage),
        QStringLiteral("Checking what this computer can comfortably run."),
        QStringLiteral("We’ll recommend a built-in model that feels fast, stable, and local on this hardware."),
        Qt::AlignLeft, cardTitleSize, cardDescriptionSize));
    auto* readiness = new OnboardingPanel;
    readiness->contentLayout()->setSpacing(22);
    // The bars start without values. refresh() addresses them by fixed positions 0 to 3, so this
    // count and the setValues() calls there must change together.
    for (int row = 0; row < 4; ++row) {
        auto* bar = new OnboardingMetricBarRow;
        readiness->contentLayout()->addWidget(bar);
        m_rows.append(bar);
    }
    page->addBlock(readiness);
    m_headline = onboardingLabel({}, 16, QFont::DemiBold, onboardingColor(CorvaneTheme::Text::primary()), true);
    m_body = onboardingLabel({}, 14, QFont::Normal, onboardingColor(CorvaneTheme::Text::secondary()), true);
    page->addBlock(
        iconPanel(new SymbolView(QStringLiteral("sparkles"), 18, onboardingColor(CorvaneTheme::Semantic::success())),
            { m_headline, m_body }));
    m_back = new OnboardingSecondaryCTA(QStringLiteral("Back"), QStringLiteral("arrow.left"));
    connect(m_back, &QAbstractButton::clicked, this, [this] { m_state.navigation().previousPage(); });
    m_choose = new OnboardingPrimaryCTA(QStringLiteral("Choose model"), QStringLiteral("arrow.right"));
    connect(m_choose, &QAbstractButton::clicked, this, [this] { m_state.nextPage(); });
    page->setFooter(onboardingFooterActions(m_back, m_choose));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    // The machine's facts, the model they recommend and the road the step count reads.
    for (ObservableObject* shown :
        std::initializer_list<ObservableObject*> { &m_state.device(), &m_state.modelChoice(), &m_state.choices() }) {
        // Each of the three objects triggers the same full refresh(), so a change in the device's
        // readings, in the model choice or in the other choices cannot leave one row older than
        // the rest.
        refreshOnChange(this, *shown, [this] { refresh(); });
    }
    refresh();
}

void BoardingDeviceCheckNF::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Asks for new readings at every showing, since figures such as free storage can change
    // between two visits. There is no direct refresh() here: the page relies on its subscription
    // to device() to learn of new values.
    m_state.device().refreshDeviceReadiness();
}

void BoardingDeviceCheckNF::refresh()
{
    // Storage is the one row whose colour depends on its value: the warning colour when the state
    // calls it low, the success colour otherwise. Its score also comes from the whole state,
    // whereas the other three rows take theirs from device().
    const QColor storageTint = onboardingColor(
        m_state.isStorageReadinessLow() ? CorvaneTheme::Semantic::warning() : CorvaneTheme::Semantic::success());
    m_rows[0]->setValues(QStringLiteral("Processor"), m_state.device().processorDisplayName(),
        m_state.device().processorReadinessScore(), onboardingColor(CorvaneTheme::Primary::p500()));
    m_rows[1]->setValues(QStringLiteral("Memory"), m_state.device().memoryDisplayName(),
        m_state.device().memoryReadinessScore(), onboardingColor(CorvaneTheme::Semantic::success()));
    m_rows[2]->setValues(QStringLiteral("Free storage"), m_state.device().freeStorageDisplayName(),
        m_state.storageReadinessScore(), storageTint);
    m_rows[3]->setValues(QStringLiteral("System"), m_state.device().osDisplayName(),
        m_state.device().osReadinessScore(), onboardingColor(CorvaneTheme::Primary::p400()));
    m_headline->setText(m_state.deviceRecommendationHeadline());
    m_body->setText(m_state.device().deviceRecommendationBody());
}

// ---- local model choice ----

BoardingLocalModelChoiceNF::BoardingLocalModelChoiceNF(OnboardingState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    // This page lays itself out instead of using OnboardingCardPage: the intro and the footer
    // buttons stay in place and just the list of cards between them scrolls.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(44, 44, 44, 44);
    column->setSpacing(0);
    column->addWidget(new OnboardingIntroBlock(m_state.navigation().stepLabel(BoardingPageNFEnum::localModelChoicePage),
        QStringLiteral("Pick by the outcome you want."),
        QStringLiteral("No model jargon first. Start with the style that matches your work, and you can always "
                       "change it later."),
        Qt::AlignLeft, 42, 18));
    column->addSpacing(24);

    auto* list = new QWidget;
    auto* cards = new QVBoxLayout(list);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(16);
    for (const corvane::onboarding::OnboardingLocalModelOption& option :
        m_state.modelChoice().onboardingLocalModelCards()) {
        auto* card = new ChoiceCard;
        card->radius = 24;
        card->setAccessibleName(option.title);
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(22, 22, 22, 22);
        row->setSpacing(18);
        auto* icon = new SymbolView(option.iconName, 22, onboardingColor(CorvaneTheme::Text::secondary()));
        RoundedFrame* tile = iconTile(58, 16, icon);
        row->addWidget(tile, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(10);
        auto* titleRow = new QHBoxLayout;
        titleRow->addWidget(
            onboardingLabel(option.title, 23, QFont::Bold, onboardingColor(CorvaneTheme::Text::primary())));
        titleRow->addStretch(1);
        RoundedFrame* badge = capsule(QStringLiteral("Recommended"), onboardingColor(CorvaneTheme::Semantic::success()),
            onboardingColor(CorvaneTheme::Semantic::successBg()));
        badge->setVisible(option.isRecommended);
        titleRow->addWidget(badge);
        texts->addLayout(titleRow);
        texts->addWidget(
            onboardingLabel(option.subtitle, 15, QFont::Medium, onboardingColor(CorvaneTheme::Text::primary()), true));
        texts->addWidget(onboardingLabel(
            option.description, 14, QFont::Normal, onboardingColor(CorvaneTheme::Text::secondary()), true));
        auto* pills = new QHBoxLayout;
        pills->setSpacing(8);
        const QString size = corvane::onboarding::figures::fileByteCount(
            option.model.fileSizeBytes, corvane::onboarding::figures::ByteUnits::megaOrGiga);
        RoundedFrame* sizePill = capsule(size, onboardingColor(CorvaneTheme::Text::secondary()),
            onboardingColor(CorvaneTheme::Background::subtle()), QFont::Medium);
        pills->addWidget(sizePill);
        pills->addWidget(capsule(option.model.name, onboardingColor(CorvaneTheme::Text::secondary()),
            onboardingColor(CorvaneTheme::Background::subtle()), QFont::Medium));
        pills->addStretch(1);
        texts->addLayout(pills);
        row->addLayout(texts, 1);
        // The id is copied because `option` refers to an element of a list that is gone after the
        // loop, while the click handler lives on. The same copy goes into m_ids, which later ties
        // the stored selection back to a card.
        const QString id = option.model.id;
        connect(
            card, &QAbstractButton::clicked, this, [this, id] { m_state.modelChoice().selectedLocalModelId.set(id); });
        cards->addWidget(card);
        m_cards.append(card);
        m_ids.append(id);
        m_badges.append(badge);
        // The capsule holds a single label, which became its child when it was added to the
        // layout, so findChild() finds exactly that one. sizeText() reads its text later.
        m_sizes.append(sizePill->findChild<QLabel*>());
        m_tiles.append(tile);
        m_icons.append(icon);
    }
    // Only models that can be had are cards: with none, the page says so instead of showing an
    // empty list with a button that does nothing.
    m_noModel = onboardingLabel(QStringLiteral("No on-device model can be had on this computer yet: none is here, "
                                               "and none has a download for it. Go back and choose another mode."),
        15, QFont::Medium, onboardingColor(CorvaneTheme::Text::secondary()), true);
    m_noModel->setObjectName(QStringLiteral("noModelNotice"));
    m_noModel->setVisible(m_cards.isEmpty());
    cards->addWidget(m_noModel);
    cards->addStretch(1);
    auto* scroll = onboardingScroll(list);
    m_scroll = scroll;
    setProperty(scrollsItsOwnListProperty, true);
    // Stretch 1 hands the spare height to the scroll area, which keeps the divider and the buttons
    // at the bottom edge.
    column->addWidget(scroll, 1);

    column->addSpacing(20);
    auto* divider = new RoundedFrame;
    divider->setFixedHeight(1);
    divider->setLook(onboardingColor(CorvaneTheme::border()), 0);
    column->addWidget(divider);
    column->addSpacing(20);

    m_back = new OnboardingSecondaryCTA(QStringLiteral("Back"), QStringLiteral("arrow.left"));
    connect(m_back, &QAbstractButton::clicked, this, [this] { m_state.navigation().previousPage(); });
    m_install = new OnboardingPrimaryCTA(QStringLiteral("Install model"), QStringLiteral("arrow.right"));
    connect(m_install, &QAbstractButton::clicked, this, [this] { m_state.beginSelectedModelPreparation(); });
    column->addWidget(onboardingFooterActions(m_back, m_install));
    // Only the selected id is watched. The cards themselves are made once in the constructor, so a
    // change of selection restyles them and does not rebuild the list.
    m_state.modelChoice().selectedLocalModelId.subscribe(this, [this](const QString&) { refresh(); });
    refresh();
}

void BoardingLocalModelChoiceNF::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The model chosen for this computer may be the last card: it is scrolled into view once the
    // page has its size, so the user sees what "Install model" installs.
    QTimer::singleShot(0, this, [this] {
        // indexOf() gives -1 when nothing is selected or the selected id has no card; then the
        // list stays where it is. For example, with ids a, b, c and c selected, the index is 2 and
        // the third card is scrolled into view.
        const qsizetype chosen = m_ids.indexOf(m_state.modelChoice().selectedLocalModelId.get());
        if (chosen >= 0) {
            m_scroll->ensureWidgetVisible(m_cards.at(chosen), 0, 0);
        }
    });
}

bool BoardingLocalModelChoiceNF::isRecommendedShown(int card) const
{
    // `card` must be the index of an existing card: for any other number value() returns a null
    // pointer, which is dereferenced here. The same holds for sizeText().
    return !m_badges.value(card)->isHidden();
}

QString BoardingLocalModelChoiceNF::sizeText(int card) const
{
    return m_sizes.value(card)->text();
}

void BoardingLocalModelChoiceNF::refresh()
{
    // The options are read again only for their icon names. They are matched to the cards by
    // position, so their order must be the one the constructor saw; value() gives a default
    // option, with an empty icon name, should the list be shorter now.
    const QList<corvane::onboarding::OnboardingLocalModelOption> options
        = m_state.modelChoice().onboardingLocalModelCards();
    for (int at = 0; at < m_cards.size(); ++at) {
        const bool selected = m_ids[at] == m_state.modelChoice().selectedLocalModelId.get();
        m_cards[at]->setSelectedLook(selected);
        paintSelection(m_tiles[at], m_icons[at], options.value(at).iconName, selected);
    }
    // Disabled, the button is drawn faded and takes no clicks.
    m_install->setEnabled(m_state.modelChoice().selectedLocalModel().has_value());
}

// ---- local model download ----

InstallProgressBar::InstallProgressBar(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(10);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void InstallProgressBar::setProgress(double progress)
{
    // The finite check comes first because std::clamp() passes NaN through, and a NaN width would
    // reach the painter. So 1.3 becomes 1, -0.2 becomes 0, and NaN or either infinity becomes 0.
    m_progress = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    update();
}

void InstallProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    // Half the height as radius makes the ends full half circles: at the fixed height of 10 the
    // radius is 5.
    track.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.fillPath(track, onboardingColor(CorvaneTheme::Gray::g200()));
    if (m_progress > 0) {
        QPainterPath fill;
        // The fill is never narrower than it is high, so its rounded ends keep their shape. On a
        // bar 400 wide, 1% would be 4 and is drawn 10 wide, a full dot, while 25% is drawn at its
        // true 100. At exactly 0 nothing is drawn over the track.
        fill.addRoundedRect(
            QRectF(0, 0, std::max(qreal(height()), width() * m_progress), height()), height() / 2.0, height() / 2.0);
        painter.fillPath(fill, onboardingColor(CorvaneTheme::Primary::p500()));
    }
}

BoardingLocalModelDownloadNF::BoardingLocalModelDownloadNF(OnboardingState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    auto* page = new OnboardingCardPage;
    // Makes one intro block and adds it to the page. It is called twice, for the installing and
    // the failed wording; both blocks stay on the page with the same step label, and refresh()
    // shows one of them.
    const auto heading = [this, page](const QString& title, const QString& description) {
        auto* block
            = new OnboardingIntroBlock(m_state.navigation().stepLabel(BoardingPageNFEnum::localModelDownloadPage),
                title, description, Qt::AlignLeft, cardTitleSize, cardDescriptionSize);
        page->addBlock(block);
        return block;
    };
    m_installing = heading(QStringLiteral("Your private AI is getting ready."),
        QStringLiteral("This installs once with the on-device engine, then lives on this computer. If you don’t want "
                       "to wait here, you can jump straight into your Brain."));
    // Over a failed install the page says so: nothing is getting ready any more.
    m_failed = heading(QStringLiteral("Your private AI could not be set up."),
        QStringLiteral("The reason is below. Retry the install, or go back and choose another model. In private "
                       "mode your Brain answers once a model is on this computer."));
    auto* progress = new OnboardingPanel;
    progress->contentLayout()->setSpacing(22);
    auto* head = new QVBoxLayout;
    head->setSpacing(12);
    auto* circle = new RoundedFrame;
    circle->setFixedSize(78, 78);
    circle->setLook(onboardingColor(CorvaneTheme::Primary::subtle()), -1);
    auto* circleLayout = new QHBoxLayout(circle);
    circleLayout->setContentsMargins(0, 0, 0, 0);
    circleLayout->addWidget(
        new SymbolView(QStringLiteral("brain.head.profile"), 28, onboardingColor(CorvaneTheme::Primary::p500())), 0,
        Qt::AlignCenter);
    head->addWidget(circle, 0, Qt::AlignHCenter);
    m_title = onboardingLabel({}, 24, QFont::Bold, onboardingColor(CorvaneTheme::Text::primary()));
    m_title->setAlignment(Qt::AlignCenter);
    head->addWidget(m_title);
    m_status = onboardingLabel({}, 15, QFont::Normal, onboardingColor(CorvaneTheme::Text::secondary()), true);
    m_status->setAlignment(Qt::AlignCenter);
    head->addWidget(m_status);
    progress->contentLayout()->addLayout(head);
    m_bar = new InstallProgressBar;
    progress->contentLayout()->addWidget(m_bar);
    auto* lines = new QHBoxLayout;
    m_bytes = onboardingLabel({}, 13, QFont::Medium, onboardingColor(CorvaneTheme::Text::secondary()));
    m_footnote = onboardingLabel({}, 13, QFont::Normal, onboardingColor(CorvaneTheme::Text::tertiary()));
    lines->addWidget(m_bytes);
    lines->addStretch(1);
    lines->addWidget(m_footnote);
    progress->contentLayout()->addLayout(lines);
    // Names who answers while the model is still missing. refresh() hides the label when the state
    // has no such answerer, so it leaves no empty line in the panel.
    m_answerer = onboardingLabel({}, 14, QFont::Medium, onboardingColor(CorvaneTheme::Text::primary()), true);
    m_answerer->setObjectName(QStringLiteral("answererUntilModelArrives"));
    m_answerer->setAlignment(Qt::AlignCenter);
    progress->contentLayout()->addWidget(m_answerer);
    page->addBlock(progress);

    auto* promises = new OnboardingPanel;
    // Kept as a member because refresh() hides this panel after a failed install, when its
    // promises would contradict the heading.
    m_promises = promises;
    promises->contentLayout()->setSpacing(12);
    for (const QString& promise : { QStringLiteral("Installs once and stays on this computer."),
             QStringLiteral("Your indexed documents remain local in private mode."),
             QStringLiteral("You can keep browsing tips and sources while the model finishes loading.") }) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(new SymbolView(QStringLiteral("checkmark.circle.fill"), 15,
                           onboardingColor(CorvaneTheme::Semantic::success())),
            0, Qt::AlignTop);
        row->addWidget(
            onboardingLabel(promise, 14, QFont::Normal, onboardingColor(CorvaneTheme::Text::secondary()), true), 1);
        promises->contentLayout()->addLayout(row);
    }
    page->addBlock(promises);

    m_back = new OnboardingSecondaryCTA(QStringLiteral("Back"), QStringLiteral("arrow.left"));
    connect(m_back, &QAbstractButton::clicked, this, [this] { m_state.navigation().previousPage(); });
    m_goNow = new OnboardingSecondaryCTA(QStringLiteral("Go to Brain now"), QStringLiteral("arrow.right.circle"));
    connect(m_goNow, &QAbstractButton::clicked, this, [this] { m_state.continueToAskBrainWhileInstalling(); });
    m_primary = new OnboardingPrimaryCTA(QStringLiteral("Keep going"), QStringLiteral("arrow.right"));
    connect(m_primary, &QAbstractButton::clicked, this, [this] { m_state.continueAfterLocalModelDownload(); });
    m_retry = new OnboardingSecondaryCTA(QStringLiteral("Retry"), QStringLiteral("arrow.clockwise"));
    m_retry->setObjectName(QStringLiteral("retryInstall"));
    connect(m_retry, &QAbstractButton::clicked, this, [this] {
        // The count goes up before the install starts: if the call changes the state at once and
        // so runs refresh(), the status line already carries the new attempt number.
        ++m_attempts;
        m_state.beginSelectedModelPreparation();
    });
    auto* trailing = new QWidget;
    auto* trailingRow = new QHBoxLayout(trailing);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    trailingRow->setSpacing(12);
    // The three buttons share the trailing side of the footer, and refresh() hides those that do
    // not apply. The primary one is always there and comes last, so it keeps the outer edge.
    trailingRow->addWidget(m_retry);
    trailingRow->addWidget(m_goNow);
    trailingRow->addWidget(m_primary);
    page->setFooter(onboardingFooterActions(m_back, trailing));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    // The whole state: who answers meanwhile is the chat model's word, not only the runtime's.
    refreshOnChange(this, m_state, [this] { refresh(); });
    refresh();
}

void BoardingLocalModelDownloadNF::showEvent(QShowEvent* event)
{
    // The preparation starts at each showing, including a return to this page, so
    // beginSelectedModelPreparation() can run again after "Install model" has already called it.
    // Passing `this` as the timer's context drops the pending call if the page is destroyed first.
    QWidget::showEvent(event);
    // On the next turn: the page is shown while the state is still moving to it.
    QTimer::singleShot(0, this, [this] { m_state.beginSelectedModelPreparation(); });
}

void BoardingLocalModelDownloadNF::refresh()
{
    // No selected model is a valid case here: the title then falls back to "Preparing model" and
    // the remaining lines still come from the state.
    const std::optional<OfflineModel> model = m_state.modelChoice().selectedLocalModel();
    m_title->setText(model ? model->name : QStringLiteral("Preparing model"));
    // This one flag swaps the page between its two faces: failed shows the other heading and
    // "Retry" and hides the promises, and a retry that leaves the error state turns all of it
    // back.
    const bool failed = m_state.modelChoice().localModelState() == OfflineModelState::error;
    // Offline, a retry fails at once with the same words: without this the page looks untouched.
    const QString tried = failed && m_attempts > 1
        ? QStringLiteral("Tried again (attempt %1), without success. ").arg(m_attempts)
        : QString();
    // The prefix ends in a space so that it joins the state's own line. With two attempts counted
    // and an error, the text starts "Tried again (attempt 2), without success." and the reason
    // follows; outside the error state the prefix is empty.
    m_status->setText(tried + m_state.modelChoice().localModelInstallStatusLine());
    m_bar->setProgress(m_state.modelChoice().localModelInstallProgress());
    m_bytes->setText(m_state.modelChoice().localModelInstallProgressLine());
    m_footnote->setText(m_state.modelChoice().localModelInstallFootnote());
    const std::optional<QString> answerer = m_state.chatModel().answererUntilModelArrives();
    m_answerer->setText(answerer.value_or(QString()));
    m_answerer->setVisible(answerer.has_value());
    // Readiness is separate from failure. While installing, "Go to Brain now" and "Keep going"
    // show; once ready, only "Ask your Brain" is left beside "Back"; after a failure with no model
    // ready, "Retry" joins the first two.
    const bool ready = m_state.modelChoice().isSelectedLocalModelReady();
    m_installing->setVisible(!failed);
    m_failed->setVisible(failed);
    m_promises->setVisible(!failed);
    m_retry->setVisible(failed);
    m_goNow->setVisible(!ready);
    m_primary->setText(ready ? QStringLiteral("Ask your Brain") : QStringLiteral("Keep going"));
    m_primary->setAccessibleName(m_primary->text());
    m_primary->updateGeometry();
}

} // namespace corvane::ui::onboarding

#include "moc_BoardingModelPages.cpp"
