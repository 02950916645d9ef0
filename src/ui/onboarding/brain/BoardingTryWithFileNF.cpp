/*
 * Lets the user add files, follow their indexing and then chat about them, all on one page. Drops
 * and the browse menu pass files to the state's brain object; its intake then reports names and
 * indexing flags, and refresh() turns these into the visible left panel, one card per name, the
 * veil over the chat and the Next button. Nothing is stored in the widgets that refresh() could
 * not set again from the state. showEvent() prepares the brain and starts the indexing watch, and
 * hideEvent() stops it. The state is held by reference and must outlive the page.
 */
#include "ui/onboarding/brain/BoardingTryWithFileNF.h"

#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "onboarding/OnboardingSources.h"
#include "onboarding/OnboardingState.h"
#include "platform/FileChooser.h"
#include "ui/onboarding/brain/BrainDemoParts.h"
#include "ui/onboarding/kit/EngineAccent.h"
#include "ui/onboarding/kit/OnboardingKit.h"
#include "ui/onboarding/kit/RoundedFrame.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace corvane::ui::onboarding {

using corvane::onboarding::OnboardingState;
namespace sources = corvane::onboarding::sources;

using demo::withAlpha;

namespace {

QColor leftText()
{
    return onboardingColor(KitColor::generalLeftText());
}

/// Lies over the chat card while it is not live: draws it at half strength and takes its clicks.
/// (An opacity effect would render the chat card anew for every change inside it.)
class InactiveVeil : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The radius of 12 matches the chat card's corners, so no tint falls outside its rounded
        // edge. The colour is the one the page paints as its ground, which makes the card seem to
        // fade into it.
        path.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(path, withAlpha(onboardingColor(CorvaneTheme::Background::subtle()), 0.5));
    }
    // A plain QWidget ignores mouse presses, and Qt then offers them to the parent. Accepting them
    // ends the click here.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

} // namespace

// Opens the files-or-folder menu over the middle of the anchor and returns at once, before
// anything is chosen. The menu deletes itself when it closes, so the returned pointer is good only
// until then and callers must not delete it or keep it unguarded.
QMenu* openBrowseMenu(QWidget* anchor, OnboardingState& state)
{
    auto* menu = new QMenu(anchor);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The choice comes later, from the event loop, when the state may already be gone. The guarded
    // pointer turns null in that case and the choice is dropped.
    QPointer<OnboardingState> target(&state);
    const auto choose = [target](FileChoiceKind kind) {
        if (target) {
            detach(target->brain().browseFiles(kind), QStringLiteral("[Onboarding] File choice"));
        }
    };
    // The menu is the context object of both connections, so they end with it. Each handler holds
    // its own copy of choose, since the local one is gone once this function returns.
    QObject::connect(menu->addAction(FileChooser::filesActionTitle()), &QAction::triggered, menu,
        [choose] { choose(FileChoiceKind::Files); });
    QObject::connect(menu->addAction(FileChooser::folderActionTitle()), &QAction::triggered, menu,
        [choose] { choose(FileChoiceKind::Folder); });
    // popup() expects screen coordinates, hence the mapping from the anchor's own.
    menu->popup(anchor->mapToGlobal(anchor->rect().center()));
    return menu;
}

// ---- TryFileCard ----

