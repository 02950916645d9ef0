/*
 * Builds the dialog through which a user brings files, notes and links into the selected brain. A
 * fixed table of sources is filtered by tab into clickable rows; a click passes through the
 * download and sharing checks and then either closes the sheet for the file chooser or swaps its
 * page. Each page is made afresh from the navigation state, and widget pointers belonging to the
 * other kind of page stay null, so the methods test some of them before use. Dropped files take
 * their own path: drop zone, checks, indexing, close. The view model supplies the selected brain,
 * the integrations and the list that receives warnings, so the sheet shows no warning itself.
 */
#include "ui/brain/sources/AddSourcesSheet.h"

#include "brain/ArcQuestionGenerator.h"
#include "brain/BrainViewModel.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/KitPainting.h"
#include "ui/kit/ScreenRoom.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"
#include "vocabulary/ModelPreference.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::ui::sources {

using indexing::BrainFileType;
using indexing::IntegrationType;
using Action = SourceOption::SourceActionType;

// These strings are more than captions: setActiveTab finds the chosen tab by comparing them,
// sourceCategoryFromRaw parses them and the usage log records them, so rewording one changes all
// three. The switch has no default, which lets a compiler point out an enumerator added without a
// string; the empty result is reached just by a value outside the enumeration.
QString rawValue(SourceCategory category)
{
    switch (category) {
    case SourceCategory::all:
        return QStringLiteral("All");
    case SourceCategory::local:
        return QStringLiteral("Local");
    case SourceCategory::apps:
        return QStringLiteral("Apps");
    case SourceCategory::web:
        return QStringLiteral("Web");
    }
    return {};
}

// Inverts rawValue by trying the categories in turn, so the two directions cannot drift apart. The
// match is exact and case-sensitive: "Web" gives the web category, while "web" or an empty string
// gives no value. A new category has to be added to this list as well.
std::optional<SourceCategory> sourceCategoryFromRaw(const QString& raw)
{
    for (SourceCategory category :
        { SourceCategory::all, SourceCategory::local, SourceCategory::apps, SourceCategory::web }) {
        if (rawValue(category) == raw) {
            return category;
        }
    }
    return std::nullopt;
}

// The order here is the order of the rows on screen. Names double as keys: handleSourceSelection
// tells the two web sources apart by name and symbolColor picks its exception the same way, so a
// renamed entry must be renamed there too. The list is built anew on each call and returned by
// value, so callers may change their copy.
QList<SourceOption> SourceOption::table()
{
    // The integration kind is optional because just the sources opened through connect have one.
    // Its presence also decides how the row draws its icon.
    auto option = [](QString name, QString description, QString icon, SourceCategory category, Action action,
                      std::optional<IntegrationType> integration = std::nullopt) {
        SourceOption made;
        made.name = std::move(name);
        made.description = std::move(description);
        made.icon = std::move(icon);
        made.category = category;
        made.actionType = action;
        made.integrationType = integration;
        return made;
    };
    SourceOption appleNotes = option(QStringLiteral("Apple Notes"), QStringLiteral("Unavailable on this system"),
        QStringLiteral("AppleNotes"), SourceCategory::apps, Action::connect, IntegrationType::AppleNotes);
    // No notes application answers scripts here: the row says so and offers nothing to press.
    appleNotes.available = false;
    // An icon is either "sf:" followed by a symbol name or text to be drawn as it is. The web
    // page's icon is a single character beyond the 16-bit range, so it is put together from a
    // surrogate pair: 0xD83C and 0xDF10 make U+1F310.
    return {
        option(QStringLiteral("Files & Folders"), QStringLiteral("PDF, Word, Excel, Markdown, and 20+ formats"),
            QStringLiteral("sf:folder.fill"), SourceCategory::local, Action::browse),
        appleNotes,
        option(QStringLiteral("Notion"), QStringLiteral("Import pages from your workspace"),
            QStringLiteral("notionIntegrationIcon"), SourceCategory::apps, Action::connect, IntegrationType::Notion),
        option(QStringLiteral("Obsidian"), QStringLiteral("Connect your vault"), QStringLiteral("ObsidianLogo"),
            SourceCategory::apps, Action::connect, IntegrationType::Obsidian),
        option(QStringLiteral("Roam"), QStringLiteral("Sync your knowledge graph"), QStringLiteral("RoamResearch"),
            SourceCategory::apps, Action::connect, IntegrationType::Roam),
        option(QStringLiteral("Loqseq"), QStringLiteral("Connect your vault"), QStringLiteral("loqseqLogo"),
            SourceCategory::apps, Action::connect, IntegrationType::Loqseq),
        option(QStringLiteral("Devonthink"), QStringLiteral("Access your databases"), QStringLiteral("DevonThinkLogo"),
            SourceCategory::apps, Action::connect, IntegrationType::Devonthink),
        option(QStringLiteral("Zoom"), QStringLiteral("Import meeting recordings & transcripts"),
            QStringLiteral("Zoom"), SourceCategory::apps, Action::connect, IntegrationType::Zoom),
        option(QStringLiteral("Web Page"), QStringLiteral("Save and index any URL"),
            QString(QChar(0xD83C)) + QChar(0xDF10), SourceCategory::web, Action::add),
        option(QStringLiteral("YouTube Video"), QStringLiteral("Transcribe and index video content"),
            QStringLiteral("sf:play.rectangle.fill"), SourceCategory::web, Action::add),
    };
}

