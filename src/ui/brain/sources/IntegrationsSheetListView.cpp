/*
 * Lists the integrations connected to the selected brain, and under a heading the kinds that can
 * still be connected. rebuild() throws all rows away and makes them again from the brain
 * controller's records and file counts; change notices from either queue one rebuild between them.
 * A click on a connected row hands its record to onIntegrationSelected. A click on an available
 * row goes through handleConnectIntegration(), which adds a record where one is needed and then
 * asks for the add-sources sheet.
 */
#include "ui/brain/sources/IntegrationsSheetListView.h"
#include "foundation/CountText.h"

#include "brain/BrainViewModel.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "text/DisplayFormats.h"
#include "ui/brain/sources/AddSourcesSheet.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/Headings.h"
#include "ui/kit/KitPainting.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvane::ui::sources {

using indexing::IntegrationType;

namespace integrations_sheet_detail {

// The kinds in their declaration order; Google Drive is connected from its own sheet.
const QList<IntegrationType> listedKinds { IntegrationType::AppleNotes, IntegrationType::Devonthink,
    IntegrationType::Loqseq, IntegrationType::Notion, IntegrationType::Obsidian, IntegrationType::Roam,
    IntegrationType::Zoom };

// The add-sources sheet's own wording of each kind, so both sheets name a kind alike.
std::optional<SourceOption> optionOf(IntegrationType type)
{
    // An option without an integration type never matches, because an empty optional is not equal
    // to any value. The match is returned as a copy, so it outlives the table.
    for (const SourceOption& option : SourceOption::table()) {
        if (option.integrationType == type) {
            return option;
        }
    }
    return std::nullopt;
}

// Text that names no known kind gives "Unknown". IntegrationSheetRow::paintEvent() compares the
// title with this very word to leave the tile out, so the two must change together.
QString kindTitle(const std::optional<QString>& stored)
{
    const std::optional<IntegrationType> type = indexing::integrationTypeFromRaw(stored.value_or(QString()));
    if (!type) {
        return QStringLiteral("Unknown");
    }
    // Google Drive has no row of its own in the add-sources sheet, yet a brain may hold one.
    const std::optional<SourceOption> option = optionOf(*type);
    return option ? option->name : indexing::displayName(*type);
}

QFont rowFont(int size, QFont::Weight weight)
{
    QFont font = corvaneFont(TextStyleType::regularText, size);
    font.setWeight(weight);
    return font;
}

// Used for both the row's height and its painting; with the 24 points of padding it makes 52 the
// least height of a row.
constexpr int tileSize = 28;

} // namespace integrations_sheet_detail

using namespace integrations_sheet_detail;

const QString IntegrationsSheetListView::sharedByOtherMessage
    = QStringLiteral("You can't add data to this brain as it is shared by another user");

// A title of blanks counts as none and falls back to the kind's name. A title that is used keeps
// any blanks around it, as trimming is only for the test.
QString IntegrationsSheetListView::titleOf(const ExternalIntegration& integration)
{
    return integration.title && !integration.title->trimmed().isEmpty() ? *integration.title
                                                                        : kindTitle(integration.integrationType);
}