TryFileCard::TryFileCard(const QString& fileName, QWidget* parent)
    : QWidget(parent)
{
    auto* frame = new RoundedFrame;
    frame->setLook(onboardingColor(CorvaneTheme::Background::card()), 10);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(
        new SymbolView(sources::tryWithFileIcon(fileName), 24, onboardingColor(AssetColor::activeIconLumeno())));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = onboardingLabel(fileName, 14, QFont::Medium, onboardingColor(CorvaneTheme::Text::primary()));
    // With the horizontal policy Ignored, a long file name does not widen the card; the label
    // takes whatever room the row has, but at least 40 pixels.
    name->setMinimumWidth(40);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(name);
    m_status = onboardingLabel(QString(), 12, QFont::Normal, leftText());
    texts->addWidget(m_status);
    row->addLayout(texts, 1);
    m_check = new SymbolView(
        QStringLiteral("checkmark.circle.fill"), 20, onboardingColor(CorvaneTheme::Semantic::success()));
    row->addWidget(m_check);
    column->addLayout(row);
    m_bar = new QProgressBar;
    // A thousand steps let the bar move by tenths of a percent.
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    m_bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 3px; }"
                                        "QProgressBar::chunk { background: %2; border-radius: 3px; }")
                             .arg(onboardingColor(CorvaneTheme::Gray::g200()).name(),
                                 onboardingColor(CorvaneTheme::Primary::p500()).name()));
    column->addWidget(m_bar);
    m_percent = onboardingLabel(QString(), 10, QFont::Normal, leftText());
    column->addWidget(m_percent);
    // Puts the new card into its blank state: no status, no checkmark, no bar. setState() touches
    // all four members made above, so it has to come after them.
    setState(false, false, false, 0);
}

// Sets the whole look of the card from its arguments, without regard to what it showed before, so
// it can be called any number of times. Indexing outranks the rest: a card with an old failure
// says "Indexing..." while a run is on, and the failure shows only once indexing is complete.
void TryFileCard::setState(
    bool indexing, bool complete, bool showsProgress, double progress, std::optional<QString> failure)
{
    const bool failed = !indexing && complete && failure.has_value();
    if (indexing) {
        m_status->setText(QStringLiteral("Indexing..."));
    } else if (failed) {
        // A failure is present or absent apart from its text: an empty text still counts as failed
        // and gives plain "Not indexed", while no value at all leads to "Ready to chat".
        m_status->setText(
            failure->isEmpty() ? QStringLiteral("Not indexed") : QStringLiteral("Not indexed: ") + *failure);
    } else if (complete) {
        m_status->setText(QStringLiteral("Ready to chat"));
    } else {
        m_status->clear();
    }
    m_status->setVisible(indexing || complete);
    m_check->setVisible(!indexing && complete && !failed);
    // A card that is indexing but not chosen to show progress has the status text alone. The bar
    // and the percentage always appear and vanish together.
    const bool bar = indexing && showsProgress;
    m_bar->setVisible(bar);
    m_percent->setVisible(bar);
    // A progress of 0.456 sets the bar to 456 of 1000. The values are written even while the bar
    // is hidden, so it is right when it next appears.
    m_bar->setValue(int(progress * 1000));
    m_percent->setText(sources::progressPercentText(progress));
}

QString TryFileCard::statusText() const
{
    // isVisibleTo() asks whether the label would show if this card did, so the answer holds even
    // when the page is not on screen. isVisible() would then be false for each card.
    return m_status->isVisibleTo(this) ? m_status->text() : QString();
}

bool TryFileCard::showsCheckmark() const
{
    return m_check->isVisibleTo(this);
}

// ---- BoardingTryWithFileNF ----

