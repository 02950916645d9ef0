/*
 * Builds a page where the user asks a first question about their own sources, with a brain summary
 * and suggested questions on the left and a chat on the right. The constructor lays out empty
 * labels once, and refresh fills them from the shared state, rebuilding source rows and question
 * buttons only when their texts differ. Clicking a suggestion sends it through the file chat and
 * copies it into the chat panel's field. Showing the page starts the indexing watch and may
 * request questions; hiding it stops the watch. A banner reports on the model's preparation and
 * offers other actions when that failed.
 */
#include "ui/onboarding/brain/BoardingAskBrainNF.h"

#include "foundation/Tasks.h"
#include "onboarding/OnboardingState.h"
#include "ui/kit/BrainIconView.h"
#include "ui/onboarding/brain/BrainDemoParts.h"
#include "ui/onboarding/kit/EngineAccent.h"
#include "ui/onboarding/kit/OnboardingKit.h"
#include "ui/onboarding/kit/RoundedFrame.h"
#include "ui/theme/CorvaneTheme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::ui::onboarding {

using corvane::onboarding::BoardingPageNFEnum;
using corvane::onboarding::OnboardingState;

using demo::accent;
using demo::primaryText;
using demo::secondaryText;

namespace {

/// A suggested first question: its whole title, wrapped to the column's width (a title longer
/// than the column would otherwise run past it), over the whole tap target.
class QuestionButton : public QPushButton
{
public:
    explicit QuestionButton(const QString& title)
    {
        setCursor(Qt::PointingHandCursor);
        // The button has no text of its own, because a label inside it draws the title, so
        // assistive tools need the name set here.
        setAccessibleName(title);
        setToolTip(title);
        setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 12px; }")
                          .arg(onboardingColor(CorvaneTheme::Primary::subtle()).name(QColor::HexArgb)));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(12, 12, 12, 12);
        auto* label = new QLabel(title);
        // Question titles are shown literally: characters that look like markup are not
        // interpreted.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setFont(onboardingFont(13, QFont::Medium));
        // Without this the label would sit between the pointer and the button, and could take the
        // presses meant for it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A long question wraps inside the column's fixed width rather than widening the column
        // past its scroll area, which would cut the questions below it out of reach.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        label->setStyleSheet(QStringLiteral("QLabel { color: %1; } QLabel:disabled { color: %2; }")
                                 .arg(accent().name(), onboardingColor(CorvaneTheme::Text::tertiary()).name()));
        layout->addWidget(label);
    }

    // QPushButton works out its size from its own text and icon, which are empty here. Asking the
    // layout instead makes the button as tall as its wrapped label plus the 12 pixel margins.
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }
};

/// The two columns. Both scroll inside themselves, so the row's least height is all it asks of
/// the page, whatever the width: it is not laid out height-for-width, or the page would hold it
/// at its full height and squeeze the texts above it instead.
class ColumnsRow : public QWidget
{
public:
    using QWidget::QWidget;
    bool hasHeightForWidth() const override { return false; }
};

} // namespace

