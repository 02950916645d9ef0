#include "ui/kit/RenderedPageFetcher.h"

#include "foundation/DebugLog.h"
#include "ui/kit/WebSheetPage.h"

#include <QCoro/QCoroSignal>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QSslCertificate>
#include <QTimer>
#include <QWebEngineCertificateError>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInfo>

namespace corvane::ui {

namespace rendered_page_detail {

AppError pageError(PageFetchError code, QString message)
{
    return AppError(pageFetchErrorDomain, int(code), std::move(message));
}

// What a rendered load may fetch: what any program web page may, and the hosts the user typed
// (which may be on this computer or the local network). The engine asks on its own thread and
// cannot wait for a name lookup, so names are judged as written.
class RenderedPageFilter final : public QWebEngineUrlRequestInterceptor
{
public:
    explicit RenderedPageFilter(QStringList typedHosts)
        : m_typedHosts(std::move(typedHosts))
    { }
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QUrl url = info.requestUrl();
        const QString scheme = url.scheme().toLower();
        const bool web = scheme == u"http" || scheme == u"https";
        // As the guard counts them: a bare host on every port, a host with its port there only.
        const QString origin = url.host() + u':' + QString::number(url.port(scheme == u"https" ? 443 : 80));
        if (isPublicWebAddress(url)
            || (web
                && (m_typedHosts.contains(url.host(), Qt::CaseInsensitive)
                    || m_typedHosts.contains(origin, Qt::CaseInsensitive)))) {
            return;
        }
        print(QStringLiteral("Rendered page: request refused"));
        info.block(true);
    }

private:
    QStringList m_typedHosts;
};

// The engine trusts only its own certificate database, which a company's authority installed in the
// system store is not in; the program's own client (web search, crawls) trusts the system store. A
// chain the engine does not know the authority of is taken when that same store vouches for it for
// this host; every other certificate fault stays a failed load.
void judgeCertificate(const QWebEngineCertificateError& reported)
{
    QWebEngineCertificateError error = reported;
    const bool unknownAuthority = error.type() == QWebEngineCertificateError::CertificateAuthorityInvalid;
    if (unknownAuthority && error.isOverridable() && !error.certificateChain().isEmpty()
        && QSslCertificate::verify(error.certificateChain(), error.url().host()).isEmpty()) {
        error.acceptCertificate();
        return;
    }
    print(QStringLiteral("Rendered page: certificate refused"));
    error.rejectCertificate();
}

// One load: a page that opens no windows, in a profile of its own.
class RenderPage final : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override { }
};

// The engine is readied by the first page, not when the program starts.
std::unique_ptr<QWebEngineProfile> newPageProfile()
{
    prepareWebEngine();
    return std::make_unique<QWebEngineProfile>();
}

// Polls the page until it is complete and its markup settled, or the time is up.
class RenderJob final : public QObject
{
    Q_OBJECT
public:
    RenderJob(const QUrl& url, QStringList typedHosts, RenderedPageFetcher::Timing timing)
        : m_filter(std::move(typedHosts))
        , m_profile(newPageProfile())
        , m_timing(timing)
    {
        restrictWebProfile(*m_profile, &m_filter);
        m_page = std::make_unique<RenderPage>(m_profile.get());
        connect(m_page.get(), &QWebEnginePage::featurePermissionRequested, m_page.get(),
            [page = m_page.get()](const QUrl& origin, QWebEnginePage::Feature feature) {
                page->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
            });
        connect(m_page.get(), &QWebEnginePage::certificateError, this, &judgeCertificate);
        // A page that could not be loaded is shown by the engine as an error page of its own
        // ("This site can't be reached"), which would otherwise be read as the page's content.
        connect(m_page.get(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& loading) {
            if (loading.status() == QWebEngineLoadingInfo::LoadFailedStatus) {
                finish(pageError(PageFetchError::failed,
                    QStringLiteral("The page could not be loaded (") + loading.errorString() + u')'));
            } else if (loading.status() == QWebEngineLoadingInfo::LoadSucceededStatus) {
                m_loaded = true;
            }
        });
        m_clock.start();
        m_page->load(url);
        // A page nobody views counts as hidden: its timers then fire once a second and its animation
        // frames not at all, so a page that renders on them would be read half drawn, and one that
        // changes every tenth of a second could pass for settled. The engine takes the page's
        // visibility only once the load has made its contents.
        m_page->setVisible(true);
        // The polls below only see the clock when the page answers them; a page whose script never
        // yields answers nothing, and the time limit must still end the fetch.
        QTimer::singleShot(m_timing.limit, this, [this] {
            finish(pageError(PageFetchError::timeout,
                m_settling ? QStringLiteral("The page did not settle in time.")
                           : QStringLiteral("The page did not finish loading in time.")));
        });
        QTimer::singleShot(m_timing.loadingPoll, this, &RenderJob::pollReadyState);
    }
    ~RenderJob() override
    {
        // The page goes before the profile it was made in.
        m_page.reset();
        m_profile.reset();
    }