// The body reads m_title because `title` has been moved from by then. The button's text is set
// although paintEvent() draws m_title itself. The fixed vertical policy makes the height from
// sizeHint() the row's actual height.
IntegrationSheetRow::IntegrationSheetRow(QString title, QString subtitle, bool connect, QWidget* parent)
    : QAbstractButton(parent)
    , m_title(std::move(title))
    , m_subtitle(std::move(subtitle))
    , m_connect(connect)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setText(m_title);
    setAccessibleName(m_title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize IntegrationSheetRow::sizeHint() const
{
    // 12 points above and below a 28-point tile or the two lines, whichever is taller.
    const int lines = QFontMetrics(rowFont(14, QFont::DemiBold)).height()
        + (m_subtitle.isEmpty() ? 0 : 3 + QFontMetrics(rowFont(12, QFont::Normal)).height());
    // If the title were 18 high and the subtitle 15, the lines would take 18 + 3 + 15 = 36 and the
    // row 60; without a subtitle the tile's 28 wins and the row is 52. The width is only a
    // preference, as the row expands.
    return { 420, 24 + std::max(tileSize, lines) };
}

// Lays the row out from both ends: the tile on the left, the "Connect" capsule or the chevron on
// the right, and the two lines in what is left between. The fonts and the gap of 3 must match
// sizeHint(), or the text will not fit the height.
void IntegrationSheetRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), AssetColor::contentCardLumeno().current());
    if (underMouse()) {
        painter.fillRect(rect(), withOpacity(AssetColor::selectedBGLumeno().current(), 0.4));
    }
    const QRect inner = rect().adjusted(18, 12, -18, -12);
    const QRect tile(inner.left(), inner.center().y() - tileSize / 2, tileSize, tileSize);
    if (m_title != u"Unknown") {
        // The applications' logos are artwork this program does not carry: their initial on a tile.
        fillRounded(painter, QRectF(tile), 6, withOpacity(CorvaneTheme::Primary::p500().current(), 0.15));
        painter.setFont(rowFont(13, QFont::DemiBold));
        painter.setPen(CorvaneTheme::Primary::p500().current());
        painter.drawText(tile, Qt::AlignCenter, m_title.left(1));
    }
    // The last column still free for text; each branch below moves it left past what it drew and a
    // gap of 14.
    int right = inner.right();
    if (m_connect) {
        const QFont font = rowFont(13, QFont::Medium);
        const QString label = QStringLiteral("Connect");
        const int width = QFontMetrics(font).horizontalAdvance(label) + 24;
        const int height = QFontMetrics(font).height() + 12;
        // QRect::right() is the last column inside the rectangle, hence the + 1: with right at 401
        // and a width of 80 the capsule starts at 322 and ends at 401.
        const QRect capsule(right - width + 1, inner.center().y() - height / 2, width, height);
        fillRounded(painter, QRectF(capsule), 6, CorvaneTheme::Primary::subtle().current());
        painter.setFont(font);
        painter.setPen(CorvaneTheme::Primary::p500().current());
        painter.drawText(capsule, Qt::AlignCenter, label);
        right = capsule.left() - 14;
    } else {
        const QPixmap chevron = symbolPixmap(
            QStringLiteral("chevron.right"), AssetColor::nonActiveTextLumeno().current(), 12, devicePixelRatioF());
        // The same inclusive edge: 12 columns ending at `right` begin at right - 11.
        painter.drawPixmap(right - 11, inner.center().y() - 6, chevron);
        right -= 12 + 14;
    }
    // Measured from the tile's place even when no tile was drawn, so an "Unknown" row lines its
    // title up with the others: the tile covers columns 18 to 45 and the text starts at 60.
    const int left = tile.right() + 1 + 14;
    const QFont titleFont = rowFont(14, QFont::DemiBold);
    const QFont lineFont = rowFont(12, QFont::Normal);
    const int titleHeight = QFontMetrics(titleFont).height();
    const int lineHeight = m_subtitle.isEmpty() ? 0 : 3 + QFontMetrics(lineFont).height();
    // The title, the gap and the subtitle are centred as one block; without a subtitle the title
    // is centred alone.
    int top = inner.center().y() - (titleHeight + lineHeight) / 2;
    painter.setFont(titleFont);
    painter.setPen(withOpacity(AssetColor::activeTextLumeno().current(), 0.9));
    // In a very narrow row the fixed parts can leave less than nothing, so the width stops at 0.
    const QRect titleBox(left, top, std::max(0, right - left), titleHeight);
    painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(titleFont).elidedText(m_title, Qt::ElideRight, titleBox.width()));
    if (!m_subtitle.isEmpty()) {
        top += titleHeight + 3;
        painter.setFont(lineFont);
        painter.setPen(withOpacity(AssetColor::nonActiveTextLumeno().current(), 0.4));
        // lineHeight includes the gap of 3 that `top` has already skipped, so it is taken off
        // again.
        const QRect lineBox(left, top, std::max(0, right - left), lineHeight - 3);
        painter.drawText(lineBox, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(lineFont).elidedText(m_subtitle, Qt::ElideRight, lineBox.width()));
    }
}

