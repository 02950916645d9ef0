/*
 * Turns the sheet's text into a list of addresses and either hands them to a brain or first
 * fetches pages to choose from. pressMainButton picks the route: with a fetch option in force it
 * goes through fetchList and showFetched, which fill the preview with every page picked, and
 * addPicked later sends the chosen ones; otherwise the addresses go straight to add. Both waiting
 * routes raise isLoading, which holds off further presses, and share one cancel token that is not
 * replaced after a cancel. After each wait they test that the model still exists before touching
 * its state.
 */
#include "brain/AddWebModel.h"
#include "foundation/CountText.h"

#include "brain/BoundedTask.h"
#include "brain/BrainViewModel.h"
#include "brain/WebAddressFiles.h"
#include "brain/indexing/LinkRules.h"
#include "foundation/DebugLog.h"
#include "foundation/UsageLog.h"
#include "text/VideoAddresses.h"

#include <QRegularExpression>
#include <QUrl>

namespace corvane {

namespace add_web_detail {

bool hasWebScheme(const QString& line)
{
    // The slashes are part of the test: "http:example.com" is no web address here and goes on to
    // hasOtherScheme, which matches it, so normalise refuses the text.
    return line.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)
        || line.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
}

/// A line that names a scheme of its own: "ftp://…", "file:…", "mailto:…". A colon followed by a
/// digit is a port ("localhost:8080"), not a scheme.
bool hasOtherScheme(const QString& line)
{
    // Dots and hyphens are allowed in a scheme, so in "example.com:8080" only the digit after the
    // colon prevents a match. In "example.com/a:b" the slash does, as it is not in the character
    // class.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
    return scheme.match(line).hasMatch();
}

QStringList withoutRepeats(const QStringList& urls)
{
    QStringList kept;
    for (const QString& url : urls) {
        if (!kept.contains(url)) {
            kept.append(url);
        }
    }
    return kept;
}

} // namespace add_web_detail

using namespace add_web_detail;

const QString AddWebModel::emptyMessage = QStringLiteral("Please enter some URL");
const QString AddWebModel::otherSchemeMessage = QStringLiteral("Only http and https web addresses can be added.");
const QString AddWebModel::sitemapFailedMessage = QStringLiteral("Failed to fetch sitemap URLs.");
const QString AddWebModel::noBrainMessage = QStringLiteral("Select a brain to add web pages to.");
const QString AddWebModel::fetchFailedMessage = QStringLiteral("The page did not answer in time. Please try again.");

AddWebModel::AddWebModel(BrainViewModel& brains, indexing::BrainFileType fileType, bool storeEdition, QObject* parent)
    : ObservableObject(parent)
    , m_brains(&brains)
    , m_fileType(fileType)
    , m_storeEdition(storeEdition)
{ }

AddWebModel::~AddWebModel()
{
    // A fetch or an add under way was given this token, so it learns that nobody waits for it any
    // more.
    m_cancel.cancel();
}

AddWebModel::Normalised AddWebModel::normalise(const QString& text)
{
    Normalised result;
    // Pasted text may carry other line separators than CR and LF. A CR LF pair splits into one
    // extra empty piece, which the loop skips.
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}\\x{85}\\v\\f]"));
    for (const QString& piece : text.split(lineBreaks)) {
        const QString line = piece.trimmed();
        if (line.isEmpty()) {
            continue;
        }
        if (hasWebScheme(line)) {
            result.urls.append(line);
        } else if (hasOtherScheme(line)) {
            // One refused line discards the addresses gathered before it, so the caller gets the
            // full list or none of it.
            return Normalised { {}, otherSchemeMessage };
        } else {
            result.urls.append(QStringLiteral("https://") + line);
        }
    }
    result.urls = withoutRepeats(result.urls);
    if (result.urls.isEmpty()) {
        result.error = emptyMessage;
    }
    return result;
}

bool AddWebModel::optionsVisible() const
{
    // pressMainButton asks this method too, so in the store edition a set option has no effect on
    // what is done.
    if (m_storeEdition) {
        return false;
    }
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]"));
    // Counts lines before any parsing: an empty field gives 0 and keeps the options, while the
    // same address typed on two lines gives 2 and hides them.
    return text.get().split(lineBreaks, Qt::SkipEmptyParts).size() <= 1;
}

QString AddWebModel::mainButtonTitle() const
{
    switch (option.get()) {
    case FetchOption::oneLevel:
        return QStringLiteral("Fetch URLs");
    case FetchOption::siteMap:
        return QStringLiteral("Fetch Site Maps");
    case FetchOption::none:
        break;
    }
    return QStringLiteral("Add");
}

