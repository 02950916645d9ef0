/*
 * Keeps the assistant's prompts, word lists and welcome texts in one JSON file that can be edited
 * locally or replaced by a download. Every field is optional: the seed functions write defaults
 * for absent ones, and the readers fall back to the caller's defaults when a value is absent or
 * blank. A file that exists but cannot be decoded is never overwritten by a seed. A download
 * replaces the whole file, and only after it has been decoded and found to hold at least one known
 * field.
 */
#include "assistant/AssistantPromptStore.h"

#include "foundation/AtomicFile.h"
#include "foundation/HttpClient.h"
#include "foundation/NetworkAddress.h"
#include "foundation/StrictJson.h"
#include "foundation/UsageLog.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace corvane::assistant::AssistantPromptStore {

namespace prompt_store_detail {

// The result has two layers: a failed read returns false and makes decode() refuse the document,
// while a key without a value succeeds and leaves the field empty.
bool readText(const Json& object, const char* key, std::optional<QString>& out)
{
    auto value = optionalString(object, QString::fromLatin1(key));
    if (!value) {
        return false;
    }
    out = *value;
    return true;
}

bool readList(const Json& object, const char* key, std::optional<QStringList>& out)
{
    auto value = optionalArray(object, QString::fromLatin1(key));
    if (!value) {
        return false;
    }
    if (!*value) {
        out.reset();
        return true;
    }
    QStringList words;
    // One item that is not a string refuses the whole list. The output is assigned only after the
    // loop, so it is never left half filled.
    for (const Json& item : **value) {
        if (!item.is_string()) {
            return false;
        }
        words.append(fromStd(item.get<std::string>()));
    }
    out = words;
    return true;
}

// An absent value writes no key at all, while an empty string is written as "". The seed functions
// rely on that difference to tell a field nobody set from one that was blanked on purpose.
void putText(nlohmann::json& object, const char* key, const std::optional<QString>& value)
{
    if (value) {
        object[key] = toStd(*value);
    }
}

void putList(nlohmann::json& object, const char* key, const std::optional<QStringList>& value)
{
    if (value) {
        nlohmann::json list = nlohmann::json::array();
        for (const QString& word : *value) {
            list.push_back(toStd(word));
        }
        object[key] = std::move(list);
    }
}

// Trims and lower-cases the words and drops blank ones: " Brain " and "" become the single word
// "brain". A list with nothing left counts as absent, so the caller's default takes its place.
std::optional<QStringList> nonEmpty(const std::optional<QStringList>& words)
{
    QStringList cleaned;
    for (const QString& word : words.value_or(QStringList())) {
        const QString folded = word.trimmed().toLower();
        if (!folded.isEmpty()) {
            cleaned.append(folded);
        }
    }
    if (cleaned.isEmpty()) {
        return std::nullopt;
    }
    return cleaned;
}

/// Stores a document the program made itself; failures leave the old file and are not reported.
void writeDocument(const Prompts& prompts, const QString& path)
{
    static_cast<void>(writeFileAtomically(path, encode(prompts)));
}

// Missing and damaged are kept apart because a seed may create a file that is missing but must
// leave a damaged one as it is.
enum class FileState
{
    missing,
    damaged,
    readable,
};

std::pair<FileState, std::optional<Prompts>> readDocument(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        return { FileState::missing, std::nullopt };
    }
    // A file that cannot be read within the size limit is reported as damaged and not as missing,
    // which keeps the seeds away from it.
    auto bytes = readFile(path, maxDocumentBytes);
    if (!bytes) {
        return { FileState::damaged, std::nullopt };
    }
    auto decoded = decode(*bytes);
    return { decoded ? FileState::readable : FileState::damaged, decoded };
}

// Accepts https with a host, and plain http only for a loopback host when the options allow it.
bool isSafeSource(const QUrl& url, const RefreshOptions& options)
{
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https"_s) {
        return true;
    }
    return options.allowLoopbackHttp && scheme == u"http"_s && isLoopbackHost(url.host());
}

} // namespace prompt_store_detail

using namespace prompt_store_detail;

QString defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/assistant-prompts.json"_s;
}