// The edition is tested before the tab, so the store edition never lists an app, whichever tab is
// asked for. With the table as it stands, the "All" tab gives ten rows normally and three in the
// store edition: the files row and the two web rows.
QList<SourceOption> SourceOption::filtered(SourceCategory tab, bool storeEdition)
{
    QList<SourceOption> shown;
    for (const SourceOption& option : table()) {
        if (storeEdition && option.category == SourceCategory::apps) {
            continue;
        }
        if (tab == SourceCategory::all || option.category == tab) {
            shown.append(option);
        }
    }
    return shown;
}

// Leaves out the apps tab under the same condition by which filtered() leaves out the app rows;
// otherwise the store edition would offer a tab with an empty list. The two must change together.
QList<SourceCategory> SourceOption::availableCategories(bool storeEdition)
{
    QList<SourceCategory> tabs { SourceCategory::all, SourceCategory::local };
    if (!storeEdition) {
        tabs.append(SourceCategory::apps);
    }
    tabs.append(SourceCategory::web);
    return tabs;
}

namespace add_sources_detail {

// Sizes are in pixels, not points, because the paint code adds fixed pixel offsets to the measured
// text heights. The family stays the application's default.
QFont sheetFont(int pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// Plain text keeps Qt from reading markup in a caption. The label lets mouse events through, so a
// click on it lands on the widget beneath.
QLabel* sheetLabel(const QString& text, const QFont& font, AdaptiveColor color, QWidget* parent, qreal opacity = 1.0)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    setAdaptiveRole(label, QPalette::WindowText, color, opacity);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// A bare child widget does not fill itself from its palette, so without the automatic fill the
// line would take up its one pixel and show nothing.
QWidget* hairline(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    setAdaptiveRole(line, QPalette::Window, AssetColor::selectedBGLumeno());
    return line;
}

/// A plain tab caption on a rounded fill while it is the chosen one.
class TabButton : public HoverButton
{
public:
    // Being checkable, the button flips its own state before it reports a click, so clicking the
    // chosen tab first unchecks it. setActiveTab then sets the state of each tab explicitly, which
    // checks it again.
    TabButton(const QString& title, QWidget* parent)
        : HoverButton(parent)
    {
        setText(title);
        setCheckable(true);
        setObjectName(QStringLiteral("sourceTab"));
    }
    // Measured in the heavier weight used for the chosen tab, whichever weight is showing, so the
    // tabs beside it do not shift when the choice moves. A caption 30 wide asks for 54, leaving 12
    // on either side.
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(sheetFont(14, QFont::DemiBold));
        return { metrics.horizontalAdvance(text()) + 24, metrics.height() + 12 };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isChecked()) {
            fillRounded(painter, QRectF(rect()), 6, AssetColor::selectedBGLumeno().current());
        }
        painter.setFont(sheetFont(14, isChecked() ? QFont::DemiBold : QFont::Medium));
        painter.setPen(isChecked() ? AssetColor::activeTextLumeno().current()
                                   : withOpacity(AssetColor::nonActiveTextLumeno().current(), 0.6));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

/// The footer's "Done" on the primary fill.
class DoneButton : public HoverButton
{
public:
    explicit DoneButton(QWidget* parent)
        : HoverButton(parent)
    {
        setText(QStringLiteral("Done"));
        setObjectName(QStringLiteral("doneButton"));
    }
    // Uses the same font as paintEvent; a change to one needs the other, or the caption no longer
    // fits its fill. The additions leave 20 at each side and 8 above and below.
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(sheetFont(14, QFont::DemiBold));
        return { metrics.horizontalAdvance(text()) + 40, metrics.height() + 16 };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        fillRounded(painter, QRectF(rect()), 8, CorvaneTheme::Primary::p500().current());
        painter.setFont(sheetFont(14, QFont::DemiBold));
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace add_sources_detail

using namespace add_sources_detail;

// ---- drop zone ----

FileDropZone::FileDropZone(BrainViewModel& brains, bool isDisabled, QWidget* parent)
    : HoverButton(parent)
    , m_brains(&brains)
    , m_disabled(isDisabled)
{
    // The disabled flag is held apart from Qt's enabled state. The widget therefore goes on
    // receiving drops while a model downloads, and the sheet can answer with a warning instead of
    // the drop being silently refused.
    setObjectName(QStringLiteral("fileDropZone"));
    setAccessibleName(QStringLiteral("Add files or folders"));
    setAcceptDrops(true);
    setMinimumHeight(200);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Repaints on a real change only. The title, symbol and colours are all derived from this one flag
// at paint time, so nothing else has to be updated with it.
void FileDropZone::setDragOver(bool over)
{
    if (over != m_dragOver) {
        m_dragOver = over;
        update();
    }
}

QString FileDropZone::titleText() const
{
    return m_dragOver ? QStringLiteral("Drop files or folders") : QStringLiteral("Add files or folders");
}

QString FileDropZone::symbolName() const
{
    return m_dragOver ? QStringLiteral("arrow.down.doc.fill") : QStringLiteral("doc");
}

void FileDropZone::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_disabled ? 0.5 : 1.0);
    // The card is inset from the widget, and everything below is placed relative to it. At the
    // sheet's width of 640 it runs from 21 to 619, thus 598 wide. From here y walks down the card,
    // each step adding the height of what was just drawn and the gap after it.
    const QRectF card = QRectF(rect()).adjusted(21, 17, -21, -17);
    const QColor active = AssetColor::activeTextLumeno().current();
    const QColor selected = AssetColor::selectedBGLumeno().current();
    const QColor muted = AssetColor::nonActiveTextLumeno().current();
    fillRounded(painter, card, 12, m_dragOver ? withOpacity(active, 0.08) : withOpacity(selected, 0.3));
    painter.setPen(QPen(m_dragOver ? active : selected, 2));
    painter.drawRoundedRect(card, 12, 12);

    int y = int(card.top()) + 28;
    const QPixmap symbol = symbolPixmap(m_dragOver ? QStringLiteral("doc.fill") : QStringLiteral("doc"),
        m_dragOver ? active : withOpacity(muted, 0.5), 36, devicePixelRatioF());
    painter.drawPixmap(int(card.center().x()) - 18, y, symbol);
    y += 36 + 20;
    painter.setFont(sheetFont(15, QFont::DemiBold));
    painter.setPen(active);
    const QFontMetrics title(painter.font());
    painter.drawText(QRect(int(card.left()), y, int(card.width()), title.height()), Qt::AlignHCenter, titleText());
    y += title.height() + 10;
    const QString before = QStringLiteral("or ");
    const QString browse = QStringLiteral("browse");
    // Linux has no Finder: the chooser is the desktop's file dialog.
    const QString after = QStringLiteral(" to choose from your files");
    const QFontMetrics plain(sheetFont(13));
    const QFontMetrics strong(sheetFont(13, QFont::Medium));
    // The line mixes two fonts, so it cannot be centred by one drawText call. The three widths are
    // summed and half is taken off the centre: pieces of 20, 40 and 160 start 110 left of it, and
    // x then advances by each piece's width. These calls place text by its baseline, hence the
    // added ascent.
    int x = int(card.center().x())
        - (plain.horizontalAdvance(before) + strong.horizontalAdvance(browse) + plain.horizontalAdvance(after)) / 2;
    painter.setFont(sheetFont(13));
    painter.setPen(withOpacity(muted, 0.7));
    painter.drawText(x, y + plain.ascent(), before);
    x += plain.horizontalAdvance(before);
    painter.setFont(sheetFont(13, QFont::Medium));
    painter.setPen(CorvaneTheme::Primary::p500().current());
    painter.drawText(x, y + plain.ascent(), browse);
    x += strong.horizontalAdvance(browse);
    painter.setFont(sheetFont(13));
    painter.setPen(withOpacity(muted, 0.7));
    painter.drawText(x, y + plain.ascent(), after);
    y += plain.height() + 20;
    painter.setFont(sheetFont(11));
    painter.setPen(withOpacity(muted, 0.6));
    painter.drawText(QRect(int(card.left()), y, int(card.width()), 20), Qt::AlignHCenter,
        QStringLiteral("PDF, Word, Excel, Markdown, TXT, HTML, CSV, and more"));
}

// One local file among the dragged items is enough to accept the drag; dropFiles leaves out the
// rest later. A drag holding nothing but web links is ignored, and then neither the highlight nor
// a drop follows.
void FileDropZone::dragEnterEvent(QDragEnterEvent* event)
{
    bool files = false;
    for (const QUrl& url : event->mimeData()->urls()) {
        files = files || url.isLocalFile();
    }
    if (!files) {
        event->ignore();
        return;
    }
    setDragOver(true);
    event->acceptProposedAction();
}

void FileDropZone::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDragOver(false);
    HoverButton::dragLeaveEvent(event);
}

// Only turns the dropped data into URLs and passes them on. Whether they may be added is decided
// in the sheet's dropFiles, which this signal is connected to.
void FileDropZone::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    Q_EMIT dropped(BrainViewModel::processProviders(*event->mimeData()));
}