BoardingTryWithFileNF::BoardingTryWithFileNF(OnboardingState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(40, 40, 40, 24);
    header->setSpacing(12);
    auto* title = onboardingLabel(
        QStringLiteral("Your Files. Real Answers."), 32, QFont::Bold, onboardingColor(CorvaneTheme::Text::primary()));
    title->setAlignment(Qt::AlignCenter);
    header->addWidget(title);
    auto* subtitle = new QLabel;
    // Rich text lets the middle run carry the accent colour while the whole still wraps as one
    // paragraph.
    subtitle->setTextFormat(Qt::RichText);
    subtitle->setWordWrap(true);
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setFont(onboardingFont(16));
    subtitle->setText(
        styledRun(
            QStringLiteral("Drop entire folders and get answers from all your documents. Takes less than "), leftText())
        + styledRun(QStringLiteral("2 mins"), onboardingColor(CorvaneTheme::Primary::p500()))
        + styledRun(QStringLiteral(", with sources you can trust."), leftText()));
    header->addWidget(subtitle);
    root->addLayout(header);

    auto* panels = new QHBoxLayout;
    panels->setContentsMargins(40, 0, 40, 0);
    panels->setSpacing(24);
    auto* left = new RoundedFrame;
    left->setLook(withAlpha(onboardingColor(CorvaneTheme::Background::card()), 0.6), 12);
    left->setFixedWidth(360);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(20, 20, 20, 20);
    m_left = new QStackedWidget;
    // Both panels are built up front and refresh() only switches between them, so their
    // connections are made once.
    m_left->addWidget(makeDropZone());
    m_left->addWidget(makeFileList());
    leftLayout->addWidget(m_left);
    panels->addWidget(left);
    panels->addWidget(makeChatCard(), 1);
    root->addLayout(panels, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(80, 16, 80, 30);
    bottom->setSpacing(12);
    // Back to the page the brain was built on, as every other page of the road offers.
    m_back = new OnboardingSecondaryCTA(QStringLiteral("Back"), QStringLiteral("arrow.left"));
    m_back->setObjectName(QStringLiteral("tryWithFileBack"));
    connect(m_back, &QAbstractButton::clicked, this, [this] { m_state.navigation().previousPage(); });
    bottom->addWidget(m_back);
    auto* skip = new QPushButton(QStringLiteral("Skip"));
    skip->setFlat(true);
    skip->setCursor(Qt::PointingHandCursor);
    skip->setFont(onboardingFont(14));
    skip->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; }")
                            .arg(withAlpha(onboardingColor(KitColor::gray()), 0.7).name(QColor::HexArgb)));
    m_skip = skip;
    // Skipping is open at any time, unlike Next, which refresh() enables. It is logged before the
    // page is left.
    connect(m_skip, &QAbstractButton::clicked, this, [this] {
        trackLog(QStringLiteral("User.Onboarding.TryWithFile.Skipped"));
        m_state.nextPage();
    });
    bottom->addWidget(m_skip);
    bottom->addStretch(1);
    m_next = new OnboardingPrimaryCTA(QStringLiteral("Next"), QStringLiteral("arrow.right"));
    connect(m_next, &QAbstractButton::clicked, this, [this] { m_state.nextPage(); });
    bottom->addWidget(m_next);
    root->addLayout(bottom);

    // The page follows two sources: the state itself and the file intake inside its brain object.
    // Both lead to the same full refresh, so the order in which they report does not matter.
    refreshOnChange(m_state, this, [this] { refresh(); });
    refreshOnChange(m_state.brain().fileIntake(), this, [this] { refresh(); });
    // Has to stay behind the building of both panels, the chat card and the buttons, since
    // refresh() uses members set in each.
    refresh();
}