// All or nothing: one known field of the wrong type refuses the whole document. Keys not listed
// here are passed over, so they are not written back when a seed later encodes the result.
std::optional<Prompts> decode(const QByteArray& json)
{
    auto parsed = parseJson(json);
    if (!parsed || !parsed->is_object()) {
        return std::nullopt;
    }
    const Json& doc = *parsed;
    Prompts prompts;
    if (!readText(doc, "happySuggesterPrompt", prompts.happySuggesterPrompt)
        || !readText(doc, "productFacts", prompts.productFacts) || !readList(doc, "radarNouns", prompts.radarNouns)
        || !readList(doc, "radarVerbs", prompts.radarVerbs)
        || !readText(doc, "radarSorterPrompt", prompts.radarSorterPrompt)) {
        return std::nullopt;
    }
    auto welcome = optionalObject(doc, u"welcome"_s);
    if (!welcome) {
        return std::nullopt;
    }
    // Without a welcome object the field stays empty, which is what seedWelcomeIfMissing() looks
    // for.
    if (*welcome) {
        const Json& w = **welcome;
        WelcomeCopy copy;
        if (!readText(w, "identity", copy.identity) || !readText(w, "brainExplainer", copy.brainExplainer)
            || !readText(w, "brainExplainerNoIntegrations", copy.brainExplainerNoIntegrations)
            || !readText(w, "howToStart", copy.howToStart)
            || !readText(w, "howToStartNoIntegrations", copy.howToStartNoIntegrations)
            || !readText(w, "threadTitle", copy.threadTitle) || !readText(w, "cardTitle", copy.cardTitle)) {
            return std::nullopt;
        }
        prompts.welcome = copy;
    }
    return prompts;
}

QByteArray encode(const Prompts& prompts)
{
    // nlohmann::json keeps object keys sorted, nested objects included.
    nlohmann::json doc = nlohmann::json::object();
    putText(doc, "happySuggesterPrompt", prompts.happySuggesterPrompt);
    putText(doc, "productFacts", prompts.productFacts);
    putList(doc, "radarNouns", prompts.radarNouns);
    putText(doc, "radarSorterPrompt", prompts.radarSorterPrompt);
    putList(doc, "radarVerbs", prompts.radarVerbs);
    if (prompts.welcome) {
        nlohmann::json w = nlohmann::json::object();
        putText(w, "brainExplainer", prompts.welcome->brainExplainer);
        putText(w, "brainExplainerNoIntegrations", prompts.welcome->brainExplainerNoIntegrations);
        putText(w, "cardTitle", prompts.welcome->cardTitle);
        putText(w, "howToStart", prompts.welcome->howToStart);
        putText(w, "howToStartNoIntegrations", prompts.welcome->howToStartNoIntegrations);
        putText(w, "identity", prompts.welcome->identity);
        putText(w, "threadTitle", prompts.welcome->threadTitle);
        doc["welcome"] = std::move(w);
    }
    return QByteArray::fromStdString(doc.dump(2));
}

// A missing file and a damaged one both give an empty result; code that must tell them apart uses
// readDocument().
std::optional<Prompts> prompts(const QString& path)
{
    return readDocument(path).second;
}

void seedIfMissing(const QString& fallback, const QString& path)
{
    // Only the existence of the file counts here, so a file without a suggester prompt, or one
    // that cannot be decoded, is left alone.
    if (QFileInfo::exists(path)) {
        return;
    }
    Prompts seeded;
    seeded.happySuggesterPrompt = fallback;
    // An empty string and not an absent value, so the key appears in the new file. Blank facts add
    // nothing to the prompt below.
    seeded.productFacts = QString();
    writeDocument(seeded, path);
}

QString happySuggesterPrompt(const QString& fallback, const QString& path)
{
    seedIfMissing(fallback, path);
    auto doc = prompts(path);
    if (!doc) {
        return fallback;
    }
    // A prompt of nothing but spaces counts as absent. Otherwise the stored text is used
    // untrimmed, and only the facts are trimmed before they are appended.
    const QString base = (doc->happySuggesterPrompt && !doc->happySuggesterPrompt->trimmed().isEmpty())
        ? *doc->happySuggesterPrompt
        : fallback;
    const QString facts = doc->productFacts.value_or(QString()).trimmed();
    if (facts.isEmpty()) {
        return base;
    }
    return base + u"\n\nProduct context (Corvane):\n"_s + facts;
}