BoardingAskBrainNF::BoardingAskBrainNF(OnboardingState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(36, 36, 36, 36);
    root->setSpacing(0);
    // The header, the banner and the columns scroll and the footer stays: a banner over the chat on a
    // short screen never pushes Finish setup out of the window.
    auto* body = new QWidget;
    auto* page = new QVBoxLayout(body);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto* header = new QVBoxLayout;
    header->setSpacing(14);
    header->addWidget(
        new OnboardingStepBadge(m_state.navigation().stepLabel(BoardingPageNFEnum::askBrainPage)), 0, Qt::AlignLeft);
    m_title = new QLabel;
    // The title contains the brain's name, which is shown as typed and never read as rich text.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    QFont serif = onboardingFont(42, QFont::Bold);
    serif.setFamilies({ QStringLiteral("serif") });
    serif.setStyleHint(QFont::Serif);
    m_title->setFont(serif);
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, primaryText());
    m_title->setPalette(palette);
    header->addWidget(m_title);
    auto* subtitle
        = onboardingLabel(QStringLiteral("Your first answer should come from your own sources, not a canned "
                                         "demo. We’ll keep the setup details out of the way and surface what "
                                         "matters."),
            18, QFont::Normal, secondaryText(), true);
    subtitle->setMaximumWidth(920);
    header->addWidget(subtitle);
    page->addLayout(header);
    page->addSpacing(20);

    m_banner = makeBanner();
    page->addWidget(m_banner);

    m_columns = new ColumnsRow;
    auto* columns = new QHBoxLayout(m_columns);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(24);
    // The left column has a fixed width of 300 and the chat takes what remains: in a row of 1000
    // pixels, 1000 - 300 - 24 of spacing leaves the chat 676.
    columns->addWidget(makeLeftColumn());
    auto* chatPanel = new OnboardingPanel;
    m_chat
        = new OnboardingChatPanel(fileConversation(m_state, FileChatPlace::askBrainColumn), ChatBubble::Style::panel);
    chatPanel->contentLayout()->addWidget(m_chat);
    columns->addWidget(chatPanel, 1);
    page->addWidget(m_columns, 1);
    auto* scroll = onboardingScroll(body);
    // Only the scroll area stretches. The divider and footer below are added to the root layout
    // and not to the scrolled body, which is what keeps them in place.
    root->addWidget(scroll, 1);

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(onboardingColor(CorvaneTheme::border()).name()));
    root->addSpacing(20);
    root->addWidget(divider);
    root->addSpacing(18);
    auto* footer = new QHBoxLayout;
    auto* back = new OnboardingSecondaryCTA(QStringLiteral("Back"), QStringLiteral("arrow.left"));
    m_back = back;
    connect(back, &QAbstractButton::clicked, this, [this] { m_state.navigation().previousPage(); });
    footer->addWidget(back);
    footer->addStretch(1);
    m_finish = new OnboardingPrimaryCTA(QStringLiteral("Finish setup"), QStringLiteral("arrow.right"));
    connect(m_finish, &QAbstractButton::clicked, this, [this] { m_state.nextPage(); });
    footer->addWidget(m_finish);
    root->addLayout(footer);

    // Registered once every widget exists, since refresh uses the labels, bar, buttons and columns
    // without null checks. The file intake is registered as well as the state, and the direct call
    // below fills the page for the first time.
    refreshOnChange(m_state, this, [this] { refresh(); });
    refreshOnChange(m_state.brain().fileIntake(), this, [this] { refresh(); });
    refresh();
}

