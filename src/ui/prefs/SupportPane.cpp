/*
 * Builds the Support pane and the list of tutorial videos. A support row takes its control from
 * its PermissionType: a chip that copies a value, or a button that has NewPreferencesVM open the
 * row's address. The video list subscribes to its catalogue model, rebuilds its cards when the
 * videos change and starts one detached download per card, whose picture arrives through
 * setThumbnail(). A card can be deleted while its download is waiting, so the load holds a
 * QPointer and a CancelToken and checks both before touching the card.
 */
#include "ui/prefs/SupportPane.h"

#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "platform/Clipboard.h"
#include "prefs/NewPreferencesVM.h"
#include "prefs/PaneDownloads.h"
#include "ui/kit/CorvaneText.h"
#include "ui/prefs/PaneParts.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QBuffer>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui {

namespace support_pane_detail {

const QString anonymousIdKey = QStringLiteral("anonymousId");
// In bytes, 4194304, and passed to fetchForPane with each thumbnail request.
constexpr qint64 thumbnailCap = 4 * 1024 * 1024;
// layOutTitle() stops at this many lines and heightForWidth() clamps to it, so the text and the
// height reserved for it change together.
constexpr int titleLines = 2;

/// Reads a downloaded picture within a fixed allocation budget; a null image for anything else.
QImage decodePicture(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    // The buffer is not opened here: QImageReader opens a closed device for reading by itself. It
    // keeps just the pointer, so the buffer has to outlive it.
    QImageReader reader(&buffer);
    // The limit is in megabytes of decoded pixels, not of file size, so a small file can still
    // exceed it. At 4 bytes a pixel, 4000 x 4000 needs about 61 MB and fits; 5000 x 5000 needs
    // about 95 MB and reads as a null image.
    reader.setAllocationLimit(64);
    return reader.read();
}

// The parameters are taken by value because the coroutine outlives the rebuild() call that starts
// it. The http pointer is not guarded like the card, so the client must live until the request is
// done.
QCoro::Task<void> loadThumbnail(QPointer<YouTubeThumbnailCard> card, HttpClient* http, QUrl url, CancelToken token)
{
    auto sending = fetchForPane(http, std::move(url), thumbnailCap, token);
    const Result<HttpResponse> reply = co_await std::move(sending);
    // During the wait rebuild() may have deleted the card or cancelled the token. This test has to
    // come after co_await and before any use of the card.
    if (!card || token.isCancelled()) {
        co_return;
    }
    if (!reply || reply->status != 200) {
        // The placeholder stays; the card still opens the video.
        co_return;
    }
    // Bytes that are no readable picture give a null image. Skipping setThumbnail() then leaves
    // imageLoaded() false.
    const QImage picture = decodePicture(reply->body);
    if (!picture.isNull()) {
        card->setThumbnail(picture);
    }
}

} // namespace support_pane_detail

using namespace support_pane_detail;

// ---- a support row ----

LumenoSupportActionView::LumenoSupportActionView(
    PermissionType row, NewPreferencesVM& preferences, Clipboard& clipboard, QWidget* parent)
    : QWidget(parent)
    , m_row(row)
    , m_preferences(&preferences)
    , m_clipboard(&clipboard)
{
    setObjectName(QStringLiteral("supportRow"));
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 5, 0, 5);
    // The column takes its full width before the gap beside the control grows (see the General pane).
    line->addWidget(settingTextColumn(title(row), description(row), this, 400), 1);
    line->addStretch(0);
    const bool identifier
        = row == PermissionType::version || row == PermissionType::anonymousID || row == PermissionType::iCloudID;
    // A cloud id row without an id gets no chip, since there would be nothing to copy. The version
    // and anonymous id rows get theirs whatever their value.
    if (identifier && !(row == PermissionType::iCloudID && !preferences.useriCloudID)) {
        m_chip = new QPushButton(this);
        m_chip->setObjectName(QStringLiteral("copyChip"));
        m_chip->setCursor(Qt::PointingHandCursor);
        // Right-to-left layout puts the copy icon after the text instead of before it.
        m_chip->setLayoutDirection(Qt::RightToLeft);
        connect(m_chip, &QPushButton::clicked, this, &LumenoSupportActionView::copy);
        // The timer exists just on rows with a chip. After one second it clears the copied state
        // and redraws the chip in its normal colour.
        m_reset = new QTimer(this);
        m_reset->setSingleShot(true);
        m_reset->setInterval(1000);
        connect(m_reset, &QTimer::timeout, this, [this] {
            m_clicked = false;
            showChip();
        });
        // showChip() writes fixed colour values into the icon and the style sheet, and these do
        // not follow the theme by themselves. No other line of the constructor fills the chip.
        followAppearance(m_chip, [this] { showChip(); });
        line->addWidget(m_chip);
    } else if (row == PermissionType::support) {
        setCursor(Qt::PointingHandCursor);
        // The whole row writes the e-mail; the button shows that it does.
        m_open = openLinkButton(this, QStringLiteral("Write E-mail"));
        // The button consumes its own mouse events, so the row's press and release handlers do not
        // run as well and one click opens the address once.
        connect(m_open, &QPushButton::clicked, this, &LumenoSupportActionView::openURL);
        line->addWidget(m_open);
    } else if (!urlString(row).isEmpty()) {
        m_open = openLinkButton(this);
        connect(m_open, &QPushButton::clicked, this, &LumenoSupportActionView::openURL);
        line->addWidget(m_open);
    }
}

