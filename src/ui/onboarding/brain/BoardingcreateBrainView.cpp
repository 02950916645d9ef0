/*
 * Builds the onboarding page where a brain gets its name, icon and first sources. Two pages sit in
 * one stack: an empty one with identity row, drop zone and example chips, and a filled one with
 * source rows and knowledge figures. The constructor builds both once; afterwards refresh() reads
 * the onboarding state again and picks the page by whether there are source rows. Clicks, drops
 * and edits are handed to that state, and only the ticked examples are kept locally. resizeEvent()
 * rearranges the existing layouts, and the indexing watch runs between showEvent() and
 * hideEvent().
 */
#include "ui/onboarding/brain/BoardingcreateBrainView.h"
#include "foundation/CountText.h"

#include "foundation/Tasks.h"
#include "onboarding/OnboardingState.h"
#include "ui/brain/settings/BrainSettingsParts.h"
#include "ui/brain/sources/AddSourcesSheet.h"
#include "ui/brain/sources/AddWebViewNewUI.h"
#include "ui/onboarding/brain/BoardingTryWithFileNF.h"
#include "ui/onboarding/brain/BrainDemoParts.h"
#include "ui/onboarding/kit/EngineAccent.h"
#include "ui/onboarding/kit/OnboardingKit.h"
#include "ui/onboarding/kit/RoundedFrame.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui::onboarding {

using corvane::onboarding::OnboardingState;
namespace sources = corvane::onboarding::sources;
namespace sheet = corvane::ui::sources;

namespace {

using demo::accent;
using demo::primaryText;
using demo::secondaryText;

QColor createToneColor(sources::SourceStatusTone tone)
{
    // The switch has no default, so a compiler that checks enum switches can point out a tone
    // added later without a colour.
    switch (tone) {
    case sources::SourceStatusTone::secondary:
        return secondaryText();
    case sources::SourceStatusTone::accent:
        return accent();
    case sources::SourceStatusTone::success:
        return onboardingColor(CorvaneTheme::Semantic::success());
    case sources::SourceStatusTone::failure:
        return onboardingColor(CorvaneTheme::Semantic::error());
    }
    // Reached only by a value outside the four named tones, which then gets the quiet secondary
    // colour.
    return secondaryText();
}

/// A symbol on a small rounded tile of the accent's subtle tint.
QWidget* createIconTile(const QString& symbol, int tileSize, int symbolSize, qreal radius)
{
    // The tile is created without a parent and gets one from the layout it is added to, so a
    // caller has to place it or delete it.
    auto* tile = new RoundedFrame;
    tile->setLook(onboardingColor(CorvaneTheme::Primary::subtle()), radius);
    tile->setFixedSize(tileSize, tileSize);
    auto* layout = new QHBoxLayout(tile);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SymbolView(symbol, symbolSize, accent()), 0, Qt::AlignCenter);
    return tile;
}

/// A whole row that is one button; its labels pass clicks to it.
class CreateRowButton : public QAbstractButton
{
public:
    explicit CreateRowButton(QWidget* parent = nullptr)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        // With WA_Hover Qt repaints the button when the pointer enters or leaves, which keeps the
        // underMouse() test in paintEvent() up to date.
        setAttribute(Qt::WA_Hover);
    }
    // The size follows the row's layout, so the button grows with its labels. The fixed sizes
    // serve only a button that has no layout yet.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(200, 40); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(0, 40); }

    // A default QColor is invalid, and paintEvent() takes that as "draw none": a row that sets
    // neither colour shows just its labels. These are plain fields, so changing one on a visible
    // button needs an update() call afterwards, as refresh() does for the chips.
    QColor fill;
    QColor stroke;
    qreal strokeWidth = 1;
    qreal radius = 12;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen is centred on its path, so the outline is drawn half inside and half outside it.
        // Pulling the path in by half the width keeps the outer half within the widget: a stroke
        // of 1.5 moves each side in by 0.75. Without a stroke the fill reaches the edges.
        const qreal half = stroke.isValid() ? strokeWidth / 2 : 0;
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), radius, radius);
        QColor background = fill;
        // The hover shade is derived from the fill, about 3 percent darker, so a row without a
        // fill shows no hover shade either.
        if (underMouse() && background.isValid()) {
            background = background.darker(103);
        }
        if (background.isValid()) {
            painter.fillPath(path, background);
        }
        if (stroke.isValid()) {
            painter.strokePath(path, QPen(stroke, strokeWidth));
        }
    }
};

/// A row of the add-content card: icon tile, title, one-line subtitle, chevron.
CreateRowButton* createSourceRowButton(const QString& icon, const QString& title, const QString& subtitle)
{
    auto* row = new CreateRowButton;
    row->setAccessibleName(title);
    // The radius shows only once a fill or stroke is set, as makeFilledState() does for its quick
    // cells; the side card's rows set neither.
    row->radius = 10;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(12);
    layout->addWidget(createIconTile(icon, 30, 14, 9));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(onboardingLabel(title, 14, QFont::DemiBold, primaryText()));
    auto* sub = onboardingLabel(subtitle, 12, QFont::Normal, secondaryText());
    // Ignored makes the layout disregard the label's text width, so a long subtitle cannot widen
    // the row or its card. The label takes whatever width the stretch leaves it.
    sub->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(sub);
    layout->addLayout(texts, 1);
    layout->addWidget(new SymbolView(QStringLiteral("chevron.right"), 12, secondaryText()));
    return row;
}

/// A card: content padded 18 on a rounded card with a hairline.
RoundedFrame* createCard(QVBoxLayout*& content, int padding = 18)
{
    // Two results come back: the frame, to be placed by the caller, and through `content` the
    // layout the caller fills. The layout belongs to the frame, so `content` is usable only as
    // long as the frame lives.
    auto* frame = new RoundedFrame;
    frame->setLook(onboardingColor(CorvaneTheme::Background::card()), 16, onboardingColor(CorvaneTheme::border()));
    content = new QVBoxLayout(frame);
    content->setContentsMargins(padding, padding, padding, padding);
    content->setSpacing(12);
    return frame;
}