QWidget* BoardingAskBrainNF::makeBanner()
{
    auto* wrapper = new QWidget;
    auto* outer = new QVBoxLayout(wrapper);
    // The gap under the banner belongs to this wrapper. Hiding the wrapper therefore removes the
    // gap too, where spacing added to the page would stay behind as an empty strip.
    outer->setContentsMargins(0, 0, 0, 18);
    auto* panel = new OnboardingPanel;
    QVBoxLayout* content = panel->contentLayout();
    content->setSpacing(14);
    auto* top = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    // The texts start out empty; refresh sets them from the current progress, even while the
    // banner is hidden.
    m_bannerHeadline = onboardingLabel(QString(), 16, QFont::DemiBold, primaryText());
    m_bannerBody = onboardingLabel(QString(), 14, QFont::Normal, secondaryText(), true);
    texts->addWidget(m_bannerHeadline);
    texts->addWidget(m_bannerBody);
    top->addLayout(texts, 1);
    m_bannerBadge = onboardingLabel(QString(), 12, QFont::DemiBold, accent());
    m_bannerBadge->setContentsMargins(10, 6, 10, 6);
    m_bannerBadge->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;")
                                     .arg(onboardingColor(CorvaneTheme::Primary::subtle()).name(QColor::HexArgb)));
    top->addWidget(m_bannerBadge, 0, Qt::AlignTop);
    content->addLayout(top);
    m_bannerBar = new QProgressBar;
    // A progress bar takes whole numbers, so the fraction is scaled to thousandths: refresh turns
    // 0.425 into 425. The two scales have to change together.
    m_bannerBar->setRange(0, 1000);
    m_bannerBar->setTextVisible(false);
    m_bannerBar->setFixedHeight(6);
    content->addWidget(m_bannerBar);
    // A fixed pair of tip labels is created here and reused. refresh changes only their texts, so
    // more than two tips would need more labels.
    for (int i = 0; i < 2; ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(
            new SymbolView(QStringLiteral("sparkles"), 11, onboardingColor(CorvaneTheme::Semantic::success())), 0,
            Qt::AlignTop);
        auto* tip = onboardingLabel(QString(), 13, QFont::Normal, secondaryText(), true);
        row->addWidget(tip, 1);
        m_tips << tip;
        content->addLayout(row);
    }
    // Retry and Change model share one container, so refresh can show or hide them with a single
    // call. They take the bar's place when the model has failed.
    m_bannerActions = new QWidget;
    auto* actions = new QHBoxLayout(m_bannerActions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(12);
    auto* retry = new OnboardingSecondaryCTA(QStringLiteral("Retry"), QStringLiteral("arrow.clockwise"));
    retry->setObjectName(QStringLiteral("retryModel"));
    m_retryModel = retry;
    connect(retry, &QAbstractButton::clicked, this, [this] { m_state.beginSelectedModelPreparation(); });
    auto* choose = new OnboardingSecondaryCTA(QStringLiteral("Change model"), QStringLiteral("cpu"));
    choose->setObjectName(QStringLiteral("chooseModel"));
    m_chooseModel = choose;
    connect(choose, &QAbstractButton::clicked, this, [this] { m_state.chooseAnotherLocalModel(); });
    actions->addWidget(retry);
    actions->addWidget(choose);
    actions->addStretch(1);
    content->addWidget(m_bannerActions);
    outer->addWidget(panel);
    return wrapper;
}

QWidget* BoardingAskBrainNF::makeLeftColumn()
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, which lets its labels wrap; with the horizontal
    // bar off, anything wider could not be scrolled to.
    scroll->setWidgetResizable(true);
    scroll->setFixedWidth(300);
    // A bar that is always present keeps the usable width constant. If it came and went, the texts
    // would wrap anew whenever the content grew past the visible height.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 2, 0);
    column->setSpacing(18);

    auto* brainCard = new OnboardingPanel;
    QVBoxLayout* brain = brainCard->contentLayout();
    brain->setSpacing(14);
    auto* identity = new QHBoxLayout;
    identity->setSpacing(12);
    auto* tile = new RoundedFrame;
    tile->setLook(accent(), 12);
    tile->setFixedSize(44, 44);
    auto* tileLayout = new QHBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    m_icon = new BrainIconView(m_state.brain().selectedBrainIcon.get(), 20, AdaptiveColor::fixed(Qt::white));
    tileLayout->addWidget(m_icon, 0, Qt::AlignCenter);
    identity->addWidget(tile);
    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    // A long brain name or summary wraps inside the column's fixed width.
    m_name = onboardingLabel(QString(), 17, QFont::DemiBold, primaryText(), true);
    m_summary = onboardingLabel(QString(), 13, QFont::Normal, secondaryText(), true);
    names->addWidget(m_name);
    names->addWidget(m_summary);
    identity->addLayout(names, 1);
    brain->addLayout(identity);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    brain->addWidget(divider);
    // Left empty here: refresh owns the rows in this layout and replaces them as a set when the
    // source names change.
    m_sourceRows = new QVBoxLayout;
    m_sourceRows->setSpacing(8);
    brain->addLayout(m_sourceRows);
    column->addWidget(brainCard);

    auto* questionsCard = new OnboardingPanel;
    QVBoxLayout* questions = questionsCard->contentLayout();
    questions->setSpacing(14);
    questions->addWidget(
        onboardingLabel(QStringLiteral("Suggested first questions"), 15, QFont::DemiBold, primaryText()));
    // Holds only the question buttons. The placeholder sits outside it, so clearing the questions
    // does not touch the placeholder.
    m_questionColumn = new QVBoxLayout;
    m_questionColumn->setSpacing(10);
    questions->addLayout(m_questionColumn);
    m_placeholder = onboardingLabel(QString(), 13, QFont::Normal, secondaryText(), true);
    questions->addWidget(m_placeholder);
    column->addWidget(questionsCard);
    column->addStretch(1);
    // setWidget turns on the content's background filling, so that has to be switched off after
    // this call and not before. With viewport and content both unfilled, the page's own background
    // shows between the cards.
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