// The value is read anew on each call, so copy() takes what is current rather than the text on the
// chip. Rows that are not identifiers give an empty string.
QString LumenoSupportActionView::value() const
{
    switch (m_row) {
    case PermissionType::version:
        return NewPreferencesVM::getVersionString();
    case PermissionType::anonymousID:
        return m_preferences->services().defaults.stringValue(anonymousIdKey);
    case PermissionType::iCloudID:
        return m_preferences->useriCloudID.value_or(QString());
    default:
        return {};
    }
}

// Redraws the chip from m_clicked and value(). It serves the copied state, the timer's reset and
// the appearance callback alike, so the state must be set before the call.
void LumenoSupportActionView::showChip()
{
    const QColor color = m_clicked ? withOpacity(AssetColor::darkPurple().current(), 0.7)
                                   : withOpacity(AssetColor::nonActiveTextLumeno().current(), 0.5);
    m_chip->setText(value());
    m_chip->setIcon(symbolIcon(QStringLiteral("doc.on.doc"), color, 12));
    // HexArgb keeps the opacity set above; a plain #rrggbb name would drop it. The version is set
    // in 14 px, the other identifiers in 12 px.
    m_chip->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 8px; "
                       "padding: 5px 10px; font-size: %3px; }")
            .arg(color.name(QColor::HexArgb), AssetColor::selectedBGLumeno().current().name(QColor::HexArgb),
                QString::number(m_row == PermissionType::version ? 14 : 12)));
}

// Needs a row with a chip: m_chip and m_reset are created together and are null on other rows.
void LumenoSupportActionView::copy()
{
    // When the clipboard refuses, the method ends before m_clicked is set, so the chip does not
    // signal a copy that did not happen.
    if (Result<void> copied = m_clipboard->setText(value()); !copied) {
        print("The support value was not copied: ", copied.error());
        return;
    }
    m_clicked = true;
    showChip();
    // A copy within the second starts the second again, so the chip stays coloured after each one.
    m_reset->start();
}

void LumenoSupportActionView::openURL()
{
    const QString address = urlString(m_row);
    trackLog(QStringLiteral("SupportTab.OpenButtonClicked"),
        { { QStringLiteral("info"), title(m_row) }, { QStringLiteral("url"), address } });
    m_preferences->openUrl(address, PreferencesButtonType::openUrl);
}