// ---- option row ----

SourceOptionRow::SourceOptionRow(SourceOption option, QWidget* parent)
    : HoverButton(parent)
    , m_option(std::move(option))
{
    setObjectName(QStringLiteral("sourceOptionRow"));
    setText(m_option.name);
    setMinimumHeight(52);
    // paintEvent reads the hover state, so each change has to ask for a repaint. update() has
    // several overloads, and qOverload picks the one without arguments.
    connect(this, &HoverButton::hoverChanged, this, qOverload<>(&QWidget::update));
}

// An empty string means no badge: paintEvent stops before drawing the pill. An unavailable source
// is tested first, so its action type has no say.
QString SourceOptionRow::badgeText() const
{
    if (!m_option.available) {
        return {};
    }
    switch (m_option.actionType) {
    case Action::browse:
        return QStringLiteral("Browse");
    case Action::connect:
        return QStringLiteral("Connect");
    case Action::add:
        return QStringLiteral("Add");
    }
    return {};
}

QColor SourceOptionRow::symbolColor(const QString& name)
{
    // YouTube keeps its brand's red; every other symbol, the files' one too, wears the accent of
    // the appearance of the moment (a fixed blue all but vanished on the dark sheet).
    if (name == QLatin1String("YouTube Video")) {
        return QColor(Qt::red);
    }
    return CorvaneTheme::Primary::p500().current();
}