QStringList BoardingAskBrainNF::listedSources() const
{
    // These are the names last drawn by refresh, at most five, and not a fresh reading of the
    // brain's sources.
    return m_listed;
}

void BoardingAskBrainNF::refresh()
{
    const QString name = m_state.brain().selectedBrainNameDisplay();
    m_title->setText(QStringLiteral("Ask ") + name + QStringLiteral(" anything."));
    m_name->setText(name);
    m_summary->setText(m_state.brain().brainSourceSummary());
    m_icon->setIconString(m_state.brain().selectedBrainIcon.get());

    // Of seven sources the first five are listed. The comparison below leaves the rows alone when
    // these names are unchanged, so a source added beyond the fifth rebuilds nothing.
    const QStringList listed = m_state.brain().onboardingSourceDisplayNames().mid(0, 5);
    if (listed != m_listed) {
        m_listed = listed;
        // takeAt passes ownership of the item to the caller, so each one is deleted here. The icon
        // and label belong to the parent widget and not to the row's layout; deleting the layout
        // alone would leave them on screen, hence the inner loop.
        while (QLayoutItem* item = m_sourceRows->takeAt(0)) {
            if (QLayout* row = item->layout()) {
                while (QLayoutItem* inner = row->takeAt(0)) {
                    if (inner->widget()) {
                        inner->widget()->deleteLater();
                    }
                    delete inner;
                }
            }
            delete item;
        }
        for (const QString& source : listed) {
            auto* row = new QHBoxLayout;
            row->setSpacing(8);
            row->addWidget(new SymbolView(QStringLiteral("doc.text"), 11, accent()));
            auto* label = onboardingLabel(source, 13, QFont::Normal, secondaryText());
            // An ignored width hint keeps a long source name from asking for more room than the
            // column has.
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            row->addWidget(label, 1);
            m_sourceRows->addLayout(row);
        }
    }

    QStringList titles;
    // At most four suggestions are taken, in the order the file chat holds them.
    for (const GeneratedQuestion& question : m_state.fileChat().generatedQuestions.get().mid(0, 4)) {
        titles << question.title;
    }
    // Unchanged titles keep their buttons, so the frequent refreshes do not destroy one that is
    // being pressed or has the keyboard focus.
    if (titles != m_questionTitles) {
        m_questionTitles = titles;
        for (QAbstractButton* button : std::as_const(m_questions)) {
            // Deletion is deferred because a refresh can be set off from inside a button's own
            // click; the button then lives until control is back in the event loop.
            button->deleteLater();
        }
        m_questions.clear();
        for (const QString& title : titles) {
            auto* button = new QuestionButton(title);
            // The title is copied into the handler and so does not depend on the list, which the
            // next change replaces. The chat field receives it only if the message was accepted.
            connect(button, &QAbstractButton::clicked, this, [this, title] {
                if (m_state.fileChat().sendFileMessage(title, true)) {
                    m_chat->field()->setText(title);
                }
            });
            m_questionColumn->addWidget(button);
            m_questions << button;
        }
    }
    // The placeholder shows only while there are no suggestions, and its text tells a user whose
    // questions are still to come from one who has no sources yet.
    m_placeholder->setVisible(titles.isEmpty());
    m_placeholder->setText(m_state.brain().hasImportedSources()
            ? QStringLiteral("We’re preparing question suggestions from your content.")
            : QStringLiteral("Add a source first and Corvane will suggest useful questions here."));
    // A question asked while an answer runs would overlap it.
    const bool open = m_state.fileChat().canAskQuestionsNow() && !m_state.fileChat().isLoadingFileResponse.get();
    // Done on every refresh and not just after a rebuild, because an answer can start or finish
    // while the titles stay the same.
    for (QAbstractButton* button : std::as_const(m_questions)) {
        button->setEnabled(open);
    }

    // Visibility comes from the model choice, while the contents come from the file chat's
    // progress.
    m_banner->setVisible(m_state.modelChoice().shouldShowInlineModelProgress());
    const corvane::onboarding::figures::InlineProgress progress = m_state.fileChat().inlineProgress();
    m_bannerHeadline->setText(progress.headline);
    m_bannerBody->setText(progress.body);
    m_bannerBadge->setText(progress.badge);
    m_bannerBar->setValue(int(progress.value * 1000));
    // The bar and the action buttons exclude each other: a failed model shows the buttons, any
    // other state shows the bar.
    m_bannerBar->setVisible(!progress.modelFailed);
    m_bannerActions->setVisible(progress.modelFailed);
    // A failure reads in the error colour, not in the calm colour of progress.
    const QColor badgeInk = progress.modelFailed ? onboardingColor(CorvaneTheme::Semantic::error()) : accent();
    // Setting a style sheet replaces the previous one whole, so the background and radius given in
    // makeBanner are repeated here next to the text colour.
    m_bannerBadge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 12px;")
                                     .arg(badgeInk.name(QColor::HexArgb),
                                         onboardingColor(CorvaneTheme::Primary::subtle()).name(QColor::HexArgb)));
    const QStringList& tips = progress.tips;
    for (qsizetype i = 0; i < m_tips.size(); ++i) {
        // value(i) gives an empty string past the end, so with one tip the second label is cleared
        // and keeps no text from an earlier state.
        m_tips.at(i)->setText(tips.value(i));
    }
    // Never a dead end: a user who skipped the brain pages has nothing to ask about here and
    // finishes the setup all the same (sources can be added from the brain window later).
    m_finish->setEnabled(true);
}