int AddWebModel::mainButtonWidth() const
{
    switch (option.get()) {
    case FetchOption::oneLevel:
        return 140;
    case FetchOption::siteMap:
        return 160;
    case FetchOption::none:
        break;
    }
    return 120;
}

std::optional<QUuid> AddWebModel::chosenBrain() const
{
    // The QPointer becomes null when the brain view model is destroyed, so both its existence and
    // a selection are needed for an answer.
    if (!m_brains || !m_brains->selectedBrain.get()) {
        return std::nullopt;
    }
    return m_brains->selectedBrain.get()->objectId;
}

bool AddWebModel::canPress() const
{
    return chosenBrain().has_value() && !isLoading.get();
}

void AddWebModel::toggleOneLevel()
{
    // One value holds both switches, so turning this one on turns the sitemap one off.
    option.set(option.get() == FetchOption::oneLevel ? FetchOption::none : FetchOption::oneLevel);
}

void AddWebModel::toggleSiteMap()
{
    option.set(option.get() == FetchOption::siteMap ? FetchOption::none : FetchOption::siteMap);
}

void AddWebModel::togglePicked(const QString& url)
{
    QStringList picked = selectedURLs.get();
    if (picked.contains(url)) {
        picked.removeAll(url);
    } else {
        picked.append(url);
    }
    selectedURLs.set(picked);
}

bool AddWebModel::allPicked() const
{
    const QStringList& picked = selectedURLs.get();
    // all_of is true for an empty list, hence the separate test: with nothing fetched, nothing
    // counts as all picked.
    return !previewURLs.get().isEmpty()
        && std::all_of(previewURLs.get().cbegin(), previewURLs.get().cend(),
            [&picked](const QString& url) { return picked.contains(url); });
}

void AddWebModel::togglePickAll()
{
    // Picking all also puts the selection back into fetched order, replacing the order of single
    // picks.
    selectedURLs.set(allPicked() ? QStringList() : previewURLs.get());
}

QString AddWebModel::addPickedTitle() const
{
    return QStringLiteral("Add (%1)").arg(selectedURLs.get().size());
}

void AddWebModel::cancel()
{
    m_cancel.cancel();
}

QCoro::Task<void> AddWebModel::pressMainButton()
{
    if (isLoading.get()) {
        co_return;
    }
    if (!chosenBrain()) {
        errorMessage.set(noBrainMessage);
        co_return;
    }
    if (text.get().isEmpty()) {
        errorMessage.set(emptyMessage);
        co_return;
    }
    const Normalised normalised = normalise(text.get());
    if (!normalised.error.isEmpty()) {
        errorMessage.set(normalised.error);
        co_return;
    }
    print("Add web: ", normalised.urls.size(), " addresses");
    // An option stays set while its controls are hidden, so it counts only while they are visible.
    // Choose the sitemap, then type a second address, and both are added directly.
    const FetchOption chosen = optionsVisible() ? option.get() : FetchOption::none;
    if (chosen == FetchOption::none) {
        // An empty error means at least one address, so first() is valid here and in the fetch
        // below.
        auto adding = add(normalised.urls, normalised.urls.first());
        co_await std::move(adding);
        co_return;
    }
    auto fetching = fetchList(normalised.urls.first(), chosen);
    co_await std::move(fetching);
}

QCoro::Task<void> AddWebModel::addPicked()
{
    if (isLoading.get() || selectedURLs.get().isEmpty()) {
        co_return;
    }
    if (!chosenBrain()) {
        errorMessage.set(noBrainMessage);
        co_return;
    }
    // The typed text only supplies the site's name at this point. If it has since been emptied or
    // now names another scheme, the list is empty and the first picked address stands in.
    const Normalised typed = normalise(text.get());
    const QString mainDomain = typed.urls.isEmpty() ? selectedURLs.get().first() : typed.urls.first();
    auto adding = add(selectedURLs.get(), mainDomain);
    co_await std::move(adding);
}

