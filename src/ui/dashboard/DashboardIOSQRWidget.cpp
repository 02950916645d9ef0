/*
 * Builds a card that promotes the iOS app, with an expanded and a collapsed face, and fetches the
 * picture shown on the expanded one. Whether the card is expanded or dismissed lives in the
 * key-value store: the buttons write there, and the store's change signal leads back to refresh(),
 * which picks the face. For an expanded card that is not hidden, refresh() calls load(), which
 * checks the address and starts fetchPicture(); the callback hands the result to showImage(). The
 * store edition shows written steps instead and never fetches.
 */
#include "ui/dashboard/DashboardIOSQRWidget.h"

#include "foundation/HttpClient.h"
#include "foundation/KeyValueStore.h"
#include "foundation/NetworkAddress.h"
#include "foundation/Tasks.h"
#include "ui/kit/ActivityIndicator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <chrono>

namespace corvane::ui::dashboard_view {

namespace {

bool isWebPage(const QUrl& url)
{
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == u"https" || url.scheme() == u"http");
}

// The parameters are taken by value because the coroutine outlives the call: references would
// dangle once it suspends. If the owner is still alive after the reply, done runs once, with a
// null image standing for failure; otherwise it does not run.
QCoro::Task<void> fetchPicture(
    std::shared_ptr<HttpClient> http, QUrl url, QPointer<QObject> owner, std::function<void(QImage)> done)
{
    HttpRequest request = HttpRequest::get(url);
    request.urlFromOutside = true;
    request.maxResponseBytes = DashboardIOSQRWidget::maxImageBytes;
    request.timeout = std::chrono::seconds(20);
    auto sending = http->send(std::move(request));
    Result<HttpResponse> reply = co_await std::move(sending);
    // The owner may have been destroyed during the wait; its QPointer is then null, and the reply
    // is dropped without being decoded.
    if (!owner) {
        co_return;
    }
    QImage image;
    // A failed request, a status other than 200 and bytes that do not decode all leave the image
    // null, so the caller has one failure case to handle.
    if (reply && reply->status == 200) {
        image = QImage::fromData(reply->body);
    }
    done(std::move(image));
}

DashboardLabel* text(
    const QString& content, int size, QFont::Weight weight, AdaptiveColor color, QWidget* parent, qreal opacity = 1.0)
{
    auto* label = new DashboardLabel(content, size, weight, std::move(color), opacity, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

DashboardIOSQRWidget::DashboardIOSQRWidget(MobileAppCardServices services, QWidget* parent)
    : DashboardCard(CorvaneTheme::Background::card(), 20, parent)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("dashboardMobileApp"));
    setBorder(CorvaneTheme::border(), 0.5);
    // With margins of 20 on both sides, 300 pixels remain for the content. Beside the 120 pixel
    // square and its 16 pixel gap, the texts get 164, which is why text() wraps its lines.
    setFixedWidth(340);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);

    // Makes a new label per call, since both faces show the badge and a widget can have just one
    // parent.
    auto badge = [this](QWidget* parent) {
        auto* label = new DashboardLabel(
            QStringLiteral("iOS App"), 12, QFont::DemiBold, CorvaneTheme::Primary::p500(), 1.0, parent);
        label->setContentsMargins(12, 6, 12, 6);
        label->setBackground(CorvaneTheme::Primary::subtle(), 13);
        return label;
    };