QWidget* createFeaturePill(const QString& icon, const QString& title, const QString& caption)
{
    auto* pill = new QWidget;
    auto* row = new QHBoxLayout(pill);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(createIconTile(icon, 32, 14, 10));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(onboardingLabel(title, 13, QFont::DemiBold, primaryText()));
    texts->addWidget(onboardingLabel(caption, 12, QFont::Normal, secondaryText()));
    row->addLayout(texts);
    return pill;
}

/// The knowledge bar: a grey track and a filled capsule at least 18 wide.
class CreateKnowledgeBar : public QWidget
{
public:
    // The height of 8 goes with the corner radius of 4 in paintEvent(): half the height gives
    // fully round ends. Change both together.
    CreateKnowledgeBar() { setFixedHeight(8); }
    void setScore(double score)
    {
        // Only the score is stored; the filled width is worked out at paint time.
        m_score = score;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath track;
        track.addRoundedRect(QRectF(rect()), 4, 4);
        painter.fillPath(track, onboardingColor(CorvaneTheme::Gray::g200()));
        QPainterPath fill;
        // The fill is computed from the current width on each paint, so a resized bar is right
        // without another setScore() call.
        fill.addRoundedRect(QRectF(0, 0, sources::knowledgeBarFill(m_score, width()), height()), 4, 4);
        painter.fillPath(fill, accent());
    }

private:
    double m_score = 0;
};

} // namespace

// ---- SourceRowView ----

SourceRowView::SourceRowView(const sources::SourceRow& row, QWidget* parent)
    : QWidget(parent)
    , m_row(row)
{
    // The labels are filled here once and have no setter. When a source changes, refreshRows()
    // replaces the view with a new one.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(12);
    layout->addWidget(createIconTile(row.icon, 32, 15, 8));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = onboardingLabel(row.title, 14, QFont::DemiBold, primaryText());
    // A long file name must not set the row's minimum width: the list has no horizontal scroll bar
    // to reach the rest.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(title);
    // A missing subtitle and an empty one are treated alike: no label is added, so the row has no
    // blank second line.
    m_subtitle = row.subtitle && !row.subtitle->isEmpty();
    if (m_subtitle) {
        auto* subtitle = onboardingLabel(*row.subtitle, 12, QFont::Normal, secondaryText());
        subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(subtitle);
    }
    layout->addLayout(texts, 1);
    const QColor tone = createToneColor(row.tone);
    // Only the exact "Ready" reads as indexed.
    m_check = row.statusText == QLatin1String("Ready");
    if (m_check) {
        layout->addWidget(new SymbolView(QStringLiteral("checkmark.circle.fill"), 12, tone));
    }
    // The shown text can differ from the row's own status. "Ready" gets the check mark and reads
    // "Indexed"; every other text, including "ready" in lower case, is shown unchanged and without
    // a mark.
    m_status = onboardingLabel(m_check ? QStringLiteral("Indexed") : row.statusText, 12, QFont::DemiBold, tone);
    layout->addWidget(m_status);
    layout->addWidget(new SymbolView(QStringLiteral("chevron.right"), 11, secondaryText()));
}

QString SourceRowView::statusShown() const
{
    // Returns the label's text, so a row whose status is "Ready" answers "Indexed" here.
    return m_status->text();
}

// ---- BoardingcreateBrainView ----

BoardingcreateBrainView::BoardingcreateBrainView(OnboardingState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_samples(sources::sampleDocuments())
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // The title and subtitle set here are only the starting texts; refresh() reads both again,
    // while the step label is set just this once.
    m_header = new OnboardingHeroHeader(
        m_state.navigation().stepLabel(corvane::onboarding::BoardingPageNFEnum::createBrainPage),
        m_state.brain().createBrainTitle(), m_state.brain().createBrainSubtitle(), 30);
    column->addWidget(m_header);
    auto* pills = new QHBoxLayout;
    pills->setSpacing(28);
    pills->addWidget(createFeaturePill(
        QStringLiteral("lock"), QStringLiteral("100% local first"), QStringLiteral("Files stay on this computer")));
    pills->addWidget(createFeaturePill(QStringLiteral("checkmark.shield"), QStringLiteral("Private by design"),
        QStringLiteral("You control everything")));
    pills->addWidget(createFeaturePill(
        QStringLiteral("bolt"), QStringLiteral("Ready when you are"), QStringLiteral("Add more anytime")));
    pills->addStretch(1);
    column->addLayout(pills);
    m_states = new QStackedWidget;
    // Both pages are built up front because refresh() writes to the widgets of both, whichever one
    // is showing. The empty page goes first, so its columns are the first entry of m_stateColumns.
    m_empty = makeEmptyState();
    m_filled = makeFilledState();
    m_states->addWidget(m_empty);
    m_states->addWidget(m_filled);
    column->addWidget(m_states);
    column->addStretch(1);

    auto* back = new OnboardingSecondaryCTA(QStringLiteral("Back"), QStringLiteral("arrow.left"));
    m_back = back;
    connect(back, &QAbstractButton::clicked, this, [this] { m_state.navigation().previousPage(); });
    auto* trailing = new QWidget;
    auto* trailingRow = new QHBoxLayout(trailing);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    trailingRow->setSpacing(18);
    auto* skipColumn = new QVBoxLayout;
    skipColumn->setSpacing(2);
    auto* skip = new QPushButton(QStringLiteral("Skip for now"));
    skip->setFlat(true);
    skip->setCursor(Qt::PointingHandCursor);
    skip->setFont(onboardingFont(13));
    skip->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; }").arg(secondaryText().name()));
    m_skip = skip;
    connect(skip, &QAbstractButton::clicked, this, [this] { m_state.skipCreateBrainStep(); });
    skipColumn->addWidget(skip, 0, Qt::AlignRight);
    // Left blank here: refresh() sets the text and hides the label when the state gives no
    // footnote.
    m_footnote = onboardingLabel(QString(), 11, QFont::Normal, secondaryText());
    skipColumn->addWidget(m_footnote, 0, Qt::AlignRight);
    trailingRow->addLayout(skipColumn);
    m_create = new OnboardingPrimaryCTA(QStringLiteral("Create Brain"), QStringLiteral("arrow.right"));
    // No check for sources is made in this handler. The rule that there must be some is kept by
    // refresh(), which disables the button until then.
    connect(m_create, &QAbstractButton::clicked, this, [this] { m_state.finishCreateBrainFlow(); });
    trailingRow->addWidget(m_create);

    auto* scaffold = new OnboardingScreenScaffold(content, back, trailing);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(scaffold);

    // The hookup comes after all the building because refresh() uses the labels, chips and buttons
    // without null checks.
    refreshOnChange(m_state, this, [this] { refresh(); });
    // The file intake is watched separately because refresh() also reads its indexing flag, which
    // decides the progress block and the height of the row list.
    refreshOnChange(m_state.brain().fileIntake(), this, [this] { refresh(); });
    // Fills the labels that were created empty and picks the page, so the view is complete before
    // the first change arrives.
    refresh();
}