// Takes the lists by value, because addPicked passes the published selection, which may change
// while the pages are awaited.
QCoro::Task<void> AddWebModel::add(QStringList urls, QString mainDomain)
{
    QPointer<AddWebModel> self(this);
    QPointer<BrainViewModel> brains = m_brains;
    if (!brains) {
        co_return;
    }
    isLoading.set(true);
    // Serves the usage event alone: one video among the addresses labels the whole set as youTube.
    const bool video
        = std::any_of(urls.cbegin(), urls.cend(), [](const QString& url) { return isYouTubeWatchURL(url); });
    // The size and a copy are taken now, since urls is moved into the call below and the partial
    // result still needs both.
    const int count = int(urls.size());
    const QStringList asked = urls;
    // Called at once: the controller takes the brain selected now, before any page answers.
    // A page whose address gives no answer is not added: the sheet says why and keeps it.
    auto adding = brains->webAdds().addAnsweringWebAddresses(std::move(urls), std::move(mainDomain), m_cancel);
    const IndexingStartOutcome outcome = co_await std::move(adding);
    if (!self) {
        co_return;
    }
    isLoading.set(false);
    if (outcome.kind != IndexingStartOutcome::Kind::Started) {
        // A stop that was asked for is no error, so its reason is not shown.
        if (!m_cancel.isCancelled()) {
            errorMessage.set(outcome.reason);
        }
        co_return;
    }
    trackLog(QStringLiteral("Brain.URLs.Added"),
        { { QStringLiteral("brainFileType"), video ? QStringLiteral("youTube") : QStringLiteral("webURL") },
            { QStringLiteral("urlCount"), outcome.itemCount } });
    if (!outcome.leftOut.isEmpty()) {
        // The verb follows the number added, not the number asked for: 1 of 5 takes "was", while 0
        // or 3 of 5 take "were".
        errorMessage.set(
            (QStringLiteral("%1 of ").arg(outcome.itemCount) + countText(count, QStringLiteral("page"))
                + (outcome.itemCount == 1 ? QStringLiteral(" was added. ") : QStringLiteral(" were added. ")))
            + outcome.leftOut.join(QStringLiteral(" ")));
        // What stays in the field is what was left out: adding again adds no page twice.
        QStringList left;
        for (const QString& url : asked) {
            const QString named = url + u' ';
            if (std::any_of(outcome.leftOut.cbegin(), outcome.leftOut.cend(),
                    [&named](const QString& why) { return why.startsWith(named); })) {
                left.append(url);
            }
        }
        text.set(left.join(u'\n'));
        // Returning before the signal keeps the sheet open with the message and the remaining
        // addresses.
        co_return;
    }
    Q_EMIT added();
}

QCoro::Task<void> AddWebModel::fetchList(QString address, FetchOption chosen)
{
    QPointer<AddWebModel> self(this);
    QPointer<BrainViewModel> brains = m_brains;
    if (!brains) {
        co_return;
    }
    isLoading.set(true);
    if (chosen == FetchOption::oneLevel) {
        auto fetching = untilLimitOrStop(brains->webAdds().fetchChildURLs({ address }), fetchLimit, m_cancel);
        const std::optional<QStringList> found = co_await std::move(fetching);
        // Without the cancel test, a stopped fetch that gave no value would be reported as one
        // that ran out of time.
        if (!self || m_cancel.isCancelled()) {
            co_return;
        }
        isLoading.set(false);
        if (!found) {
            errorMessage.set(fetchFailedMessage);
            co_return;
        }
        showFetched(*found);
        co_return;
    }
    auto fetching = untilLimitOrStop(brains->webAdds().fetchSitemapURLs(address), fetchLimit, m_cancel);
    const std::optional<Result<QStringList>> found = co_await std::move(fetching);
    if (!self || m_cancel.isCancelled()) {
        co_return;
    }
    isLoading.set(false);
    // Two layers can fail: no value at all, or a value that holds an error. Both give the same
    // message, and the double dereference below is valid only after this test.
    if (!found || !*found) {
        errorMessage.set(sitemapFailedMessage);
        co_return;
    }
    showFetched(**found);
}

void AddWebModel::showFetched(QStringList urls)
{
    // Only web pages, each once: a page listed twice would be one row that cannot be unpicked.
    QStringList pages;
    for (const QString& url : withoutRepeats(urls)) {
        if (hasWebScheme(url)) {
            pages.append(url);
        }
    }
    // The limit comes after the filter, so addresses that were dropped use up no places.
    pages = pages.mid(0, WebAddressFiles::siteMapUrlsLimit);
    print("Add web: ", pages.size(), " addresses fetched");
    // Both lists are filled before the view switches to them, and each page starts out picked.
    previewURLs.set(pages);
    selectedURLs.set(pages);
    showSelectedUrl.set(true);
}

} // namespace corvane

#include "moc_AddWebModel.cpp"