    m_expanded = new QWidget(this);
    auto* expanded = new QVBoxLayout(m_expanded);
    expanded->setContentsMargins(0, 0, 0, 0);
    expanded->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->addWidget(badge(m_expanded));
    header->addStretch();
    m_close
        = new DashboardLinkButton(QString(), QStringLiteral("minus"), 14, CorvaneTheme::Text::secondary(), m_expanded);
    m_close->setObjectName(QStringLiteral("dismissMobileApp"));
    m_close->setAccessibleName(QStringLiteral("Collapse"));
    m_close->setFixedSize(28, 28);
    header->addWidget(m_close);
    expanded->addLayout(header);
    // The phone app does not sync with this desktop's copy: the card offers it for what it is.
    const QString headline = QStringLiteral("Corvane for iPhone and iPad");
    const QString subtitle = QStringLiteral("A separate app; brains made here stay on this computer");
    // This branch leaves the square, the picture label and the store button uncreated; load()
    // returns early for this edition, before it would use them.
    if (m_services.storeEdition) {
        expanded->addWidget(text(headline, 18, QFont::DemiBold, CorvaneTheme::Text::primary(), m_expanded));
        expanded->addWidget(text(subtitle, 13, QFont::Normal, CorvaneTheme::Text::secondary(), m_expanded));
        expanded->addWidget(new DashboardDivider(0.3, m_expanded));
        expanded->addWidget(text(QStringLiteral("Open Tovalo desktop app → find Corvane in there → click the button "
                                                "\"Get on iOS\" → follow the instructions."),
            13, QFont::Normal, CorvaneTheme::Text::secondary(), m_expanded, 0.7));
    } else {
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        m_square = new QStackedWidget(m_expanded);
        m_square->setFixedSize(120, 120);
        auto* loading = new DashboardCard(CorvaneTheme::Background::subtle(), 12, m_square);
        loading->setBorder(CorvaneTheme::Background::subtle(), 0);
        auto* centred = new QVBoxLayout(loading);
        auto* spinner = new ActivityIndicator(loading, 20);
        spinner->setObjectName(QStringLiteral("qrSpinner"));
        spinner->setAnimating(true);
        centred->addWidget(spinner, 0, Qt::AlignCenter);
        m_image = new QLabel(m_square);
        m_image->setAlignment(Qt::AlignCenter);
        auto* failed = new QWidget(m_square);
        auto* failure = new QVBoxLayout(failed);
        failure->setSpacing(8);
        failure->addStretch();
        // Where the code could not be fetched (no connection), the square says so in words under
        // the code's own symbol, not with a warning sign that reads as a broken picture.
        failure->addWidget(
            new SymbolView(QStringLiteral("qrcode.viewfinder"), 24, CorvaneTheme::Text::muted(), 1.0, failed), 0,
            Qt::AlignHCenter);
        auto* unavailable
            = text(QStringLiteral("Code not loaded"), 11, QFont::Normal, CorvaneTheme::Text::muted(), failed);
        unavailable->setObjectName(QStringLiteral("qrUnavailable"));
        failure->addWidget(unavailable, 0, Qt::AlignHCenter);
        // The button sits on the failure page, so it can be reached just when the picture did not
        // arrive.
        m_store = new DashboardLinkButton(QStringLiteral("Open App Store"), QStringLiteral("arrow.up.right"), 11,
            CorvaneTheme::Primary::p500(), failed);
        m_store->setObjectName(QStringLiteral("openAppStore"));
        failure->addWidget(m_store, 0, Qt::AlignHCenter);
        failure->addStretch();
        // The order of adding fixes the page numbers that load() and showImage() use: 0 loading, 1
        // picture, 2 failure. Keep them in step.
        m_square->addWidget(loading);
        m_square->addWidget(m_image);
        m_square->addWidget(failed);
        row->addWidget(m_square, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(8);
        texts->addWidget(text(headline, 18, QFont::DemiBold, CorvaneTheme::Text::primary(), m_expanded));
        texts->addWidget(text(subtitle, 13, QFont::Normal, CorvaneTheme::Text::secondary(), m_expanded));
        texts->addStretch();
        row->addLayout(texts, 1);
        expanded->addLayout(row);
        expanded->addWidget(new DashboardDivider(0.3, m_expanded));
        auto* camera = new QHBoxLayout;
        camera->setSpacing(8);
        camera->addWidget(
            new SymbolView(QStringLiteral("camera.viewfinder"), 14, CorvaneTheme::Primary::p500(), 1.0, m_expanded));
        camera->addWidget(text(QStringLiteral("Scan with the phone's camera to open the app's page"), 13, QFont::Normal,
            CorvaneTheme::Text::secondary(), m_expanded));
        camera->addStretch();
        expanded->addLayout(camera);
        // Without an opener a click does nothing; calling an empty std::function would throw.
        connect(m_store, &QAbstractButton::clicked, this, [this] {
            // Only a web page opens from here, whatever the setting holds.
            if (m_services.openUrl && isWebPage(m_services.storeUrl)) {
                m_services.openUrl(m_services.storeUrl);
            }
        });
    }
    column->addWidget(m_expanded);

    m_collapsed = new QWidget(this);
    auto* collapsed = new QHBoxLayout(m_collapsed);
    collapsed->setContentsMargins(0, 0, 0, 0);
    collapsed->addWidget(badge(m_collapsed));
    collapsed->addStretch();
    m_expand
        = new DashboardLinkButton(QString(), QStringLiteral("plus"), 14, CorvaneTheme::Text::secondary(), m_collapsed);
    m_expand->setObjectName(QStringLiteral("expandMobileApp"));
    m_expand->setAccessibleName(QStringLiteral("Expand"));
    m_expand->setFixedSize(28, 28);
    collapsed->addWidget(m_expand);
    column->addWidget(m_collapsed);

    connect(m_close, &QAbstractButton::clicked, this, [this] { m_services.defaults->setValue(dismissedKey, true); });
    // The button shows while the stored value is false, so a click stores true.
    connect(m_expand, &QAbstractButton::clicked, this,
        [this] { m_services.defaults->setValue(expandedKey, !isExpanded()); });
    // The key-value store must not be null, unlike the HTTP client and the opener, which are
    // checked before use. Listening to the store also picks up changes to these two keys made
    // elsewhere.
    connect(m_services.defaults.get(), &KeyValueStore::changed, this, [this](const QString& key) {
        if (key == expandedKey || key == dismissedKey) {
            refresh();
        }
    });
    // Values already stored send no change signal, so the first state is applied here, after both
    // faces exist. This can already start the fetch.
    refresh();
}

bool DashboardIOSQRWidget::isExpanded() const
{
    // With nothing stored yet, the card starts expanded.
    return m_services.defaults->boolValue(expandedKey, true);
}

void DashboardIOSQRWidget::refresh()
{
    // Dismissed: the card takes no room at all.
    setHidden(m_services.defaults->boolValue(dismissedKey, false));
    const bool expanded = isExpanded();
    m_expanded->setVisible(expanded);
    m_collapsed->setVisible(!expanded);
    // isHidden() reports the card's own flag. isVisible() would still be false during
    // construction, before the window is shown, and the picture would not be requested then.
    if (expanded && !isHidden()) {
        load();
    }
}

void DashboardIOSQRWidget::load()
{
    // refresh() runs again on each change of the two keys, so the flag keeps the picture to one
    // attempt per card. A card that starts dismissed or collapsed makes its attempt when it is
    // first shown expanded.
    if (m_requested || m_services.storeEdition || !m_square) {
        return;
    }
    m_requested = true;
    const QUrl url = m_services.imageUrl;
    // The picture is fetched only over https, so no one on the way can swap in a code of theirs; a
    // server on this computer (a local test server) is the one exception.
    const bool loopback = url.scheme() == u"http" && isLoopbackHost(url.host());
    // An address that is refused, such as http to a host that is not loopback, goes straight to
    // the failure page without a request.
    if (!m_services.http || !url.isValid() || url.host().isEmpty() || !(url.scheme() == u"https" || loopback)) {
        showImage({});
        return;
    }
    // Set before the fetch starts: a QCoro task runs at once up to its first wait, so a quick
    // result must not be overwritten by the loading state.
    m_picture = Picture::loading;
    m_square->setCurrentIndex(0);
    // The callback holds a weak pointer, so a pending download neither keeps the card alive nor
    // calls into a destroyed one.
    QPointer<DashboardIOSQRWidget> self(this);
    auto fetching = fetchPicture(m_services.http, url, this, [self](QImage image) {
        if (self) {
            self->showImage(std::move(image));
        }
    });
    detach(std::move(fetching), QStringLiteral("Mobile app picture"));
}

// Ends the loading state either way; a null image selects the failure page.
void DashboardIOSQRWidget::showImage(QImage image)
{
    if (image.isNull()) {
        m_picture = Picture::failed;
        m_square->setCurrentIndex(2);
        return;
    }
    m_picture = Picture::loaded;
    // Scaling keeps the proportions: a 520 by 260 picture becomes 104 by 52. A square one fills
    // 104 of the 120 pixels, leaving 8 free on each side.
    m_image->setPixmap(QPixmap::fromImage(image.scaled(104, 104, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    m_square->setCurrentIndex(1);
}

} // namespace corvane::ui::dashboard_view

#include "moc_DashboardIOSQRWidget.cpp"