QWidget* BoardingcreateBrainView::makeIdentityRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    // The button starts with the stored icon; refresh() sets it again later, so a picked icon
    // reaches the button through the state and not straight from the picker.
    m_iconButton = new BrainIconPickerButton(m_state.brain().selectedBrainIcon.get());
    m_iconButton->setFixedSize(52, 52);
    connect(m_iconButton, &QAbstractButton::clicked, this, [this] { toggleIconPicker(); });
    layout->addWidget(m_iconButton);
    m_name = new QLineEdit(m_state.brain().selectedBrainName.get());
    m_name->setPlaceholderText(QStringLiteral("My Brain"));
    m_name->setFont(onboardingFont(16, QFont::DemiBold));
    m_name->setFixedHeight(52);
    m_name->setTextMargins(8, 0, 8, 0);
    // The border colour is written with its alpha (#AARRGGBB), since plain name() drops it and a
    // translucent hairline would turn solid.
    m_name->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: 12px; }")
                              .arg(onboardingColor(CorvaneTheme::Background::card()).name(),
                                  onboardingColor(CorvaneTheme::border()).name(QColor::HexArgb)));
    m_name->addAction(symbolIcon(QStringLiteral("checkmark"), onboardingColor(CorvaneTheme::Semantic::success()), 14),
        QLineEdit::TrailingPosition);
    // The typed name is the user's until they leave the field: only then is the brain renamed
    // (and the field shows the name it got).
    connect(m_name, &QLineEdit::textEdited, this,
        [this](const QString& text) { m_state.brain().selectedBrainName.set(text); });
    // editingFinished comes on Return as well as on leaving the field, so the rename can run while
    // the field still has focus.
    connect(
        m_name, &QLineEdit::editingFinished, this, [this] { m_state.brain().syncOnboardingBrainIdentityIfNeeded(); });
    layout->addWidget(m_name, 1);
    return row;
}

void BoardingcreateBrainView::toggleIconPicker()
{
    // A call while the picker is open closes it instead of opening a second one. Nothing here
    // resets m_picker after the picker has deleted itself, so the member has to be a guarded
    // pointer that turns null on its own.
    if (m_picker) {
        m_picker->close();
        return;
    }
    auto* picker = new IconPickerView(m_state.brain().selectedBrainIcon.get(), this);
    // The popup flag makes the picker a window of its own that closes on a click outside, although
    // this page stays its parent and owner.
    picker->setWindowFlags(Qt::Popup);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->setFixedWidth(270);
    picker->adjustSize();
    const QPoint topRight = m_iconButton->mapToGlobal(QPoint(m_iconButton->width(), 0));
    // The width is fixed at 270, so the x offset is 200 - 270 = -70: the picker starts 70 left of
    // the button's right edge and ends 200 to the right of it. The 56 down leaves a gap of 4 below
    // the button, which is 52 high.
    picker->move(topRight + QPoint(200 - picker->width(), 56));
    connect(picker, &IconPickerView::iconSelected, this, [this, picker](const QString& icon) {
        // The icon is stored before the sync, which takes no argument and so has to find it in the
        // state. Unlike a typed name, a picked icon is applied at once. Closing then deletes the
        // picker.
        m_state.brain().selectedBrainIcon.set(icon);
        m_state.brain().syncOnboardingBrainIdentityIfNeeded();
        picker->close();
    });
    // Remembered before it is shown, so that the next toggleIconPicker() call finds it.
    m_picker = picker;
    picker->show();
}