void LumenoSupportActionView::mousePressEvent(QMouseEvent* event)
{
    // The whole "Email Support" row is its link: it takes the press so the release comes back here.
    if (m_row == PermissionType::support && event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void LumenoSupportActionView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_row == PermissionType::support && event->button() == Qt::LeftButton) {
        event->accept();
        // The widget that took the press also gets the release when the pointer has left it.
        // Dragging off the row before letting go therefore cancels the click.
        if (rect().contains(event->position().toPoint())) {
            openURL();
        }
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// ---- the Support pane ----

PreferenceLumenoSupportView::PreferenceLumenoSupportView(
    NewPreferencesVM& preferences, Clipboard& clipboard, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("supportPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 2, 20, 10);
    column->addWidget(paneHeading(QStringLiteral("Support"), this));
    column->addSpacing(5);
    // The rows are built once, in the order allSupportRows() gives. m_rows holds just the rows
    // shown, so an index into it can differ from the position in that list.
    for (PermissionType row : allSupportRows()) {
        // Without a cloud account there is no cloud user id to show: no row for it.
        if (row == PermissionType::iCloudID && !preferences.useriCloudID) {
            continue;
        }
        auto* view = new LumenoSupportActionView(row, preferences, clipboard, this);
        column->addWidget(view);
        m_rows.append(view);
    }
    column->addStretch(1);
}

// ---- a tutorial card ----

YouTubeThumbnailCard::YouTubeThumbnailCard(PreferenceYouTube video, NewPreferencesVM* opener, QWidget* parent)
    : QAbstractButton(parent)
    , m_video(std::move(video))
{
    setObjectName(QStringLiteral("tutorialCard"));
    // The title is painted by hand, so assistive tools get it from here, in full even when the
    // card shows it shortened.
    setAccessibleName(m_video.title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(4);
    shadow->setOffset(0, 0);
    shadow->setColor(withOpacity(AssetColor::LumenoCardShadow().current(), 0.8));
    setGraphicsEffect(shadow);
    // The opener may be null, which is the list's default, or may go before the card does. A click
    // then opens nothing but is still logged.
    QPointer<NewPreferencesVM> vm(opener);
    connect(this, &QAbstractButton::clicked, this, [this, vm] {
        if (vm) {
            vm->openUrl(m_video.watchURL().toString(), PreferencesButtonType::openUrl);
        }
        trackLog(QStringLiteral("SupportTab Youtube Video"), { { QStringLiteral("info"), m_video.title } });
    });
    // Gives m_shownTitle a value before a layout first asks for the height; resizeEvent() repeats
    // it for the real width.
    layOutTitle();
}

void YouTubeThumbnailCard::setThumbnail(const QImage& image)
{
    // A repaint is enough: the picture is fitted into a 16:9 frame, so the card's height does not
    // depend on it.
    m_thumbnail = image;
    update();
}

QSize YouTubeThumbnailCard::sizeHint() const
{
    return { 178, heightForWidth(178) };
}

// Adds up padding, 16:9 picture, gap, title lines and padding. For width 178 the inner width is
// 162 and the picture 162 * 9 / 16 = 91, so the height is 115 plus the lines. The multiplication
// must come first, as 9 / 16 alone is 0 in integers. The line count comes from the title as last
// laid out, not from the width passed in.
int YouTubeThumbnailCard::heightForWidth(int width) const
{
    const int inner = width - 16;
    const QFontMetrics metrics(corvaneFont(TextStyleType::mediumText, 13));
    const int lines = std::clamp(int(m_shownTitle.count(u'\n')) + 1, 1, titleLines);
    return 8 + inner * 9 / 16 + 8 + lines * metrics.lineSpacing() + 8;
}

void YouTubeThumbnailCard::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    layOutTitle();
}

void YouTubeThumbnailCard::layOutTitle()
{
    // Before the card has a width, the 178 of sizeHint() stands in. The floor of 40 keeps very
    // narrow cards from asking for a tiny or negative line width.
    const int inner = std::max(40, (width() > 0 ? width() : 178) - 16);
    const QFont font = corvaneFont(TextStyleType::mediumText, 13);
    const QFontMetrics metrics(font);
    QTextLayout layout(m_video.title, font);
    layout.beginLayout();
    QStringList lines;
    while (lines.size() < titleLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        // Setting the width is what breaks the line, so textStart() and textLength() are read
        // after it.
        line.setLineWidth(inner);
        lines << m_video.title.mid(line.textStart(), line.textLength()).trimmed();
        // If text remains after the last permitted line, that line is replaced by the whole rest
        // of the title, elided to fit. In a title of 60 characters whose second line starts at 25
        // and holds 24, 49 is less than 60, so everything from 25 on is shortened.
        if (lines.size() == titleLines && line.textStart() + line.textLength() < m_video.title.size()) {
            lines.last() = metrics.elidedText(m_video.title.mid(line.textStart()).simplified(), Qt::ElideRight, inner);
        }
    }
    layout.endLayout();
    const QString shown = lines.join(u'\n');
    // updateGeometry() can lead to another resize and so back here. Acting just on a changed text
    // ends that circle.
    if (shown != m_shownTitle) {
        m_shownTitle = shown;
        updateGeometry();
        update();
    }
}

void YouTubeThumbnailCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(card, AssetColor::contentCardLumeno().current());
    // These paddings repeat those of heightForWidth(); change them together or the title no longer
    // fits its space.
    const QRectF picture(8, 8, width() - 16, (width() - 16) * 9.0 / 16.0);
    QPainterPath frame;
    frame.addRoundedRect(picture, 8, 8);
    // The rounded clip is for the picture alone. Without the restore below, the title under the
    // frame would be clipped away.
    painter.save();
    painter.setClipPath(frame);
    if (m_thumbnail.isNull()) {
        painter.fillRect(picture, AssetColor::selectedBGLumeno().current());
        const QColor symbol = withOpacity(AssetColor::nonActiveTextLumeno().current(), 0.6);
        painter.drawPixmap(QPointF(picture.center().x() - 12, picture.center().y() - 12),
            symbolPixmap(QStringLiteral("play.rectangle"), symbol, 24, devicePixelRatioF()));
    } else {
        // Fill the 16:9 frame, cutting what overflows.
        const QSizeF scaled = QSizeF(m_thumbnail.size()).scaled(picture.size(), Qt::KeepAspectRatioByExpanding);
        // Centres the enlarged picture on the frame. In a 162 x 91.125 frame a 480 x 360 picture
        // becomes 162 x 121.5, and about 15 units are cut at the top and at the bottom.
        const QRectF target(picture.center().x() - scaled.width() / 2, picture.center().y() - scaled.height() / 2,
            scaled.width(), scaled.height());
        painter.drawImage(target, m_thumbnail);
    }
    painter.restore();
    if (!m_thumbnail.isNull()) {
        const QRectF badge(picture.right() - 8 - 36, picture.bottom() - 8 - 36, 36, 36);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 128));
        painter.drawEllipse(badge);
        painter.drawPixmap(QPointF(badge.center().x() - 9, badge.center().y() - 9),
            symbolPixmap(QStringLiteral("play.fill"), Qt::white, 18, devicePixelRatioF()));
    }
    painter.setPen(AssetColor::activeTextLumeno().current());
    painter.setFont(corvaneFont(TextStyleType::mediumText, 13));
    // No word wrap is requested: the line breaks are those layOutTitle() put into m_shownTitle,
    // measured with this same font.
    painter.drawText(QRectF(8, picture.bottom() + 8, width() - 16, height() - picture.bottom() - 16),
        Qt::AlignLeft | Qt::AlignTop, m_shownTitle);
}