IntegrationsSheetListView::IntegrationsSheetListView(IntegrationsSheetListServices services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("integrationsSheetList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 4, 12, 0);
    column->setSpacing(0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("integrationsSheetScroll"));
    // The content follows the viewport's width, so the rows stretch with the page.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* content = new QWidget(scroll);
    content->setAutoFillBackground(false);
    m_rows = new QVBoxLayout(content);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    if (BrainViewModel* brains = m_services.brains) {
        // One redraw for a burst of changes, after the change has been published: the brain's
        // integrations are the controller's, their counts of files its status counts'.
        const auto rebuildSoon = [this] {
            if (!m_rebuildQueued) {
                m_rebuildQueued = true;
                // The rebuild must not run inside the notice itself: a click handler can cause the
                // notice, and rebuild() deletes the very row whose click is still being handled.
                QMetaObject::invokeMethod(this, &IntegrationsSheetListView::rebuild, Qt::QueuedConnection);
            }
        };
        connect(brains, &ObservableObject::objectWillChange, this, rebuildSoon);
        connect(&brains->statusCounts(), &ObservableObject::objectWillChange, this, rebuildSoon);
        // Counts already held are used as they are. Otherwise the rows first appear without a
        // second line, and the notice from the status counts brings the rebuild that fills it in.
        if (brains->statusCounts().totalFilesCount.get().isEmpty()) {
            detach(brains->statusCounts().refreshTotalFilesCount(), QStringLiteral("Counting the integrations' files"));
        }
    }
    rebuild();
}

void IntegrationsSheetListView::rebuild()
{
    // Cleared first, so a change announced while the rows are being made queues another rebuild.
    m_rebuildQueued = false;
    // A layout item does not own its widget, so both are deleted. The stretch at the end has no
    // widget, and deleting null does nothing.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_connectedRows.clear();
    m_availableRows.clear();
    // The caption was a child of the heading widget just deleted, and it stays null when no kind
    // is left to connect.
    m_heading = nullptr;
    BrainViewModel* brains = m_services.brains;
    // With no controller or no selected brain nothing counts as connected, so every listed kind is
    // offered below.
    m_connected = brains && brains->selectedBrain.get() ? brains->integrations().getConnectedIntegrations()
                                                        : QList<ExternalIntegration>();
    m_available.clear();
    for (IntegrationType type : listedKinds) {
        // One connected record is enough to take a kind off the available list; two records of a
        // kind give two connected rows. A record without a stored type matches no kind.
        const bool taken = std::any_of(m_connected.cbegin(), m_connected.cend(),
            [&type](const ExternalIntegration& record) { return record.integrationType == indexing::rawValue(type); });
        if (!taken) {
            m_available.append(type);
        }
    }
    const QHash<QString, int> counts = brains ? brains->statusCounts().totalFilesCount.get() : QHash<QString, int>();
    for (const ExternalIntegration& record : std::as_const(m_connected)) {
        // A key with no entry counts as 0, and both 0 files and a record without an identifier
        // leave the second line out.
        const int files = counts.value(StatusCounts::totalFilesCountKey(QString(), record.externalIntergrationID,
                                           filelist::FilterBrainFileStatus::allFiles),
            0);
        auto* row = new IntegrationSheetRow(titleOf(record),
            files >= 1 && record.externalIntergrationID
                ? numberInKsOrMillions(files) + u' ' + countNoun(files, QStringLiteral("file"))
                : QString(),
            false, this);
        row->setObjectName(QStringLiteral("connectedIntegration"));
        // The record is captured by value, because m_connected is replaced by the next rebuild.
        connect(row, &QAbstractButton::clicked, this, [this, record] {
            if (m_services.onIntegrationSelected) {
                m_services.onIntegrationSelected(record);
            }
        });
        m_connectedRows.append(row);
        m_rows->addWidget(row);
        row->show();
    }
    if (!m_available.isEmpty()) {
        auto* heading = new QWidget(this);
        heading->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto* line = new QHBoxLayout(heading);
        // The left margin is the rows' own padding of 18 and 4 more. The 24 above the heading only
        // serves to part it from connected rows, so it is 0 when there are none.
        line->setContentsMargins(18 + 4, m_connected.isEmpty() ? 0 : 24, 18, 8);
        auto* caption = makeCapitalHeaderText(QStringLiteral("AVAILABLE INTEGRATIONS"), 12, heading);
        caption->setObjectName(QStringLiteral("availableIntegrationsHeading"));
        line->addWidget(caption);
        line->addStretch(1);
        m_heading = caption;
        m_rows->addWidget(heading);
        heading->show();
        for (IntegrationType type : std::as_const(m_available)) {
            const std::optional<SourceOption> option = optionOf(type);
            auto* row = new IntegrationSheetRow(option ? option->name : indexing::displayName(type),
                option ? option->description : QString(), true, this);
            row->setObjectName(QStringLiteral("availableIntegration"));
            connect(row, &QAbstractButton::clicked, this, [this, type] { handleConnectIntegration(type); });
            m_availableRows.append(row);
            m_rows->addWidget(row);
            // Rows made after the page is on screen are shown with it, not a turn of the loop later.
            row->show();
        }
    }
    // Keeps the rows at the top of a tall page. It is an item of m_rows like the others, so the
    // next rebuild removes it and stretches do not pile up.
    m_rows->addStretch(1);
}

// Checks first, then logs, adds the record, and opens the sheet last, so a brain shared by another
// user gets only the warning, with nothing logged or added.
void IntegrationsSheetListView::handleConnectIntegration(IntegrationType type)
{
    BrainViewModel* brains = m_services.brains;
    const std::optional<BrainItemNew> brain = brains ? brains->selectedBrain.get() : std::nullopt;
    if (brain && brain->sharedByOther) {
        brains->errorListView.update([](QList<LumenoErrorItem>& items) {
            items.append(LumenoErrorItem { QUuid::createUuid(), sharedByOtherMessage, LumenoErrorType::warning, 5.0 });
        });
        return;
    }
    // Stays true without a selected brain, which is why the add below also asks for `brain`. In
    // that case no record is made, but the sheet is still asked for.
    bool isNew = true;
    if (brain) {
        // Looks through the brain's own records, not the connected list behind the rows. If an
        // offered kind already has a record here, no second one is added and the sheet opens for
        // it.
        for (const ExternalIntegration& record : brains->integrations().selectedBrainIntegrations()) {
            isNew = isNew && record.integrationType != indexing::rawValue(type);
        }
    }
    trackLog(QStringLiteral("SourceDetail.Connect.Clicked"),
        { { QStringLiteral("integrationType"), indexing::rawValue(type) },
            { QStringLiteral("isNewIntegration"), isNew } });
    if (isNew && brain) {
        const Result<void> added = brains->integrations().addIntegration(type);
        // A failed add ends the click here, so the sheet does not open for a kind whose record
        // could not be made.
        if (!added) {
            return;
        }
    }
    if (m_services.showAddSources) {
        m_services.showAddSources(type);
    }
}

} // namespace corvane::ui::sources

#include "moc_IntegrationsSheetListView.cpp"