void seedWelcomeIfMissing(const WelcomeCopy& defaults, const QString& path)
{
    auto [state, doc] = readDocument(path);
    if (state == FileState::damaged) {
        return;
    }
    // The whole document is read and written back with the welcome added, so the other known
    // fields keep their values. A missing file starts from an empty document.
    Prompts current = doc.value_or(Prompts {});
    if (current.welcome) {
        return;
    }
    current.welcome = defaults;
    writeDocument(current, path);
}

void seedRadarIfMissing(
    const QStringList& nouns, const QStringList& verbs, const QString& sorterPrompt, const QString& path)
{
    auto [state, doc] = readDocument(path);
    if (state == FileState::damaged) {
        return;
    }
    Prompts current = doc.value_or(Prompts {});
    // Each field is filled on its own, so an edited noun list survives while absent verbs get the
    // default. An empty list in the file counts as present and stays; radarConfig() replaces it in
    // memory only.
    if (current.radarNouns && current.radarVerbs && current.radarSorterPrompt) {
        return;
    }
    if (!current.radarNouns) {
        current.radarNouns = nouns;
    }
    if (!current.radarVerbs) {
        current.radarVerbs = verbs;
    }
    if (!current.radarSorterPrompt) {
        current.radarSorterPrompt = sorterPrompt;
    }
    writeDocument(current, path);
}

RadarConfig radarConfig(const QStringList& defaultNouns, const QStringList& defaultVerbs,
    const QString& defaultSorterPrompt, const QString& path)
{
    seedRadarIfMissing(defaultNouns, defaultVerbs, defaultSorterPrompt, path);
    // After the seed this is normally the file's own content. If the file is damaged or could not
    // be written, the empty document makes all three values fall back to the defaults.
    const Prompts doc = prompts(path).value_or(Prompts {});
    RadarConfig config;
    config.nouns = nonEmpty(doc.radarNouns).value_or(defaultNouns);
    config.verbs = nonEmpty(doc.radarVerbs).value_or(defaultVerbs);
    config.sorterPrompt = (doc.radarSorterPrompt && !doc.radarSorterPrompt->trimmed().isEmpty())
        ? *doc.radarSorterPrompt
        : defaultSorterPrompt;
    return config;
}

// An empty JSON object decodes without error, so this check is what stops such a download from
// wiping the stored prompts. A field counts once it is present, even when its text is empty.
bool hasAnyContent(const Prompts& prompts)
{
    return prompts.happySuggesterPrompt || prompts.productFacts || prompts.welcome || prompts.radarNouns
        || prompts.radarVerbs || prompts.radarSorterPrompt;
}

QUrl cacheBustedRemoteURL(const QUrl& host)
{
    // The leading slash makes the document's path replace any path the given URL has. The random
    // number from 0 to 999999 varies the address, so a cache is unlikely to answer with an old
    // copy.
    QUrl url = host.resolved(QUrl(u"/AssistantPrompts.json"_s));
    url.setQuery(u"r="_s + QString::number(QRandomGenerator::global()->bounded(1000000)));
    return url;
}

// Returns true only when a new document has been written; each earlier exit leaves the stored file
// untouched. Nothing is merged: fields the download lacks are gone from the file until a seed
// fills them again.
QCoro::Task<bool> refreshFromRemote(
    std::shared_ptr<HttpClient> http, QUrl source, QString destination, RefreshOptions options, CancelToken cancel)
{
    if (!http || !isSafeSource(source, options)) {
        co_return false;
    }
    HttpRequest request = HttpRequest::get(source);
    request.timeout = options.timeout;
    request.maxResponseBytes = maxDocumentBytes;
    request.urlFromOutside = true;
    // A redirect could lead off https; the document is only taken from where it was asked.
    request.followRedirects = false;
    auto sending = http->send(request, cancel);
    Result<HttpResponse> response = co_await std::move(sending);
    // Only a plain 200 is accepted. With redirects turned off, a 3xx answer ends here too.
    if (!response || response->status != 200 || response->body.size() > maxDocumentBytes) {
        co_return false;
    }
    auto doc = decode(response->body);
    if (!doc || !hasAnyContent(*doc)) {
        co_return false;
    }
    // The received bytes are stored as they came and not re-encoded, so the file keeps the layout
    // and the extra keys of the download.
    if (!writeFileAtomically(destination, response->body)) {
        co_return false;
    }
    trackLog(u"Assistant.PromptStore.RemoteApplied"_s, { { u"bytes"_s, qint64(response->body.size()) } });
    co_return true;
}

} // namespace corvane::assistant::AssistantPromptStore
