#include "platform/desktop/DesktopLinks.h"

#include "platform/AlertService.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace corvane {

namespace {

void sayNothingOpened(AlertService& alerts, const QUrl& address)
{
    Banner banner;
    banner.kind = BannerKind::Warning;
    if (address.isLocalFile() && QFileInfo(address.toLocalFile()).isDir()) {
        banner.title = QStringLiteral("No File Manager Opened the Folder");
        banner.message = QStringLiteral("Corvane asked the desktop to show the folder “%1”, but no file manager "
                                        "answered.")
                             .arg(QFileInfo(address.toLocalFile()).fileName());
    } else if (address.isLocalFile()) {
        banner.title = QStringLiteral("No Application Opened the File");
        banner.message = QStringLiteral("Corvane asked the desktop to open “%1”, but no application answered. Open it "
                                        "from the file manager.")
                             .arg(QFileInfo(address.toLocalFile()).fileName());
    } else if (address.scheme() == u"mailto") {
        banner.title = QStringLiteral("No Mail Program Opened the Message");
        banner.message = QStringLiteral("Corvane asked the desktop to start an e-mail to %1, but no mail program "
                                        "answered. Copy the address into the mail you use.")
                             .arg(address.path());
        banner.copyText = address.path();
    } else {
        // An address can run to pages (a mail's whole text in its query): the card names the site
        // and copies the address whole.
        const QString site
            = address.host().isEmpty() ? QStringLiteral("a web page") : QStringLiteral("a page of ") + address.host();
        banner.title = QStringLiteral("No Browser Opened the Page");
        banner.message = QStringLiteral("Corvane asked the desktop to open %1, but no web browser answered. Copy "
                                        "its address into a browser.")
                             .arg(site);
        banner.copyText = address.toString(QUrl::FullyEncoded);
    }
    if (!banner.copyText.isEmpty()) {
        banner.copyTitle = QStringLiteral("Copy Address");
    }
    alerts.showBanner(std::move(banner));
}

} // namespace

DesktopLinks::DesktopLinks(std::shared_ptr<AlertService> alerts, Launcher launch)
    : m_alerts(std::move(alerts))
    , m_launch(launch ? std::move(launch) : Launcher([](const QUrl& url) { return QDesktopServices::openUrl(url); }))
{ }

bool DesktopLinks::open(const QUrl& address) const
{
    return opener()(address);
}

std::function<bool(const QUrl&)> DesktopLinks::opener() const
{
    return [alerts = m_alerts, launch = m_launch](const QUrl& address) {
        if (address.isEmpty() || !address.isValid()) {
            return false;
        }
        if (launch(address)) {
            return true;
        }
        if (alerts) {
            sayNothingOpened(*alerts, address);
        }
        return false;
    };
}

} // namespace corvane