// Builds the panel seen while no file has been added. The whole zone is the button: a click
// anywhere on it opens the browse menu, and a drop goes straight to the brain object. The layout
// and its contents are children of the zone.
QWidget* BoardingTryWithFileNF::makeDropZone()
{
    const QColor accent = onboardingColor(CorvaneTheme::Primary::p500());
    DropZone::Look look;
    look.radius = 16;
    look.dashes = { 12, 8 };
    look.width = 2;
    look.targetedWidth = 3;
    look.stroke = withAlpha(accent, 0.3);
    look.pulseStrokeOpacity = 0.5;
    look.targetedStroke = accent;
    look.fill = withAlpha(accent, 0.02);
    look.targetedFill = withAlpha(accent, 0.08);
    m_dropZone = new DropZone(look);
    // Read once while building, so a later change of the motion setting does not reach this zone.
    m_dropZone->setPulses(!m_state.reduceMotion());
    auto* column = new QVBoxLayout(m_dropZone);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(24);
    column->addStretch(1);
    auto* icon = new SymbolView(QStringLiteral("folder.fill.badge.plus"), 64, accent);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    auto* heading = onboardingLabel(
        QStringLiteral("Drop a folder to try it"), 20, QFont::DemiBold, onboardingColor(CorvaneTheme::Text::primary()));
    heading->setAlignment(Qt::AlignCenter);
    texts->addWidget(heading);
    auto* hint = onboardingLabel(
        QStringLiteral("Or click to browse — add hundreds of files at once"), 14, QFont::Medium, leftText(), true);
    hint->setAlignment(Qt::AlignCenter);
    texts->addWidget(hint);
    column->addLayout(texts);
    auto* formats = new QHBoxLayout;
    formats->setSpacing(16);
    formats->addStretch(1);
    const QList<std::pair<QString, QString>> items { { QStringLiteral("PDF"), QStringLiteral("doc.fill") },
        { QStringLiteral("Word"), QStringLiteral("doc.text.fill") },
        { QStringLiteral("Excel"), QStringLiteral("tablecells.fill") },
        { QStringLiteral("Markdown"), QStringLiteral("text.alignleft") } };
    for (const auto& [name, symbol] : items) {
        auto* tile = new QVBoxLayout;
        tile->setSpacing(4);
        tile->addWidget(
            new SymbolView(symbol, 18, onboardingColor(CorvaneTheme::Primary::p400())), 0, Qt::AlignHCenter);
        tile->addWidget(onboardingLabel(name, 10, QFont::Medium, withAlpha(leftText(), 0.7)), 0, Qt::AlignHCenter);
        formats->addLayout(tile);
    }
    auto* more = new QVBoxLayout;
    more->setSpacing(4);
    more->addWidget(onboardingLabel(QStringLiteral("+20"), 14, QFont::Bold, accent), 0, Qt::AlignHCenter);
    more->addWidget(
        onboardingLabel(QStringLiteral("more"), 10, QFont::Medium, withAlpha(leftText(), 0.7)), 0, Qt::AlignHCenter);
    formats->addLayout(more);
    formats->addStretch(1);
    column->addLayout(formats);
    auto* note = new QHBoxLayout;
    note->setSpacing(4);
    note->addStretch(1);
    note->addWidget(new SymbolView(QStringLiteral("info.circle"), 10, withAlpha(leftText(), 0.7)));
    note->addWidget(onboardingLabel(QStringLiteral("PDFs requiring OCR may take longer to process"), 11, QFont::Normal,
        withAlpha(leftText(), 0.7)));
    note->addStretch(1);
    column->addLayout(note);
    column->addStretch(1);
    connect(m_dropZone, &DropZone::clicked, this, [this] { browse(m_dropZone); });
    connect(m_dropZone, &DropZone::filesDropped, this,
        [this](const QList<QUrl>& urls) { m_state.brain().handleDroppedFile(urls); });
    return m_dropZone;
}

