#include "ui/prefs/PreferenceLumenoIOSView.h"

#include "foundation/Tasks.h"
#include "prefs/NewPreferencesVM.h"
#include "prefs/PaneDownloads.h"
#include "prefs/SupportRows.h"
#include "ui/kit/CorvaneText.h"
#include "ui/prefs/PaneParts.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace corvane::ui {

namespace mobile_pane_detail {

constexpr qint64 qrCodeCap = 1024 * 1024;

struct Step
{
    const char16_t* icon;
    const char16_t* title;
    const char16_t* description;
};

constexpr Step steps[] = {
    { u"qrcode.viewfinder", u"Scan QR Code", u"Scan the code above with the phone's camera to open the app's page" },
    { u"app.badge", u"Install the app", u"Install Corvane on the iPhone or iPad from the App Store" },
    { u"person.badge.key", u"Sign in", u"Sign in on the phone; it keeps its own brains, apart from this computer's" },
    { u"sparkles", u"Start using", u"Write, rewrite and translate on the go" },
};

/// Only a PNG is read, within a fixed allocation budget; anything else is a failed load.
QImage readPng(const QByteArray& bytes)
{
    if (!bytes.startsWith("\x89PNG\r\n\x1a\n")) {
        return {};
    }
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "png");
    reader.setAllocationLimit(16);
    return reader.read();
}

/// The numbered badge of a step: a circle in the brand colour with the number in white.
QLabel* stepBadge(int number, QWidget* parent)
{
    QPixmap pixmap(QSize(28, 28) * parent->devicePixelRatioF());
    pixmap.setDevicePixelRatio(parent->devicePixelRatioF());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 28, 28);
    const QColor brand(0x6E, 0x6C, 0xA8);
    gradient.setColorAt(0, brand);
    gradient.setColorAt(1, withOpacity(brand, 0.8));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(QRectF(0, 0, 28, 28));
    painter.setPen(Qt::white);
    painter.setFont(corvaneFont(TextStyleType::bold, 13));
    painter.drawText(QRectF(0, 0, 28, 28), Qt::AlignCenter, QString::number(number));
    painter.end();
    auto* label = new QLabel(parent);
    label->setPixmap(pixmap);
    label->setFixedSize(28, 28);
    return label;
}

QCoro::Task<void> loadQrCode(QPointer<PreferenceLumenoIOSView> view, HttpClient* http, QUrl url, CancelToken token,
    std::function<void(PreferenceLumenoIOSView*, QImage)> show)
{
    auto sending = fetchForPane(http, std::move(url), qrCodeCap, token);
    const Result<HttpResponse> reply = co_await std::move(sending);
    if (!view || token.isCancelled()) {
        co_return;
    }
    show(view, reply && reply->status == 200 ? readPng(reply->body) : QImage());
}

} // namespace mobile_pane_detail

using namespace mobile_pane_detail;