QWidget* BoardingcreateBrainView::makeSampleChips()
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(12);
    heading->addWidget(onboardingLabel(
        QStringLiteral("Not sure what to add? Try these examples"), 13, QFont::Medium, secondaryText()));
    heading->addStretch(1);
    // Starts with the title for zero examples; refresh() changes it with the number ticked and
    // disables the button at zero.
    m_addExamples = new OnboardingPrimaryCTA(sources::addExamplesTitle(0), QStringLiteral("arrow.right"));
    connect(m_addExamples, &QAbstractButton::clicked, this, [this] { addSelectedSamples(); });
    heading->addWidget(m_addExamples);
    column->addLayout(heading);
    auto* chips = new QGridLayout;
    m_chipGrid = chips;
    chips->setSpacing(10);
    // Chips are made in the order of m_samples and appended to m_chips in that order. refresh()
    // pairs the two lists by index, so neither may be reordered or filtered alone.
    for (const sources::SampleDocument& sample : m_samples) {
        auto* chip = new CreateRowButton;
        chip->setAccessibleName(sample.displayName);
        // A click flips the button's own checked state first, then toggleSample() changes the set
        // and refresh() sets the checked state from it. The set decides; the button only shows it.
        chip->setCheckable(true);
        chip->setMinimumHeight(48);
        auto* layout = new QHBoxLayout(chip);
        layout->setContentsMargins(12, 10, 12, 10);
        layout->setSpacing(8);
        auto* icon = new SymbolView(sources::sourceFileIcon(sample.displayName), 13, accent());
        layout->addWidget(icon);
        auto* name = onboardingLabel(sample.displayName, 12, QFont::Medium, secondaryText(), true);
        layout->addWidget(name, 1);
        const QString displayName = sample.displayName;
        connect(chip, &QAbstractButton::clicked, this, [this, displayName] { toggleSample(displayName); });
        // The size before appending is the next free column: the first chip goes to column 0, the
        // second to column 1. resizeEvent() spreads the chips anew once the width is known.
        chips->addWidget(chip, 0, int(m_chips.size()));
        m_chips << chip;
    }
    column->addLayout(chips);
    return block;
}

void BoardingcreateBrainView::toggleSample(const QString& name)
{
    // Examples are identified by display name, so these names have to be unique: two examples
    // sharing one would be ticked and unticked together.
    if (m_selectedSamples.contains(name)) {
        m_selectedSamples.remove(name);
    } else {
        m_selectedSamples.insert(name);
    }
    refresh();
}

void BoardingcreateBrainView::addSelectedSamples()
{
    QList<std::pair<QString, QString>> pairs;
    // Walking the examples and not the set gives a fixed order, the one shown on the page, however
    // the chips were clicked. A set has no order of its own.
    for (const sources::SampleDocument& sample : m_samples) {
        if (m_selectedSamples.contains(sample.displayName)) {
            pairs.append({ sample.assetName, sample.displayName });
        }
    }
    // With nothing ticked the state is left alone, even if this is called while the button is
    // disabled.
    if (pairs.isEmpty()) {
        return;
    }
    // The ticks are cleared and the button disabled before the documents are handed over, so a
    // refresh set off by the import already sees an empty choice. Nothing is lost, because `pairs`
    // holds its own copies of the names.
    m_selectedSamples.clear();
    refresh();
    m_state.brain().addSampleDocuments(pairs);
}

QWidget* BoardingcreateBrainView::makeEmptyState()
{
    auto* page = new QWidget;
    auto* columns = new QHBoxLayout(page);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(28);
    auto* left = new QVBoxLayout;
    left->setSpacing(18);
    left->addWidget(makeIdentityRow());
    DropZone::Look look;
    look.radius = 18;
    look.dashes = { 8, 6 };
    look.width = 2;
    look.targetedWidth = 3;
    // The resting outline is the accent scale's colour at 45 percent opacity. While files are
    // dragged over the zone it turns to the full accent and grows from 2 to 3 wide.
    QColor stroke = onboardingColor(CorvaneTheme::Primary::p400());
    stroke.setAlphaF(0.45);
    look.stroke = stroke;
    look.targetedStroke = accent();
    look.fill = onboardingColor(CorvaneTheme::Primary::subtle());
    // The fill stays the same during a drag, so the outline alone marks the target.
    look.targetedFill = look.fill;
    m_dropZone = new DropZone(look);
    m_dropZone->setMinimumHeight(180);
    m_dropZone->setMaximumHeight(210);
    auto* zone = new QVBoxLayout(m_dropZone);
    zone->setSpacing(12);
    zone->addStretch(1);
    auto* circle = new RoundedFrame;
    circle->setLook(onboardingColor(CorvaneTheme::Primary::subtle()), -1);
    circle->setFixedSize(56, 56);
    auto* circleLayout = new QHBoxLayout(circle);
    circleLayout->setContentsMargins(0, 0, 0, 0);
    circleLayout->addWidget(new SymbolView(QStringLiteral("icloud.and.arrow.up"), 30, accent()), 0, Qt::AlignCenter);
    zone->addWidget(circle, 0, Qt::AlignHCenter);
    zone->addWidget(
        onboardingLabel(QStringLiteral("Drop files here or click to browse"), 17, QFont::DemiBold, primaryText()), 0,
        Qt::AlignHCenter);
    zone->addWidget(onboardingLabel(QStringLiteral("PDF, Word, Markdown, Text, CSV, Images (OCR)"), 13, QFont::Normal,
                        secondaryText()),
        0, Qt::AlignHCenter);
    zone->addWidget(onboardingLabel(QStringLiteral("Up to 500MB per file"), 13, QFont::Normal, secondaryText()), 0,
        Qt::AlignHCenter);
    zone->addStretch(1);
    // A click opens the browse menu at the zone, while dropped files skip the menu and go straight
    // to the brain.
    connect(m_dropZone, &DropZone::clicked, this, [this] { browseFiles(m_dropZone); });
    connect(m_dropZone, &DropZone::filesDropped, this,
        [this](const QList<QUrl>& urls) { m_state.brain().handleDroppedFile(urls); });
    left->addWidget(m_dropZone);
    left->addWidget(makeSampleChips());
    auto* status = new QHBoxLayout;
    status->setSpacing(8);
    status->addWidget(new SymbolView(
        QStringLiteral("checkmark.circle.fill"), 13, onboardingColor(CorvaneTheme::Semantic::success())));
    status->addWidget(onboardingLabel(QStringLiteral("Ready to add content"), 13, QFont::Medium, secondaryText()));
    status->addStretch(1);
    m_filesAdded = onboardingLabel(QString(), 13, QFont::Medium, secondaryText());
    status->addWidget(m_filesAdded);
    left->addLayout(status);
    columns->addLayout(left, 1);
    columns->addWidget(makeSideCards(), 0, Qt::AlignTop);
    // This spacer looks idle at stretch 0, but resizeEvent() addresses it as the last item and
    // gives it the spare height when the cards are stacked. It has to stay last.
    columns->addStretch(0);
    // Registers the columns for resizeEvent(); a page left out of this list would never change its
    // arrangement.
    m_stateColumns << columns;
    return page;
}