// Builds the panel seen once there are files. It is a drop zone too, so more files can be dropped
// on the list without going back to the first panel.
QWidget* BoardingTryWithFileNF::makeFileList()
{
    const QColor accent = onboardingColor(CorvaneTheme::Primary::p500());
    DropZone::Look look;
    look.radius = 12;
    look.dashes = { 10, 6 };
    look.width = 2;
    look.targetedWidth = 2;
    // At rest neither outline nor fill can be seen; they appear only while something is dragged
    // over. The width is 2 in both states, so the outline does not change thickness.
    look.stroke = Qt::transparent;
    look.targetedStroke = accent;
    look.fill = Qt::transparent;
    look.targetedFill = withAlpha(accent, 0.06);
    m_fileList = new DropZone(look);
    // Clicks on this zone are not connected to anything, so it shows the plain arrow; browsing
    // goes through the button below the list.
    m_fileList->setCursor(Qt::ArrowCursor);
    auto* column = new QVBoxLayout(m_fileList);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(16);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new SymbolView(QStringLiteral("sparkles.rectangle.stack"), 18, accent));
    m_brainName = onboardingLabel(QString(), 16, QFont::DemiBold, onboardingColor(CorvaneTheme::Text::primary()));
    header->addWidget(m_brainName, 1);
    m_badge = onboardingLabel(QString(), 12, QFont::DemiBold, accent);
    m_badge->setContentsMargins(10, 5, 10, 5);
    // HexArgb keeps the colour's transparency in the style sheet; name() without it would write
    // only red, green and blue.
    m_badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;")
                               .arg(onboardingColor(CorvaneTheme::Primary::subtle()).name(QColor::HexArgb)));
    header->addWidget(m_badge);
    column->addLayout(header);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* cards = new QWidget;
    m_cardColumn = new QVBoxLayout(cards);
    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    m_cardColumn->setSpacing(8);
    // The stretch remains the last item, so cards inserted before it stay at the top instead of
    // spreading over the height.
    m_cardColumn->addStretch(1);
    scroll->setWidget(cards);
    scroll->viewport()->setAutoFillBackground(false);
    cards->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    auto* addMore = new QPushButton(QStringLiteral("Add more files or folders"));
    addMore->setIcon(symbolIcon(QStringLiteral("plus.circle.fill"), accent, 14));
    addMore->setCursor(Qt::PointingHandCursor);
    addMore->setFont(onboardingFont(13, QFont::Medium));
    addMore->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 8px; "
                       "padding: 10px 16px; }")
            .arg(accent.name(), onboardingColor(CorvaneTheme::Primary::subtle()).name(QColor::HexArgb)));
    m_addMore = addMore;
    connect(m_addMore, &QAbstractButton::clicked, this, [this] { browse(m_addMore); });
    column->addWidget(m_addMore);
    connect(m_fileList, &DropZone::filesDropped, this,
        [this](const QList<QUrl>& urls) { m_state.brain().handleDroppedFile(urls); });
    return m_fileList;
}

// Builds the chat card and lays the veil over it. The holder is returned rather than the card,
// because both sit in it at the same size.
QWidget* BoardingTryWithFileNF::makeChatCard()
{
    auto* card = new RoundedFrame;
    card->setLook(onboardingColor(CorvaneTheme::Gray::g100()), 12);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(
        new SymbolView(QStringLiteral("text.bubble"), 16, onboardingColor(CorvaneTheme::Primary::p500())));
    header->addWidget(onboardingLabel(
        QStringLiteral("Chat with your file"), 16, QFont::DemiBold, onboardingColor(CorvaneTheme::Text::primary())));
    header->addStretch(1);
    column->addLayout(header);
    m_chat = new OnboardingChatPanel(
        fileConversation(m_state, FileChatPlace::tryWithFileCard), ChatBubble::Style::compact);
    column->addWidget(m_chat, 1);
    m_right = card;
    auto* holder = new QWidget;
    auto* stack = new QStackedLayout(holder);
    // StackAll keeps all children of the layout visible, where the default mode would show the
    // current one alone. Which one lies on top is then a matter of stacking order, so the veil is
    // raised after the card is added.
    stack->setStackingMode(QStackedLayout::StackAll);
    m_veil = new InactiveVeil;
    stack->addWidget(m_veil);
    stack->addWidget(card);
    m_veil->raise();
    return holder;
}

void BoardingTryWithFileNF::browse(QWidget* anchor)
{
    // The anchor becomes the menu's parent and sets where it opens: the drop zone on the first
    // panel, the add button on the second.
    m_menu = openBrowseMenu(anchor, m_state);
}

bool BoardingTryWithFileNF::showsFileList() const
{
    return m_left->currentWidget() == m_fileList;
}