int BoardingAskBrainNF::heightForWidth(int width) const
{
    // The window's page scroller makes the page as high as this asks. The columns scroll inside
    // themselves, so the page asks for its texts' full height but only for the columns' least: the
    // footer then stays at the foot of the window, under the model's card too, and the page itself
    // scrolls only once the window is smaller than that.
    const int columnsGive = std::max(0, m_columns->sizeHint().height() - m_columns->minimumSizeHint().height());
    // If the layout asks for 1100 and the columns would like 600 but can do with 200, the page
    // gives back 400 and asks for 700. The lower bound of 0 above means the columns can never add
    // to the height.
    return layout()->totalHeightForWidth(width) - columnsGive;
}

void BoardingAskBrainNF::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The brain is ensured first, because the watch and the question request below work on it.
    m_state.brain().ensureOnboardingBrainCreatedIfNeeded();
    m_state.brain().startIndexingWatch();
    detach(m_state.chatModel().refreshChatProviderPlace(), QStringLiteral("[AskBrain] Provider place"));
    // Questions are requested only when the sources can be searched and none have been generated,
    // so returning to the page keeps the existing suggestions.
    if (m_state.brain().sourcesSearchable() && m_state.fileChat().generatedQuestions.get().isEmpty()) {
        detach(m_state.fileChat().generateQuestionsFromFile(), QStringLiteral("[AskBrain] Questions"));
    }
    // The constructor's refresh may be long out of date by now, and the calls above may have
    // changed the brain.
    refresh();
}

void BoardingAskBrainNF::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Pairs with startIndexingWatch in showEvent, so the watch runs only while the page is shown.
    m_state.brain().stopIndexingWatch();
}

void BoardingAskBrainNF::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The page paints its own background over its whole area; the left column leaves its own
    // unfilled and relies on what lies behind it.
    painter.fillRect(rect(), onboardingColor(CorvaneTheme::Background::subtle()));
}

} // namespace corvane::ui::onboarding

#include "moc_BoardingAskBrainNF.cpp"