QAbstractButton* BoardingcreateBrainView::sourceActionButton(const SourceAction& action)
{
    // The result is really a CreateRowButton, and makeFilledState() relies on that when it casts
    // the returned pointer back. Returning another button class here would break that cast.
    CreateRowButton* button = createSourceRowButton(
        QString::fromUtf16(action.icon), QString::fromUtf16(action.title), QString::fromUtf16(action.subtitle));
    // The `browses` flag alone picks the handler. Browsing passes the button itself as the anchor
    // for the menu; the web page, YouTube and paste rows all open the same web sheet.
    if (action.browses) {
        connect(button, &QAbstractButton::clicked, this, [this, button] { browseFiles(button); });
    } else {
        connect(button, &QAbstractButton::clicked, this, [this] { openWebSources(); });
    }
    return button;
}

QWidget* BoardingcreateBrainView::makeSideCards()
{
    auto* side = new QWidget;
    // The fixed width leaves the spare width to the main column, which has the stretch while the
    // two are side by side.
    side->setFixedWidth(440);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    // createCard() sets this pointer; it is null only until the call on the next line.
    QVBoxLayout* addContent = nullptr;
    column->addWidget(createCard(addContent));
    addContent->addWidget(
        onboardingLabel(QStringLiteral("Add content from anywhere"), 16, QFont::DemiBold, primaryText()));
    addContent->addWidget(
        onboardingLabel(QStringLiteral("Bring in files or info from the web."), 13, QFont::Normal, secondaryText()));
    // The order here is the order of the rows on the card and in m_addRows. The texts are UTF-16
    // literals that sourceActionButton() copies into strings.
    static const SourceAction rows[] = {
        { u"globe", u"Web pages", u"Import articles or docs from any URL", false },
        { u"play.rectangle", u"YouTube videos", u"Get transcripts and summaries", false },
        { u"link", u"Paste text or link", u"Paste content or any public link", false },
        { u"folder", u"Browse files", u"Choose files from this computer", true },
    };
    for (const SourceAction& action : rows) {
        QAbstractButton* row = sourceActionButton(action);
        addContent->addWidget(row);
        m_addRows << row;
    }
    QVBoxLayout* next = nullptr;
    column->addWidget(createCard(next));
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(new SymbolView(QStringLiteral("lightbulb"), 14, accent()));
    heading->addWidget(onboardingLabel(QStringLiteral("What happens next?"), 14, QFont::DemiBold, primaryText()));
    heading->addStretch(1);
    next->addLayout(heading);
    for (const QString& line : { QStringLiteral("Your files are indexed locally on this computer"),
             QStringLiteral("Corvane builds a private knowledge base from them"),
             QStringLiteral("Ask questions and get answers with sources") }) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(
            new SymbolView(QStringLiteral("checkmark"), 12, onboardingColor(CorvaneTheme::Semantic::success())), 0,
            Qt::AlignTop);
        row->addWidget(onboardingLabel(line, 13, QFont::Normal, secondaryText(), true), 1);
        next->addLayout(row);
    }
    column->addStretch(1);
    return side;
}