// Brings every changing part of the page in line with the state. It reads and never writes the
// state, and it must cope with being called when nothing has changed.
void BoardingTryWithFileNF::refresh()
{
    const corvane::onboarding::FileIntake& intake = m_state.brain().fileIntake();
    const QStringList& names = intake.droppedFileNames.get();
    // The cast gives both branches of the conditional one common type, QWidget pointer.
    m_left->setCurrentWidget(names.isEmpty() ? static_cast<QWidget*>(m_dropZone) : m_fileList);
    const std::optional<corvane::onboarding::OnboardingBrainRecord>& brain = m_state.brain().onboardingBrain.get();
    // A missing record and a record with an empty name both fall back to the same words.
    m_brainName->setText(brain && !brain->name.isEmpty() ? brain->name : QStringLiteral("My Documents"));
    m_badge->setText(sources::fileCountText(m_state.brain().totalIndexedFileCount.get()));
    // Cards are identified by position: equal names give cards of their own.
    while (m_cards.size() > names.size()) {
        m_cards.takeLast()->deleteLater();
    }
    for (qsizetype i = m_cards.size(); i < names.size(); ++i) {
        auto* card = new TryFileCard(names.at(i));
        m_cardColumn->insertWidget(m_cardColumn->count() - 1, card);
        m_cards << card;
    }
    const bool indexing = intake.isFileIndexing.get();
    const bool complete = intake.isIndexingComplete.get();
    const double progress = sources::calculateProgress(m_state.brain().brainProgress.get(), complete);
    // A card says what its file's stored record says: a file that failed is not ready to chat.
    QHash<QString, QString> failures;
    // Collects failures by file title so that each card can look up its own name. Files with any
    // other outcome get no entry, and for equal titles the record read last counts.
    for (const corvane::onboarding::OnboardingBrainFile& file : m_state.brain().brainFiles.get()) {
        if (file.outcome == corvane::onboarding::OnboardingFileOutcome::failed
            || file.outcome == corvane::onboarding::OnboardingFileOutcome::unsupported) {
            // An unsupported file gets fixed words, while a failed one passes on the text of its
            // record, which may be empty; the card handles that case.
            failures.insert(file.title,
                file.outcome == corvane::onboarding::OnboardingFileOutcome::unsupported
                    ? QStringLiteral("this kind of file cannot be read")
                    : file.failure);
        }
    }
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        const auto failure = failures.constFind(names.at(i));
        // The progress value belongs to the run as a whole, so it is shown only where the name
        // equals the first one. For a.pdf and b.pdf, both say "Indexing..." but just a.pdf has the
        // bar. first() cannot meet an empty list here, since without names there are no cards to
        // loop over.
        m_cards.at(i)->setState(indexing, complete, names.at(i) == names.first(), progress,
            failure == failures.constEnd() ? std::nullopt : std::optional<QString>(*failure));
    }
    m_addMore->setVisible(complete);
    const bool active = m_state.fileChat().isRightPanelActive.get();
    // The veil stops the mouse but not the keyboard, so the chat panel is disabled as well.
    // Raising it again keeps it above the card whatever the stack did in between.
    m_veil->setVisible(!active);
    m_veil->raise();
    m_chat->setEnabled(active);
    // Files in and indexed, but no model may take a question yet: the user goes on to the privacy
    // choice, which the card's words name, instead of waiting on a chat that cannot answer here.
    m_next->setEnabled(
        m_state.fileChat().hasUserChattedWithFile() || (active && !m_state.fileChat().canAskQuestionsNow()));
}

void BoardingTryWithFileNF::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The page works on the onboarding brain from the start, and follows its runs while shown.
    m_state.brain().ensureOnboardingBrainCreatedIfNeeded();
    m_state.brain().startIndexingWatch();
    detach(m_state.chatModel().refreshChatProviderPlace(), QStringLiteral("[TryWithFile] Provider place"));
    // Covers a return to the page after indexing has finished: questions are requested only when
    // there are none, so existing ones are kept.
    if (m_state.brain().fileIntake().isIndexingComplete.get()
        && m_state.fileChat().generatedQuestions.get().isEmpty()) {
        detach(m_state.fileChat().generateQuestionsFromFile(), QStringLiteral("[TryWithFile] Questions"));
    }
    refresh();
}

void BoardingTryWithFileNF::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Ends what showEvent() started, so the watch does not go on for a page nobody sees.
    m_state.brain().stopIndexingWatch();
}

void BoardingTryWithFileNF::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), onboardingColor(CorvaneTheme::Background::subtle()));
}

} // namespace corvane::ui::onboarding

#include "moc_BoardingTryWithFileNF.cpp"