// The row has no pressed look, and its click mostly closes the sheet: the button's own press and
// release each paint the row and the sheet behind it at once, for a picture that does not change.
void SourceOptionRow::mousePressEvent(QMouseEvent* event)
{
    // The base class is not called, so the button's own down state stays untouched and m_pressed
    // alone remembers the press. Other mouse buttons are ignored, which passes the event on to the
    // parent.
    if (event->button() != Qt::LeftButton || !hitButton(event->position().toPoint())) {
        event->ignore();
        return;
    }
    m_pressed = true;
    event->accept();
}

void SourceOptionRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->ignore();
        return;
    }
    // The flag is cleared and the event accepted before click(), since the click's handler may
    // close the sheet; nothing of the row is used afterwards. A release outside the row ends the
    // press without a click, so a user can still back out by dragging away.
    m_pressed = false;
    event->accept();
    if (hitButton(event->position().toPoint())) {
        click();
    }
}

void SourceOptionRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isHovered()) {
        fillRounded(painter, QRectF(rect()), 10, withOpacity(AssetColor::selectedBGLumeno().current(), 0.5));
    }
    const QRect inner = rect().adjusted(10, 10, -10, -10);
    const QRect iconBox(inner.left(), inner.center().y() - 12, 24, 24);
    // The integration kind outweighs the icon text: a row that has one gets its initial on a tile,
    // such as "N" for Notion, and its icon name is not read. Without one, "sf:folder.fill" loses
    // its three-character prefix and is drawn as the symbol "folder.fill", 20 pixels wide and
    // centred in the 24-pixel box. Anything else is drawn as text.
    if (m_option.icon.startsWith(QLatin1String("sf:")) && !m_option.integrationType) {
        painter.drawPixmap(iconBox.left() + 2, iconBox.top() + 2,
            symbolPixmap(m_option.icon.mid(3), symbolColor(m_option.name), 20, devicePixelRatioF()));
    } else if (m_option.integrationType) {
        // The applications' logos are artwork this program does not carry: their initial on a tile.
        fillRounded(painter, QRectF(iconBox), 6, withOpacity(CorvaneTheme::Primary::p500().current(), 0.15));
        painter.setFont(sheetFont(13, QFont::DemiBold));
        painter.setPen(CorvaneTheme::Primary::p500().current());
        painter.drawText(iconBox, Qt::AlignCenter, m_option.name.left(1));
    } else {
        painter.setFont(sheetFont(20));
        painter.setPen(AssetColor::activeTextLumeno().current());
        painter.drawText(iconBox.adjusted(0, -4, 8, 4), Qt::AlignCenter, m_option.icon);
    }
    const int textLeft = inner.left() + 24 + 12;
    painter.setFont(sheetFont(14, QFont::Medium));
    painter.setPen(AssetColor::activeTextLumeno().current());
    const QFontMetrics nameMetrics(painter.font());
    // Centres name and description as one block: the name's measured height, a gap of 5 and a
    // fixed allowance of 14 for the description. With a name 17 high the block is 36, so it starts
    // 18 above the middle.
    const int textTop = inner.center().y() - (nameMetrics.height() + 5 + 14) / 2;
    painter.drawText(textLeft, textTop + nameMetrics.ascent(), m_option.name);
    painter.setFont(sheetFont(12));
    painter.setPen(withOpacity(AssetColor::nonActiveTextLumeno().current(), 0.6));
    painter.drawText(
        textLeft, textTop + nameMetrics.height() + 5 + QFontMetrics(painter.font()).ascent(), m_option.description);

    const QString badge = badgeText();
    if (badge.isEmpty()) {
        return;
    }
    painter.setFont(sheetFont(12, QFont::DemiBold));
    const QFontMetrics badgeMetrics(painter.font());
    // The pill ends at the inner right edge, so its left side is found by subtracting its full
    // width. A badge text 50 wide starts 74 from that edge and is 74 wide; the 24 of padding
    // appears in both places and must stay equal.
    const QRect badgeBox(inner.right() - badgeMetrics.horizontalAdvance(badge) - 24,
        inner.center().y() - (badgeMetrics.height() + 12) / 2, badgeMetrics.horizontalAdvance(badge) + 24,
        badgeMetrics.height() + 12);
    fillRounded(painter, QRectF(badgeBox), 6, withOpacity(AssetColor::activeTextLumeno().current(), 0.08));
    painter.setPen(AssetColor::activeTextLumeno().current());
    painter.drawText(badgeBox, Qt::AlignCenter, badge);
}

// ---- sheet ----

const QString AddSourcesSheet::downloadingWarning
    = QStringLiteral("Please wait for offline model download to complete before adding files");