QWidget* BoardingcreateBrainView::makeFilledState()
{
    auto* page = new QWidget;
    auto* columns = new QHBoxLayout(page);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(28);
    QVBoxLayout* sourcesColumn = nullptr;
    RoundedFrame* sourcesCard = createCard(sourcesColumn, 20);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(onboardingLabel(QStringLiteral("Your knowledge sources"), 16, QFont::DemiBold, primaryText()));
    m_itemsPill = onboardingLabel(QString(), 12, QFont::DemiBold, secondaryText());
    m_itemsPill->setContentsMargins(10, 4, 10, 4);
    m_itemsPill->setStyleSheet(QStringLiteral("background: %1; border: 1px solid %2; border-radius: 11px;")
                                   .arg(onboardingColor(CorvaneTheme::Background::subtle()).name(),
                                       onboardingColor(CorvaneTheme::border()).name(QColor::HexArgb)));
    header->addWidget(m_itemsPill);
    header->addStretch(1);
    sourcesColumn->addLayout(header);

    // Heading and bar share one container, so refresh() shows or hides the whole progress block
    // with a single call.
    m_summary = new QWidget;
    auto* summary = new QVBoxLayout(m_summary);
    summary->setContentsMargins(2, 0, 2, 0);
    summary->setSpacing(10);
    auto* summaryHeading = new QHBoxLayout;
    summaryHeading->addWidget(
        onboardingLabel(QStringLiteral("Indexing on this computer"), 14, QFont::DemiBold, primaryText()));
    summaryHeading->addStretch(1);
    m_summaryLabel = onboardingLabel(QString(), 12, QFont::Medium, secondaryText());
    summaryHeading->addWidget(m_summaryLabel);
    summary->addLayout(summaryHeading);
    m_summaryBar = new QProgressBar;
    // A progress bar takes whole numbers, so refresh() multiplies the fraction by 1000: 0.375 is
    // set as 375. A range of 0 to 100 would move in coarser steps.
    m_summaryBar->setRange(0, 1000);
    m_summaryBar->setTextVisible(false);
    m_summaryBar->setFixedHeight(6);
    m_summaryBar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 3px; }"
                                               "QProgressBar::chunk { background: %2; border-radius: 3px; }")
                                    .arg(onboardingColor(CorvaneTheme::Gray::g200()).name(), accent().name()));
    summary->addWidget(m_summaryBar);
    sourcesColumn->addWidget(m_summary);

    m_rowsScroll = new QScrollArea;
    m_rowsScroll->setFrameShape(QFrame::NoFrame);
    // The inner widget follows the width of the viewport, which together with the titles' ignored
    // width lets the list do without a horizontal scroll bar.
    m_rowsScroll->setWidgetResizable(true);
    m_rowsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rows = new QWidget;
    m_rowsColumn = new QVBoxLayout(rows);
    m_rowsColumn->setContentsMargins(0, 0, 0, 0);
    m_rowsColumn->setSpacing(10);
    // Keeps the rows at the top. refreshRows() counts on it being the last item and inserts just
    // before it.
    m_rowsColumn->addStretch(1);
    m_rowsScroll->setWidget(rows);
    m_rowsScroll->viewport()->setAutoFillBackground(false);
    // setWidget() turns background filling on for the widget it takes, so it has to be turned off
    // after that call, or the rows would cover the card's colour.
    rows->setAutoFillBackground(false);
    sourcesColumn->addWidget(m_rowsScroll);

    auto* quick = new QHBoxLayout;
    quick->setSpacing(10);
    static const SourceAction cells[] = {
        { u"doc", u"Add files", u"Drop or browse", true },
        { u"globe", u"Add web page", u"Import from URL", false },
        { u"play.rectangle", u"Add YouTube", u"Get transcript", false },
    };
    for (const SourceAction& action : cells) {
        QAbstractButton* button = sourceActionButton(action);
        // The cast holds because sourceActionButton() builds nothing but CreateRowButton. The fill
        // and stroke set here give these cells a visible box and hover shade.
        auto* cell = static_cast<CreateRowButton*>(button);
        cell->fill = onboardingColor(CorvaneTheme::Background::subtle());
        cell->stroke = onboardingColor(CorvaneTheme::border());
        quick->addWidget(button, 1);
        m_quickCells << button;
    }
    sourcesColumn->addLayout(quick);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(6);
    footer->addWidget(new SymbolView(
        QStringLiteral("checkmark.circle.fill"), 13, onboardingColor(CorvaneTheme::Semantic::success())));
    m_indexedLocally = onboardingLabel(QString(), 13, QFont::Medium, secondaryText());
    footer->addWidget(m_indexedLocally);
    footer->addStretch(1);
    m_pages = onboardingLabel(QString(), 13, QFont::Medium, secondaryText());
    footer->addWidget(m_pages);
    sourcesColumn->addLayout(footer);
    columns->addWidget(sourcesCard, 1, Qt::AlignTop);
    columns->addWidget(makeKnowledgeCard(), 0, Qt::AlignTop);
    // The same trailing spacer as on the empty page: resizeEvent() treats both pages' columns
    // alike and expects it at the end.
    columns->addStretch(0);
    m_stateColumns << columns;
    return page;
}

QWidget* BoardingcreateBrainView::makeKnowledgeCard()
{
    QVBoxLayout* column = nullptr;
    RoundedFrame* frame = createCard(column, 22);
    frame->setFixedWidth(380);
    // Replaces the spacing of 12 that createCard() has set; the padding of 22 was passed in above.
    column->setSpacing(14);
    auto* circle = new RoundedFrame;
    circle->setLook(onboardingColor(CorvaneTheme::Primary::subtle()), -1);
    circle->setFixedSize(96, 96);
    auto* circleLayout = new QHBoxLayout(circle);
    circleLayout->setContentsMargins(0, 0, 0, 0);
    circleLayout->addWidget(new SymbolView(QStringLiteral("brain.head.profile"), 44, accent()), 0, Qt::AlignCenter);
    column->addWidget(circle, 0, Qt::AlignHCenter);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    heading->addStretch(1);
    heading->addWidget(onboardingLabel(QStringLiteral("Brain Knowledge"), 14, QFont::DemiBold, primaryText()));
    heading->addWidget(new SymbolView(QStringLiteral("info.circle"), 12, secondaryText()));
    heading->addStretch(1);
    column->addLayout(heading);
    m_percent = onboardingLabel(QString(), 36, QFont::Bold, accent());
    column->addWidget(m_percent, 0, Qt::AlignHCenter);
    column->addWidget(
        onboardingLabel(QStringLiteral("Growing stronger…"), 13, QFont::Normal, secondaryText()), 0, Qt::AlignHCenter);
    auto* bar = new CreateKnowledgeBar;
    // refresh() casts this member back to CreateKnowledgeBar to set the score, so no other kind of
    // widget may be stored in it.
    m_knowledgeBar = bar;
    column->addWidget(bar);
    auto* trio = new QHBoxLayout;
    // Builds one figure with its caption and points the given member at the number label. The
    // first call, for instance, makes the "Sources" cell and leaves m_sourcesFigure ready for
    // refresh() to fill. The row is captured by reference, so this helper must not outlive the
    // function.
    const auto figure = [&trio](QLabel*& value, const QString& label) {
        auto* cell = new QVBoxLayout;
        cell->setSpacing(2);
        value = onboardingLabel(QString(), 18, QFont::Bold, primaryText());
        cell->addWidget(value, 0, Qt::AlignHCenter);
        cell->addWidget(onboardingLabel(label, 12, QFont::Normal, secondaryText()), 0, Qt::AlignHCenter);
        trio->addLayout(cell, 1);
    };
    figure(m_sourcesFigure, QStringLiteral("Sources"));
    figure(m_pagesFigure, QStringLiteral("Pages"));
    column->addLayout(trio);
    column->addWidget(
        onboardingLabel(QStringLiteral("More sources = better answers"), 12, QFont::Normal, secondaryText()), 0,
        Qt::AlignHCenter);
    return frame;
}

void BoardingcreateBrainView::browseFiles(QWidget* anchor)
{
    // The menu opens under the given widget and removes itself once closed, so it is only
    // remembered here, not owned.
    m_menu = openBrowseMenu(anchor, m_state);
}