    const Result<QString>& result() const { return m_result; }

Q_SIGNALS:
    void finished();

private:
    bool outOfTime() const { return m_clock.elapsed() > m_timing.limit.count(); }

    void finish(Result<QString> result)
    {
        if (m_done) {
            return;
        }
        m_done = true;
        m_result = std::move(result);
        Q_EMIT finished();
    }

    void pollReadyState()
    {
        m_page->runJavaScript(
            QStringLiteral("document.readyState"), [self = QPointer<RenderJob>(this)](const QVariant& state) {
                if (!self || self->m_done) {
                    return;
                }
                // Until the server has answered, the page holds an empty document of its own, complete too.
                if (self->m_loaded && state.toString() == u"complete") {
                    self->m_settling = true;
                    self->pollMarkup();
                    return;
                }
                if (self->outOfTime()) {
                    self->finish(
                        pageError(PageFetchError::timeout, QStringLiteral("The page did not finish loading in time.")));
                    return;
                }
                QTimer::singleShot(self->m_timing.loadingPoll, self.data(), &RenderJob::pollReadyState);
            });
    }

    void pollMarkup()
    {
        m_page->runJavaScript(QStringLiteral("document.documentElement.outerHTML"),
            [self = QPointer<RenderJob>(this)](const QVariant& markup) {
                if (!self || self->m_done) {
                    return;
                }
                // A result that is no text never counts as settled.
                const QString html = markup.typeId() == QMetaType::QString ? markup.toString() : QString();
                if (!html.isEmpty() && html == self->m_lastMarkup) {
                    ++self->m_sameReads;
                } else {
                    self->m_sameReads = 0;
                    self->m_lastMarkup = html;
                }
                QTimer::singleShot(self->m_timing.settlePoll, self.data(), [self] {
                    if (!self || self->m_done) {
                        return;
                    }
                    if (self->outOfTime()) {
                        self->finish(
                            pageError(PageFetchError::timeout, QStringLiteral("The page did not settle in time.")));
                        return;
                    }
                    // Two more reads equal to the first: the markup stayed for a second.
                    if (self->m_sameReads >= 2) {
                        self->finish(QString(self->m_lastMarkup));
                        return;
                    }
                    self->pollMarkup();
                });
            });
    }

    RenderedPageFilter m_filter;
    std::unique_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<RenderPage> m_page;
    RenderedPageFetcher::Timing m_timing;
    QElapsedTimer m_clock;
    QString m_lastMarkup;
    int m_sameReads = 0;
    bool m_loaded = false;
    bool m_settling = false;
    bool m_done = false;
    Result<QString> m_result = QString();
};

} // namespace rendered_page_detail

using namespace rendered_page_detail;

RenderedPageFetcher::RenderedPageFetcher()
    : RenderedPageFetcher(Timing())
{ }

RenderedPageFetcher::RenderedPageFetcher(Timing timing)
    : m_timing(timing)
{ }

QCoro::Task<Result<QString>> RenderedPageFetcher::fetchContent(QString address, OutsideAddressGuard guard)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        co_return pageError(PageFetchError::invalidURL, QStringLiteral("The address is not a web page address."));
    }
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        co_return pageError(PageFetchError::failed, QStringLiteral("Pages are rendered only in the desktop program."));
    }
    auto checking = guard.check(url);
    const Result<void> allowed = co_await std::move(checking);
    if (!allowed) {
        co_return pageError(PageFetchError::refused, allowed.error().message());
    }
    auto job = std::make_unique<RenderJob>(url, guard.userTypedHosts(), m_timing);
    auto ending = qCoro(job.get(), &RenderJob::finished);
    co_await std::move(ending);
    co_return Result<QString>(job->result());
}

} // namespace corvane::ui

#include "RenderedPageFetcher.moc"
