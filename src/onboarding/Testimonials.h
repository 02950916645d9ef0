#pragma once

#include "foundation/Observable.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace corvane {
class HttpClient;
class KeyValueStore;
} // namespace corvane

namespace corvane::onboarding {

/// One user's quote, for the users who work in the same role.
struct Testimonial
{
    QString roleId;
    QString text;
    QString author;
    QString title;
    QString location;
    qint64 rating = 0;
    bool operator==(const Testimonial&) const = default;
};

/// The list in a "Testimonials.json" body: an array of objects that each carry the texts "roleId",
/// "text", "author", "title", "location" and the integer "rating". None when any entry falls
/// short (the whole list is refused, not the entry).
std::optional<QList<Testimonial>> decodeTestimonials(const QByteArray& json);

/// The setting naming the static file host "Testimonials.json" is read from.
inline const QString testimonialsHostKey = QStringLiteral("testimonialsHost");
QString defaultTestimonialsHost();
/// The configured host when it is an http or https address with a host, else the default; no
/// trailing slash.
QString testimonialsHost(const KeyValueStore& defaults);

/// The quote the testimonials page shows: downloaded afresh each time the page asks (the list
/// lives only on the host, there is no list of our own), then the first one for the stored
/// "userRole", else the first of all. GUI thread.
class TestimonialViewModel : public ObservableObject
{
    Q_OBJECT
public:
    TestimonialViewModel(HttpClient& http, KeyValueStore& defaults, QObject* parent = nullptr);

    Published<QList<Testimonial>> testimonials { this };
    Published<std::optional<Testimonial>> currentTestimonial { this };
    /// A download is under way: a page with no quote yet can tell "not yet" from "none".
    Published<bool> isLoading { this, false };

    /// Starts a download and returns at once; a failed or unreadable one changes nothing.
    void loadTestimonials();

private:
    QCoro::Task<void> loadFromRemoteURL(QString urlString);
    void selectTestimonialForUserRole();

    HttpClient& m_http;
    KeyValueStore& m_defaults;
    int m_downloads = 0;
};

} // namespace corvane::onboarding