void BoardingcreateBrainView::openWebSources()
{
    // One sheet at a time, and none without a brain to add to. The order matters: with a sheet
    // already open the second test is not reached, so no attempt is made to create a brain.
    if (m_sheet || !m_state.brain().ensureOnboardingBrainCreatedIfNeeded()) {
        return;
    }
    // Fetched after the check above, since the brain may have been created only in that call.
    BrainViewModel* controller = m_state.brain().brainController();
    sheet::AddSourcesServices services;
    services.brains = controller;
    // Without a controller the sheet still opens, but with no factory for child views.
    if (controller) {
        // The handler keeps the bare controller pointer and runs later, from the sheet, so the
        // controller has to outlive the sheet.
        services.childView = [controller](const sheet::AddSourcesNavigationState& state, std::function<void()> close,
                                 QWidget* parent) -> QWidget* {
            // Only the web view is built here; for every other kind the null result says that this
            // page supplies no view.
            if (state.kind != sheet::AddSourcesNavigationState::Kind::webView) {
                return nullptr;
            }
            // Without a file type the view is opened for a web address.
            return new sheet::AddWebViewNewUI(
                *controller, state.fileType.value_or(indexing::BrainFileType::WebURL), false, std::move(close), parent);
        };
    }
    // The variable has the same name as the namespace alias. That works because a name in front of
    // :: is looked up only among namespaces and types, so the variable does not get in the way.
    auto* sheet = new sheet::AddSourcesSheet(std::move(services), sheet::SourceCategory::web, std::nullopt, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    // Whatever the sheet added shows once it has closed, however it was closed.
    connect(sheet, &QDialog::finished, this, [this] { m_state.brain().refreshOnboardingSources(); });
    m_sheet = sheet;
    // open() returns at once and the sheet blocks just its parent window, so nothing after this
    // call may count on a result; that arrives with the finished signal connected above.
    sheet->open();
}

bool BoardingcreateBrainView::showsFilledState() const
{
    // Tells which page is showing, as last set by refresh(), and does not look at the sources
    // again.
    return m_states->currentWidget() == m_filled;
}

void BoardingcreateBrainView::refreshRows(const QList<sources::SourceRow>& rows)
{
    const bool indexing = m_state.brain().fileIntake().isFileIndexing.get();
    // refresh() runs on many changes that leave the sources alone, such as a ticked example. The
    // views are rebuilt only when the list differs, so otherwise the existing rows stay in place.
    if (rows != m_shownRows) {
        m_shownRows = rows;
        for (SourceRowView* view : std::as_const(m_rowViews)) {
            view->deleteLater();
        }
        m_rowViews.clear();
        for (const sources::SourceRow& row : rows) {
            auto* view = new SourceRowView(row);
            // The last item is the stretch, so the new row goes right before it. With two rows and
            // the stretch, count() is 3 and the next row is inserted at index 2, below the others.
            m_rowsColumn->insertWidget(m_rowsColumn->count() - 1, view);
            m_rowViews << view;
        }
    }
    // New rows and the changed list height alter the page's preferred size, which the stack has to
    // be told about.
    holdStatesSize();
    // Few rows are stacked at their own height; from four on they scroll in a fixed height.
    if (rows.size() >= 4) {
        m_rowsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // During indexing refresh() also shows the progress block above the list, so the list
        // gives up 50 of its height then.
        m_rowsScroll->setFixedHeight(indexing ? 140 : 190);
    } else {
        m_rowsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_rowsScroll->setMinimumHeight(0);
        m_rowsScroll->setMaximumHeight(QWIDGETSIZE_MAX);
        m_rowsScroll->setFixedHeight(m_rowsScroll->widget()->sizeHint().height());
    }
}

void BoardingcreateBrainView::refresh()
{
    // Read once and used for the page choice, the item count, the indexed count and the rows, so
    // these figures agree with each other within one refresh.
    const QList<sources::SourceRow> rows = m_state.brain().sourceRows();
    m_states->setCurrentWidget(rows.isEmpty() ? m_empty : m_filled);
    m_header->titleLabel()->setText(m_state.brain().createBrainTitle());
    m_header->subtitleLabel()->setText(m_state.brain().createBrainSubtitle());
    const std::optional<QString> footnote = m_state.brain().createBrainSkipFootnote();
    m_footnote->setText(footnote.value_or(QString()));
    m_footnote->setVisible(footnote.has_value());
    // Depends on the brain's own answer about imported sources and not on the row list, so visible
    // rows alone do not enable the button.
    m_create->setEnabled(m_state.brain().hasImportedSources());

    // The field keeps what is typed while it has focus.
    if (!m_name->hasFocus() && m_name->text() != m_state.brain().selectedBrainName.get()) {
        // setText() does not emit textEdited, so this does not run the typing handler and write
        // the name back. The comparison before it avoids resetting a field that is already right.
        m_name->setText(m_state.brain().selectedBrainName.get());
    }
    // Once the identity is locked the name can no longer be edited, though the field still shows
    // it.
    m_name->setEnabled(!m_state.brain().isBrainIdentityLocked());
    m_iconButton->setIcon(m_state.brain().selectedBrainIcon.get());
    // Chip i belongs to example i; makeSampleChips() filled both in the same order.
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        const bool ticked = m_selectedSamples.contains(m_samples.at(i).displayName);
        auto* chip = static_cast<CreateRowButton*>(m_chips.at(i));
        chip->setChecked(ticked);
        chip->fill = ticked ? onboardingColor(CorvaneTheme::Primary::subtle())
                            : onboardingColor(CorvaneTheme::Background::card());
        chip->stroke = ticked ? accent() : onboardingColor(CorvaneTheme::border());
        chip->strokeWidth = ticked ? 1.5 : 1;
        // Each chip holds a single symbol, so the first one found is the right one. A second
        // symbol added to the chip would make this lookup depend on child order.
        if (auto* icon = chip->findChild<SymbolView*>()) {
            icon->setSymbol(
                ticked ? QStringLiteral("checkmark.circle.fill") : sources::sourceFileIcon(m_samples.at(i).displayName),
                accent());
        }
        // fill, stroke and strokeWidth are plain fields that do not repaint by themselves; without
        // this call a chip could keep its old look.
        chip->update();
    }
    m_addExamples->setText(sources::addExamplesTitle(int(m_selectedSamples.size())));
    m_addExamples->setEnabled(!m_selectedSamples.isEmpty());
    // The title changes with the number of ticked examples, so the layout is asked to measure the
    // button again.
    m_addExamples->updateGeometry();
    m_filesAdded->setText(
        countText(m_state.brain().totalIndexedFileCount.get(), QStringLiteral("file")) + QStringLiteral(" added"));

    m_itemsPill->setText(countText(rows.size(), QStringLiteral("item")));
    const bool indexing = m_state.brain().fileIntake().isFileIndexing.get();
    m_summary->setVisible(indexing);
    m_summaryLabel->setText(sources::indexingProgressLabel(m_state.brain().brainProgress.get()));
    // The label and the bar read the same progress, the bar as thousandths cut to a whole number:
    // 0.4567 becomes 456.
    m_summaryBar->setValue(int(sources::indexingProgressValue(m_state.brain().brainProgress.get()) * 1000));
    refreshRows(rows);
    // Only what is in the brain's stores counts as indexed.
    m_indexedLocally->setText(
        countText(sources::readyRowCount(rows), QStringLiteral("item")) + QStringLiteral(" indexed locally"));
    const int pages = m_state.brain().brainPageCount.get();
    // A page count below 1 counts as unknown: the footer text is emptied and hidden, while the
    // knowledge card below shows a dash instead of a number. With 3 pages both show the 3.
    m_pages->setText(pages >= 1 ? countText(pages, QStringLiteral("page")) : QString());
    m_pages->setVisible(pages >= 1);
    const double score = m_state.brain().brainKnowledgeScore();
    m_percent->setText(sources::knowledgePercentLabel(score));
    static_cast<CreateKnowledgeBar*>(m_knowledgeBar)->setScore(score);
    m_sourcesFigure->setText(QString::number(m_state.brain().totalIndexedFileCount.get()));
    m_pagesFigure->setText(pages >= 1 ? QString::number(pages) : QStringLiteral("—"));
}