// Shown for a refused drop and for a refused source row. A click on the drop zone uses the wording
// about files instead.
const QString AddSourcesSheet::sharedDataWarning
    = QStringLiteral("You can't add data to this brain as it is shared by another user.");
const QString AddSourcesSheet::sharedFilesWarning
    = QStringLiteral("You can't add files to this brain as it is shared by another user");
// Used by drops alone, when the injected lock check says that indexing is already running.
const QString AddSourcesSheet::lockHeldWarning
    = QStringLiteral("Brain is currently updating, please wait for it to complete.");
const QString AddSourcesSheet::dropDownloadingWarning
    = QStringLiteral("Please wait for offline model download to complete");

AddSourcesSheet::AddSourcesSheet(AddSourcesServices services, SourceCategory initialTab,
    std::optional<IntegrationType> initialIntegration, QWidget* parent)
    : QDialog(parent)
    , m_services(std::move(services))
    , m_activeTab(initialTab)
{
    // A precondition for the whole class: most methods call through this pointer without testing
    // it. The assertion stops debug builds only.
    Q_ASSERT(m_services.brains);
    setObjectName(QStringLiteral("addSourcesSheet"));
    setWindowTitle(QStringLiteral("Add to Knowledge Base"));
    setFixedWidth(640);
    setAutoFillBackground(true);
    setAdaptiveRole(this, QPalette::Window, AssetColor::LumenoBgColor());
    // This layout lives as long as the sheet and holds just the current page, which rebuild()
    // replaces.
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // Opening straight on an integration skips the main page. The state and the integration's
    // record are both set before rebuild(), since that is where the child view is asked for, just
    // as they are when a row is clicked.
    if (initialIntegration) {
        m_state = { AddSourcesNavigationState::Kind::integration, initialIntegration, std::nullopt };
        m_services.brains->integrations().getOrCreateIntegration(*initialIntegration);
    }
    rebuild();
}

bool AddSourcesSheet::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    // The desktop's frame is known once the window manager hands the sheet the keyboard; the
    // sheet is fitted again then, with the room its title bar takes.
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) {
        fitToRoom();
        // A screen whose room shrinks under the sheet (a laptop leaving its wide display) fits it
        // again.
        if (QScreen* shown = screen()) {
            // This runs at each activation, and the unique connection keeps the same screen from
            // being connected twice; Qt supports that for member functions but not for lambdas. A
            // screen the sheet has left stays connected, which costs one extra fit at most,
            // because fitToRoom asks for the present screen itself.
            connect(shown, &QScreen::availableGeometryChanged, this, &AddSourcesSheet::fitToRoom, Qt::UniqueConnection);
        }
    }
    return handled;
}

// Does nothing while the sheet is embedded in another widget, where the parent decides its size.
// It can be called at any time, as it resizes only when the height differs.
void AddSourcesSheet::fitToRoom()
{
    const QScreen* screen = this->screen();
    if (!screen || !isWindow()) {
        return;
    }
    const int room = screen->availableGeometry().height() - frameExtraHeight(this);
    // The footer's note wraps: its lines at the sheet's own width say how tall the sheet wants to be.
    const int asked = hasHeightForWidth() ? heightForWidth(width()) : sizeHint().height();
    // The content's wish is capped by the room, but the minimum outweighs both. With 860 free and
    // 720 asked the sheet is 720 high; with 500 free it shrinks to 500, unless its minimum is,
    // say, 560, in which case it stays at 560.
    const int wanted = std::max(minimumSizeHint().height(), std::min(asked, room));
    if (height() != wanted) {
        resize(width(), wanted);
    }
    keepOnScreen(this);
}

// The tab is stored first because rebuildOptions filters by it. On a page without tabs both later
// steps find nothing to do, and the value is merely kept for the next main page.
void AddSourcesSheet::setActiveTab(SourceCategory tab)
{
    m_activeTab = tab;
    for (QAbstractButton* button : std::as_const(m_tabs)) {
        button->setChecked(button->text() == rawValue(tab));
    }
    rebuildOptions();
}

// Counts as local when no brain is selected, when the brain has no model or an empty one, and when
// its model is the bm25 one; any other model id means the cloud. The order of the tests matters,
// since each one guards the dereference in the next.
bool AddSourcesSheet::isLocalProcessing() const
{
    const std::optional<BrainItemNew>& brain = m_services.brains->selectedBrain.get();
    return !brain || !brain->model || brain->model->isEmpty() || *brain->model == modelPreference::bm25ModelId;
}

const QString AddSourcesSheet::unavailableSourceText
    = QStringLiteral("This source cannot be connected on this system.");

QString AddSourcesSheet::footerText() const
{
    return m_footer ? m_footer->text() : QString();
}