PreferenceLumenoIOSView::PreferenceLumenoIOSView(
    const QString& heading, NewPreferencesVM& preferences, HttpClient& http, QUrl qrCode, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("mobilePane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 2, 20, 10);
    column->setSpacing(20);
    column->addWidget(paneHeading(heading, this));
    QPointer<NewPreferencesVM> vm(&preferences);
    auto open = [vm](const QString& address) {
        if (vm) {
            vm->openUrl(address, PreferencesButtonType::openUrl);
        }
    };
    if (preferences.services().tovaloEdition) {
        const AdaptiveColor color = KitColor::generalLeftText();
        column->addWidget(new CorvaneText(QStringLiteral("Write, rewrite, and translate across your iOS devices"),
            TextStyleType::regularText, 18, color, 1.0, this));
        column->addWidget(new CorvaneText(QStringLiteral("Available as a part of your Tovalo subscription!"),
            TextStyleType::lightText, 14, color, 1.0, this));
        auto* how
            = new CorvaneText(QStringLiteral("Open Tovalo desktop app -> find Corvane in there -> click the button "
                                             "\u201CGet on iOS\u201D -> follow the instructions."),
                TextStyleType::regularText, 14, color, 0.7, this);
        how->setWordWrap(true);
        column->addWidget(how);
    } else {
        // The phone app syncs through the phone maker's cloud, which this desktop does not use: the
        // pane says so rather than promise brains that follow the user.
        column->addWidget(settingTextColumn(QStringLiteral("Corvane for iPhone and iPad"),
            QStringLiteral("The phone app is a separate app from the App Store. It does not sync with Corvane on "
                           "Linux: brains made on this computer stay on this computer."),
            this));
        m_qr = new QStackedWidget(this);
        m_qr->setFixedSize(200, 200);
        auto* spinner = new QProgressBar(m_qr);
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        spinner->setFixedHeight(6);
        auto* loading = new QWidget(m_qr);
        auto* loadingColumn = new QVBoxLayout(loading);
        loadingColumn->addStretch(1);
        loadingColumn->addWidget(spinner);
        loadingColumn->addStretch(1);
        m_qr->addWidget(loading);
        m_image = new QLabel(m_qr);
        m_image->setObjectName(QStringLiteral("qrImage"));
        m_image->setAlignment(Qt::AlignCenter);
        m_qr->addWidget(m_image);
        auto* failed = new QWidget(m_qr);
        auto* failedColumn = new QVBoxLayout(failed);
        failedColumn->setSpacing(15);
        failedColumn->addStretch(1);
        auto* warning = new QLabel(failed);
        warning->setPixmap(symbolPixmap(
            QStringLiteral("exclamationmark.triangle"), KitColor::gray().current(), 50, devicePixelRatioF()));
        warning->setAlignment(Qt::AlignCenter);
        failedColumn->addWidget(warning);
        auto* failure
            = new CorvaneText(QStringLiteral("The code could not be loaded. The app's page opens in the browser."),
                TextStyleType::regularText, 12, AssetColor::nonActiveTextLumeno(), 0.7, failed);
        failure->setObjectName(QStringLiteral("qrFailure"));
        failure->setAlignment(Qt::AlignCenter);
        failure->setWordWrap(true);
        failedColumn->addWidget(failure);
        m_appStore = outlinedPaneButton(QStringLiteral("Open App Store"), failed);
        m_appStore->setObjectName(QStringLiteral("openAppStore"));
        connect(m_appStore, &QPushButton::clicked, this, [open] { open(preferenceLinks::mobileApp); });
        failedColumn->addWidget(m_appStore, 0, Qt::AlignHCenter);
        failedColumn->addStretch(1);
        m_qr->addWidget(failed);
        column->addWidget(m_qr, 0, Qt::AlignHCenter);

        auto* stepsBox = new QVBoxLayout;
        stepsBox->setSpacing(10);
        stepsBox->addWidget(new CorvaneText(
            QStringLiteral("How to activate"), TextStyleType::semiBold, 15, AssetColor::activeTextLumeno(), 1.0, this));
        int number = 1;
        for (const Step& step : mobile_pane_detail::steps) {
            auto* row = new QWidget(this);
            row->setObjectName(QStringLiteral("activationStep"));
            row->setAttribute(Qt::WA_StyledBackground);
            followAppearance(row, [row] {
                row->setStyleSheet(
                    QStringLiteral("QWidget#activationStep { background: %1; border-radius: 12px; } "
                                   "QWidget#activationStep:hover { background: %2; }")
                        .arg(withOpacity(AssetColor::selectedBGLumeno().current(), 0.2).name(QColor::HexArgb),
                            withOpacity(AssetColor::selectedBGLumeno().current(), 0.5).name(QColor::HexArgb)));
            });
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(14, 12, 14, 12);
            line->setSpacing(14);
            line->addWidget(stepBadge(number++, row));
            auto* icon = new QLabel(row);
            icon->setPixmap(
                symbolPixmap(QString::fromUtf16(step.icon), QColor(0x6E, 0x6C, 0xA8), 16, devicePixelRatioF()));
            icon->setFixedWidth(24);
            line->addWidget(icon);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(3);
            const QString title = QString::fromUtf16(step.title);
            m_steps << title;
            texts->addWidget(
                new CorvaneText(title, TextStyleType::semiBold, 14, AssetColor::activeTextLumeno(), 1.0, row));
            texts->addWidget(new CorvaneText(QString::fromUtf16(step.description), TextStyleType::regularText, 12,
                AssetColor::nonActiveTextLumeno(), 0.7, row));
            line->addLayout(texts, 1);
            stepsBox->addWidget(row);
        }
        column->addLayout(stepsBox);
        showQr(QrState::loading);
        detach(loadQrCode(QPointer(this), &http, std::move(qrCode), m_token,
                   [](PreferenceLumenoIOSView* view, QImage image) {
                       view->showQr(image.isNull() ? QrState::failed : QrState::loaded, image);
                   }),
            QStringLiteral("Mobile app QR code"));
    }
    column->addStretch(1);
    auto* footer = new QHBoxLayout;
    footer->addWidget(new CorvaneText(
        QStringLiteral("Learn more"), TextStyleType::regularText, 13, AssetColor::nonActiveTextLumeno(), 1.0, this));
    footer->addStretch(1);
    m_learnMore = openLinkButton(this);
    connect(m_learnMore, &QPushButton::clicked, this, [open] { open(preferenceLinks::mobileHelp); });
    footer->addWidget(m_learnMore);
    column->addLayout(footer);
    auto* trust = new CorvaneText(QStringLiteral("Your trust is important to us, and we are committed to maintaining "
                                                 "the confidentiality and integrity of your data."),
        TextStyleType::regularText, 12, AssetColor::nonActiveTextLumeno(), 0.5, this);
    // On one line it is wider than the pane beside the sidebar and would push the pane sideways.
    trust->setWordWrap(true);
    column->addWidget(trust);
}

PreferenceLumenoIOSView::~PreferenceLumenoIOSView()
{
    m_token.cancel();
}

void PreferenceLumenoIOSView::showQr(QrState state, const QImage& image)
{
    m_state = state;
    if (!m_qr) {
        return;
    }
    switch (state) {
    case QrState::loading:
        m_qr->setCurrentIndex(0);
        break;
    case QrState::loaded:
        m_image->setPixmap(QPixmap::fromImage(image).scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_qr->setCurrentIndex(1);
        break;
    case QrState::failed:
    case QrState::none:
        m_qr->setCurrentIndex(2);
        break;
    }
}

} // namespace corvane::ui

#include "moc_PreferenceLumenoIOSView.cpp"