bool BoardingcreateBrainView::stacksSideCards() const
{
    // Looking at the first page's columns is enough, because resizeEvent() gives all registered
    // columns the same direction. Before a page is registered the answer is false.
    return !m_stateColumns.isEmpty() && m_stateColumns.first()->direction() == QBoxLayout::TopToBottom;
}

void BoardingcreateBrainView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // On a narrow window the side card goes under the main one rather than off the edge; the
    // page then scrolls.
    const QBoxLayout::Direction direction
        = width() < sideBySideWidth ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // Both pages are rearranged, including the hidden one, so switching between them does not
    // bring up an old arrangement. Columns that already have the right direction are skipped.
    for (QBoxLayout* columns : std::as_const(m_stateColumns)) {
        if (columns->direction() == direction) {
            continue;
        }
        // Every card keeps its own height (top-aligned) in either arrangement; side by side the
        // main card takes the spare width, one under the other the spare height stays below.
        columns->setDirection(direction);
        const bool stacked = direction == QBoxLayout::TopToBottom;
        // Item 0 is the main card, item 1 the side card and the last one the spacer. Side by side
        // the stretches are 1, 0, 0; stacked they are 0, 0, 1, so the spare height collects below
        // the cards.
        columns->setStretch(0, stacked ? 0 : 1);
        columns->setStretch(columns->count() - 1, stacked ? 1 : 0);
    }
    // Four example files in a row need more than a narrow window has: two to a row there.
    const int perRow = width() < examplesInOneRowWidth ? 2 : 4;
    // The chips are laid out again only when the number per row changes, not on every resize step.
    if (m_chipGrid && m_chipsPerRow != perRow) {
        m_chipsPerRow = perRow;
        for (QAbstractButton* chip : std::as_const(m_chips)) {
            // Takes the chip out of its old cell only; it stays a child of the page and is placed
            // again below.
            m_chipGrid->removeWidget(chip);
        }
        // All four columns are set, not just those in use: otherwise columns 2 and 3 would keep
        // their stretch and leave the right half empty with two chips to a row.
        for (int column = 0; column < 4; ++column) {
            m_chipGrid->setColumnStretch(column, column < perRow ? 1 : 0);
        }
        for (qsizetype i = 0; i < m_chips.size(); ++i) {
            // Quotient and remainder give the cell: with two per row, chip 3 goes to row 1, column
            // 1; with four per row it goes to row 0, column 3.
            m_chipGrid->addWidget(m_chips.at(i), int(i) / perRow, int(i) % perRow);
        }
    }
    holdStatesSize();
}

// Runs from the event loop, after the current layout change is through. The stack is also the
// timer's context object, so the call is dropped if the stack is destroyed first.
void BoardingcreateBrainView::holdStatesSize()
{
    // The stacked states do not pass a change of their pages' sizes on by themselves: the page
    // would keep the height of the other arrangement, its cards drawn over each other.
    QTimer::singleShot(0, m_states, [states = m_states] { states->updateGeometry(); });
}

void BoardingcreateBrainView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The watch is started before the refresh, so a change that comes between the two is not
    // missed. The refresh catches up with whatever changed while the page was hidden.
    m_state.brain().startIndexingWatch();
    refresh();
}

void BoardingcreateBrainView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Ends the watch started in showEvent(). Qt also sends these events when the window is
    // minimised and restored, so the pair can run many times in the life of one page.
    m_state.brain().stopIndexingWatch();
}

} // namespace corvane::ui::onboarding

#include "moc_BoardingcreateBrainView.cpp"