// ---- the tutorial list ----

YouTubeWebViewList::YouTubeWebViewList(
    YouTubeVideoListViewModel::Services services, NewPreferencesVM* opener, QWidget* parent)
    : QWidget(parent)
    , m_http(services.http)
    , m_opener(opener)
{
    setObjectName(QStringLiteral("tutorialVideos"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(10, 4, 10, 4);
    m_column->setSpacing(16);
    // This stretch stays the last item and keeps the cards at the top; rebuild() inserts in front
    // of it.
    m_column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    m_model = std::make_unique<YouTubeVideoListViewModel>(std::move(services));
    // Comes last because rebuild() uses both m_model and m_column.
    m_model->videos.subscribe(this, [this](const QList<PreferenceYouTube>&) { rebuild(); });
}

YouTubeWebViewList::~YouTubeWebViewList()
{
    m_thumbnails.cancel();
}

void YouTubeWebViewList::rebuild()
{
    // The old token is cancelled before it is replaced; a new token alone would leave earlier
    // loads running uncancelled.
    m_thumbnails.cancel();
    m_thumbnails = CancelToken();
    qDeleteAll(m_cards);
    m_cards.clear();
    for (const PreferenceYouTube& video : m_model->videos.get()) {
        auto* card = new YouTubeThumbnailCard(video, m_opener, this);
        // The last index belongs to the stretch. With two cards the count is 3, so the third goes
        // in at 2, which keeps catalogue order.
        m_column->insertWidget(m_column->count() - 1, card);
        m_cards.append(card);
        // The load runs on its own, so the cards appear at once and their pictures follow in
        // whatever order they arrive.
        detach(loadThumbnail(QPointer(card), &m_http, video.thumbnailURL(m_model->thumbnailHost()), m_thumbnails),
            QStringLiteral("Tutorial thumbnail"));
    }
}

} // namespace corvane::ui

#include "moc_SupportPane.cpp"
