/*
 * Downloads a JSON list of quotes from a configurable host and picks the one to show for the
 * stored role. A load builds the address, counts the download and detaches a coroutine, which
 * fetches, decodes, publishes the list and then chooses from it. Loads may overlap: they share one
 * counter, which decides when the loading flag drops, and the last list to decode is the one that
 * stays. Decoding yields a full list or none, so a bad body leaves the earlier list and quote in
 * place.
 */
#include "onboarding/Testimonials.h"

#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/KeyValueStore.h"
#include "foundation/StrictJson.h"
#include "foundation/Tasks.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QUrl>

namespace corvane::onboarding {

namespace {

/// A testimonial list is a few kilobytes; anything far larger is not one.
constexpr qint64 maxTestimonialsBytes = 1024 * 1024;

// Both sides of the role comparison go through this, so " Designer" and "designer" count as the
// same role.
QString normalisedRole(const QString& role)
{
    return role.trimmed().toLower();
}

} // namespace

std::optional<QList<Testimonial>> decodeTestimonials(const QByteArray& json)
{
    Result<Json> parsed = parseJson(json);
    // An empty array passes and gives an empty list, which is not the same as none: the caller
    // publishes it and the current quote is cleared.
    if (!parsed || !parsed->is_array()) {
        return std::nullopt;
    }
    QList<Testimonial> list;
    for (const Json& entry : *parsed) {
        Testimonial testimonial;
        for (auto [key, field] : { std::pair { "roleId", &testimonial.roleId }, std::pair { "text", &testimonial.text },
                 std::pair { "author", &testimonial.author }, std::pair { "title", &testimonial.title },
                 std::pair { "location", &testimonial.location } }) {
            Result<QString> value = requiredString(entry, QString::fromLatin1(key));
            if (!value) {
                return std::nullopt;
            }
            *field = *value;
        }
        Result<qint64> rating = requiredInteger(entry, QStringLiteral("rating"));
        if (!rating) {
            return std::nullopt;
        }
        testimonial.rating = *rating;
        list.append(testimonial);
    }
    return list;
}

QString defaultTestimonialsHost()
{
    return QStringLiteral("https://static.corvane.app");
}

QString testimonialsHost(const KeyValueStore& defaults)
{
    const QString configured = defaults.stringValue(testimonialsHostKey);
    const QUrl url(configured, QUrl::StrictMode);
    const bool web = url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
    if (url.isValid() && web && !url.host().isEmpty()) {
        // The caller appends a path that begins with a slash, so a trailing one is dropped here.
        // The configured text is returned rather than the parsed address, so a path in it is kept.
        return configured.endsWith(u'/') ? configured.chopped(1) : configured;
    }
    return defaultTestimonialsHost();
}

TestimonialViewModel::TestimonialViewModel(HttpClient& http, KeyValueStore& defaults, QObject* parent)
    : ObservableObject(parent)
    , m_http(http)
    , m_defaults(defaults)
{ }

void TestimonialViewModel::loadTestimonials()
{
    // A new address each time, so no cache between here and the host answers with an old list.
    const quint32 r = QRandomGenerator::global()->bounded(100001u);
    const QString address = testimonialsHost(m_defaults) + QStringLiteral("/Testimonials.json?r=") + QString::number(r);
    // Counted before the coroutine is called, because on an unusable address it ends without ever
    // suspending and lowers the counter during the call.
    ++m_downloads;
    isLoading.set(true);
    detach(loadFromRemoteURL(address), QStringLiteral("Testimonials"));
}

QCoro::Task<void> TestimonialViewModel::loadFromRemoteURL(QString urlString)
{
    // The view model can be destroyed while the download is awaited. This pointer then turns null,
    // and the lambda below holds a copy of it instead of relying on `this`.
    QPointer<TestimonialViewModel> self(this);
    // However the download ends, it is over: the last one to end says so.
    const auto ended = [self] {
        // With two downloads running, the first to end takes the counter from 2 to 1 and the flag
        // stays on; the second takes it to 0 and clears it.
        if (self && --self->m_downloads == 0) {
            self->isLoading.set(false);
        }
    };
    const QUrl url(urlString, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        ended();
        co_return;
    }
    HttpRequest request = HttpRequest::get(url);
    request.maxResponseBytes = maxTestimonialsBytes;
    // The user waits on the page for it: a host that does not answer soon is not waited for long.
    request.timeout = std::chrono::seconds(10);
    auto fetching = m_http.send(std::move(request));
    Result<HttpResponse> response = co_await std::move(fetching);
    // Must come before anything else after the wait, since the lines below reach members.
    if (!self) {
        co_return;
    }
    if (!response) {
        print(QStringLiteral("Error loading remote URL: ") + response.error().message());
        ended();
        co_return;
    }
    // The status is not looked at: what decodes as a list is the list.
    std::optional<QList<Testimonial>> decoded = decodeTestimonials(response->body);
    if (decoded) {
        // The list is set first because the selection reads the published list, not the decoded
        // one.
        testimonials.set(*decoded);
        selectTestimonialForUserRole();
    }
    ended();
}

void TestimonialViewModel::selectTestimonialForUserRole()
{
    const QString role = normalisedRole(m_defaults.stringValue(QStringLiteral("userRole")));
    const QList<Testimonial>& list = testimonials.get();
    for (const Testimonial& testimonial : list) {
        if (normalisedRole(testimonial.roleId) == role) {
            currentTestimonial.set(testimonial);
            return;
        }
    }
    // No entry matched the role. An empty list publishes no quote, which also removes one shown
    // before.
    currentTestimonial.set(list.isEmpty() ? std::nullopt : std::optional<Testimonial>(list.first()));
}

} // namespace corvane::onboarding

#include "moc_Testimonials.cpp"