// Replaces the whole page according to m_state. It must not run directly inside a click on the
// page being replaced, which is why navigate() defers it.
void AddSourcesSheet::rebuild()
{
    if (m_content) {
        // Deletion waits for the event loop, so the old page is hidden now; otherwise it would
        // share the column with the new one until then.
        m_content->hide();
        m_content->deleteLater();
    }
    // These pointers refer to widgets of the page just given up. Clearing them all here keeps the
    // other methods from reaching into it, and a page that lacks a part simply leaves its pointer
    // null.
    m_tabs.clear();
    m_rows.clear();
    m_dropZone = nullptr;
    m_done = nullptr;
    m_close = nullptr;
    m_footer = nullptr;
    m_options = nullptr;
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_column->addWidget(m_content);

    if (m_state.kind != AddSourcesNavigationState::Kind::main) {
        // The child may hold on to the closing callback longer than the sheet lives. The guarded
        // pointer turns null when the sheet is destroyed, so a late call does nothing.
        QPointer<AddSourcesSheet> self(this);
        QWidget* child = m_services.childView ? m_services.childView(
                             m_state,
                             [self] {
                                 if (self) {
                                     self->close();
                                 }
                             },
                             m_content)
                                              : nullptr;
        if (child) {
            child->setContentsMargins(10, 0, 10, 0);
            column->addWidget(child);
            return;
        }
        // No view for this source: the page says so and
        // keeps a way out, since it has neither header nor footer.
        auto* bar = new QHBoxLayout();
        bar->setContentsMargins(20, 20, 20, 0);
        bar->addStretch(1);
        IconButtonLumenoView::Options closeLook;
        closeLook.color = AssetColor::dimHeaderTextLumeno();
        closeLook.iconSize = 15;
        closeLook.hoverPadding = 5;
        auto* close = new IconButtonLumenoView(QStringLiteral("xmark"), closeLook, m_content);
        close->setObjectName(QStringLiteral("closeAddSources"));
        close->setAccessibleName(QStringLiteral("Close"));
        connect(close, &QAbstractButton::clicked, this, &QDialog::close);
        m_close = close;
        bar->addWidget(close);
        column->addLayout(bar);
        // The spare height is split one part above the note and two parts below: of 300 pixels,
        // 100 and 200, which sets the text a little above the middle.
        column->addStretch(1);
        QLabel* note = sheetLabel(unavailableSourceText, sheetFont(13), AssetColor::nonActiveTextLumeno(), m_content);
        note->setObjectName(QStringLiteral("unavailableSource"));
        note->setAlignment(Qt::AlignCenter);
        note->setWordWrap(true);
        column->addWidget(note);
        column->addStretch(2);
        return;
    }

    // Header.
    auto* header = new QWidget(m_content);
    header->setObjectName(QStringLiteral("addSourcesHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 20, 20, 16);
    auto* titles = new QVBoxLayout();
    titles->setSpacing(4);
    titles->addWidget(sheetLabel(QStringLiteral("Add to Knowledge Base"), sheetFont(17, QFont::DemiBold),
        AssetColor::activeTextLumeno(), header));
    titles->addWidget(sheetLabel(QStringLiteral("Bring files, notes, and links into this brain."), sheetFont(13),
        AssetColor::nonActiveTextLumeno(), header));
    headerRow->addLayout(titles);
    headerRow->addStretch(1);
    IconButtonLumenoView::Options closeLook;
    closeLook.color = AssetColor::dimHeaderTextLumeno();
    closeLook.iconSize = 15;
    closeLook.hoverPadding = 5;
    auto* close = new IconButtonLumenoView(QStringLiteral("xmark"), closeLook, header);
    close->setObjectName(QStringLiteral("closeAddSources"));
    close->setAccessibleName(QStringLiteral("Close"));
    connect(close, &QAbstractButton::clicked, this, &QDialog::close);
    m_close = close;
    headerRow->addWidget(close, 0, Qt::AlignTop);
    column->addWidget(header);
    column->addWidget(hairline(m_content));

    // Drop zone.
    m_dropZone = new FileDropZone(*m_services.brains, m_services.brains->isSelectedBrainModelDownloading(), m_content);
    connect(m_dropZone, &QAbstractButton::clicked, this, [this] {
        // The zone's own flag does not stop Qt from reporting clicks, so the click is filtered
        // here.
        if (!m_dropZone->isDisabled()) {
            dropZoneClicked();
        }
    });
    connect(m_dropZone, &FileDropZone::dropped, this, &AddSourcesSheet::dropFiles);
    column->addWidget(m_dropZone);

    // Divider, tabs and options.
    auto* divider = new QWidget(m_content);
    auto* dividerRow = new QHBoxLayout(divider);
    dividerRow->setContentsMargins(20, 12, 20, 12);
    dividerRow->setSpacing(12);
    dividerRow->addWidget(hairline(divider), 1);
    dividerRow->addWidget(sheetLabel(QStringLiteral("or connect a source"), sheetFont(12, QFont::Medium),
        AssetColor::nonActiveTextLumeno(), divider, 0.5));
    dividerRow->addWidget(hairline(divider), 1);
    column->addWidget(divider);
    auto* tabs = new QWidget(m_content);
    auto* tabRow = new QHBoxLayout(tabs);
    tabRow->setContentsMargins(20, 2, 20, 10);
    tabRow->setSpacing(8);
    // Each handler captures its category by value, because the loop variable is gone by the time a
    // tab is clicked.
    for (SourceCategory category : SourceOption::availableCategories(m_services.storeEdition)) {
        auto* tab = new TabButton(rawValue(category), tabs);
        tab->setChecked(category == m_activeTab);
        connect(tab, &QAbstractButton::clicked, this, [this, category] { setActiveTab(category); });
        tabRow->addWidget(tab);
        m_tabs.append(tab);
    }
    tabRow->addStretch(1);
    column->addWidget(tabs);
    auto* scroll = new QScrollArea(m_content);
    scroll->setObjectName(QStringLiteral("sourceOptions"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // On a short screen the list is what gives up height: its bar then shows there is more below.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The lower bound feeds the sheet's minimum height, on which fitToRoom relies. The upper one
    // makes long lists scroll: ten rows of at least 52, nine gaps of 6 and margins of 12 come to
    // 586, far over 300, whereas three rows need about 180.
    scroll->setMinimumHeight(120);
    scroll->setMaximumHeight(300);
    // Created without a parent, since setWidget() takes ownership. Its layout is in place before
    // that call, as QScrollArea requires.
    auto* list = new QWidget();
    m_options = new QVBoxLayout(list);
    m_options->setContentsMargins(20, 6, 20, 6);
    m_options->setSpacing(6);
    scroll->setWidget(list);
    column->addWidget(scroll);
    rebuildOptions();

    // Footer.
    column->addWidget(hairline(m_content));
    auto* footer = new QWidget(m_content);
    footer->setObjectName(QStringLiteral("addSourcesFooter"));
    footer->setAutoFillBackground(true);
    setAdaptiveRole(footer, QPalette::Window, AssetColor::selectedBGLumeno(), 0.3);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(20, 14, 20, 14);
    footerRow->setSpacing(6);
    const bool local = isLocalProcessing();
    auto* symbol = new QLabel(footer);
    // A pixmap has its colour baked in, so a palette change cannot recolour it. The drawing is
    // therefore handed over as a callback rather than done once.
    followAppearance(symbol, [symbol, local] {
        symbol->setPixmap(symbolPixmap(local ? QStringLiteral("lock.shield") : QStringLiteral("cloud"),
            withOpacity(AssetColor::nonActiveTextLumeno().current(), 0.7), 12, symbol->devicePixelRatioF()));
    });
    footerRow->addWidget(symbol);
    m_footer = sheetLabel(local
            // Said as it is: each addition asks the chat model for suggested questions with
            // excerpts of the files (a small file may fit whole), besides the excerpts a question sends.
            ? QStringLiteral("Your files are indexed on this computer. With an online chat model, excerpts of up "
                             "to %1 characters are sent to suggest first questions, and relevant excerpts when you "
                             "ask.")
                  .arg(QLocale(QLocale::English).toString(ArcQuestionGenerator::maxContentLength))
            : QStringLiteral("Files are sent to cloud for indexing."),
        sheetFont(12), AssetColor::nonActiveTextLumeno(), footer, 0.7);
    // Wrapping makes the note's height depend on its width, and that is what leads fitToRoom to
    // ask for the height at the sheet's width.
    m_footer->setWordWrap(true);
    footerRow->addWidget(m_footer, 1);
    auto* done = new DoneButton(footer);
    connect(done, &QAbstractButton::clicked, this, &QDialog::close);
    m_done = done;
    footerRow->addWidget(done);
    column->addWidget(footer);
}

// Refills the list for the active tab. It needs the layout made by rebuild() and returns at once
// on pages that have none.
void AddSourcesSheet::rebuildOptions()
{
    if (!m_options) {
        return;
    }
    for (SourceOptionRow* row : std::as_const(m_rows)) {
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    // Deleting a layout item leaves its widget alone; the rows were already handled above. The
    // loop also removes the stretch from the last fill, which would otherwise pile up with each
    // change of tab.
    while (QLayoutItem* item = m_options->takeAt(0)) {
        delete item;
    }
    for (const SourceOption& option : SourceOption::filtered(m_activeTab, m_services.storeEdition)) {
        auto* row = new SourceOptionRow(option, m_options->parentWidget());
        // The option is captured by value, so the handler depends neither on the temporary list
        // being looped over nor on the row.
        connect(row, &QAbstractButton::clicked, this, [this, option] { handleSourceSelection(option); });
        m_options->addWidget(row);
        m_rows.append(row);
    }
    // Takes up the spare height, so a short list stays at the top instead of its rows being spread
    // out.
    m_options->addStretch(1);
}

void AddSourcesSheet::warn(const QString& message)
{
    LumenoErrorItem warning;
    warning.message = message;
    warning.type = LumenoErrorType::warning;
    warning.autoDismissAfter = 5;
    m_services.brains->errorListView.update([&warning](QList<LumenoErrorItem>& items) { items.append(warning); });
}

// The state changes at once and the page on the next turn of the event loop. The sheet is the
// timer's context, so nothing runs if it is destroyed in between.
void AddSourcesSheet::navigate(AddSourcesNavigationState state)
{
    m_state = std::move(state);
    // The option that was clicked goes with the list it sits in, once its click has returned.
    QTimer::singleShot(0, this, &AddSourcesSheet::rebuild);
}

// Checks only for sharing, because the click handler in rebuild() has already turned away a zone
// that is disabled by a download.
void AddSourcesSheet::dropZoneClicked()
{
    const std::optional<BrainItemNew>& brain = m_services.brains->selectedBrain.get();
    if (brain && brain->sharedByOther) {
        warn(sharedFilesWarning);
        return;
    }
    chooseFilesAfterClosing();
}

void AddSourcesSheet::chooseFilesAfterClosing()
{
    // The sheet goes first: a chooser opened over it would be taken down with it.
    std::function<void()> choose = m_services.chooseFiles;
    QPointer<BrainViewModel> brains = m_services.brains;
    close();
    if (choose) {
        choose();
    } else if (brains) {
        detach(brains->fileAdds().openFinderToSelectFileOrFolder(), QStringLiteral("Choosing files to add"));
    }
}

// The result is false only while a model downloads. A drop refused because of the lock or a shared
// brain still returns true, so true means the drop was dealt with, not that files were added.
bool AddSourcesSheet::dropFiles(const QList<QUrl>& urls)
{
    if (m_services.brains->isSelectedBrainModelDownloading()) {
        warn(dropDownloadingWarning);
        return false;
    }
    if (m_dropZone) {
        m_dropZone->setDragOver(false);
    }
    // The lock is asked first, so a drop gives at most one banner.
    if (m_services.isIndexingLockHeld && m_services.isIndexingLockHeld()) {
        warn(lockHeldWarning);
        return true;
    }
    const std::optional<BrainItemNew>& brain = m_services.brains->selectedBrain.get();
    if (brain && brain->sharedByOther) {
        warn(sharedDataWarning);
        return true;
    }
    // Only local files become paths: a dropped document together with a web link gives one path.
    // If none remain, no indexing starts, but the sheet still closes.
    QStringList paths;
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        }
    }
    if (!paths.isEmpty()) {
        if (m_services.startIndexing) {
            m_services.startIndexing(paths);
        } else {
            detach(m_services.brains->startIndexing(paths), QStringLiteral("Indexing of files dropped on the sources"));
        }
    }
    // The drop is reported from inside the zone's own event handler, so closing waits until that
    // handler has returned.
    QTimer::singleShot(0, this, &QDialog::close);
    return true;
}

// The checks come before any logging, so a refused click leaves a warning and no usage entry. The
// download is asked about first, and each refusal returns, so one click gives one warning at most.
void AddSourcesSheet::handleSourceSelection(const SourceOption& option)
{
    if (m_services.brains->isSelectedBrainModelDownloading()) {
        warn(downloadingWarning);
        return;
    }
    const std::optional<BrainItemNew>& brain = m_services.brains->selectedBrain.get();
    if (brain && brain->sharedByOther) {
        warn(sharedDataWarning);
        return;
    }
    switch (option.actionType) {
    case Action::browse:
        // Logged before the chooser, since the next step closes the sheet.
        trackLog(QStringLiteral("AddSources.Browse.Clicked"),
            { { QStringLiteral("sourceName"), option.name }, { QStringLiteral("category"), rawValue(option.category) },
                { QStringLiteral("brainFileType"), QStringLiteral("file") } });
        if (option.category == SourceCategory::local) {
            chooseFilesAfterClosing();
        }
        return;
    case Action::connect: {
        if (!option.integrationType) {
            return;
        }
        const IntegrationType kind = *option.integrationType;
        // Every brain here carries a record of each kind from the start; one that has never
        // brought anything in counts as new.
        bool connected = false;
        // Looked up before getOrCreateIntegration, so that call cannot influence whether the log
        // says the integration is new. Records hold their kind as a string, hence the comparison
        // by raw value.
        for (const ExternalIntegration& integration : m_services.brains->integrations().getConnectedIntegrations()) {
            connected = connected || integration.integrationType == indexing::rawValue(kind);
        }
        trackLog(QStringLiteral("AddSources.Connect.Clicked"),
            { { QStringLiteral("integrationType"), indexing::rawValue(kind) },
                { QStringLiteral("sourceName"), option.name }, { QStringLiteral("isNewIntegration"), !connected } });
        m_services.brains->integrations().getOrCreateIntegration(kind);
        navigate({ AddSourcesNavigationState::Kind::integration, kind, std::nullopt });
        return;
    }
    case Action::add: {
        // Both web sources share one action type, so the name decides the log entry and the page
        // that opens. Another source with this action needs its own branch here, since anything
        // but a web page is logged as a video and an unknown name opens no page.
        const bool isWebPage = option.name == QLatin1String("Web Page");
        trackLog(QStringLiteral("AddSources.Add.Clicked"),
            { { QStringLiteral("sourceName"), option.name },
                { QStringLiteral("brainFileType"),
                    isWebPage ? QStringLiteral("webURL") : QStringLiteral("youTube") } });
        if (isWebPage) {
            navigate({ AddSourcesNavigationState::Kind::webView, std::nullopt, BrainFileType::WebURL });
        } else if (option.name == QLatin1String("YouTube Video")) {
            navigate({ AddSourcesNavigationState::Kind::webView, std::nullopt, BrainFileType::YouTube });
        }
        return;
    }
    }
}

} // namespace corvane::ui::sources

#include "moc_AddSourcesSheet.cpp"
