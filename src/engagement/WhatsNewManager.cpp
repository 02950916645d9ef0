/*
 * Reads the built-in release notes once, and decides from the running version and the store of
 * shown versions which record to present. Version texts are all turned into `ReleaseVersion`
 * before comparing, so different spellings of one version match. Choosing a record never marks it:
 * `recordToShow` keeps returning the same notes until `markPresented` is called with their
 * version.
 */
#include "engagement/WhatsNewManager.h"

#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/StrictJson.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace corvane::engagement {

namespace {
const QString storeWord = u"WhatsNewKit"_s;

// A missing or non-string member reads as empty text, so an incomplete record is kept with gaps
// instead of failing the whole list.
QString text(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

QList<ReleaseNotes> readCollection()
{
    QFile file(u":/whatsnew/ReleaseNotes.json"_s);
    if (!file.open(QIODevice::ReadOnly)) {
        print(u"The release notes are missing from the program"_s);
        return {};
    }
    Result<Json> json = parseJson(file.readAll());
    if (!json || !json->contains("releases") || !(*json)["releases"].is_array()) {
        print(u"The release notes could not be read"_s);
        return {};
    }
    QList<ReleaseNotes> records;
    for (const Json& release : (*json)["releases"]) {
        ReleaseNotes notes;
        notes.version = ReleaseVersion::parse(text(release, "version"));
        notes.title = text(release, "title");
        if (release.contains("features") && release["features"].is_array()) {
            for (const Json& feature : release["features"]) {
                notes.features.append({ text(feature, "icon"), text(feature, "title"), text(feature, "subtitle") });
            }
        }
        records.append(notes);
    }
    return records;
}
} // namespace

ReleaseVersion ReleaseVersion::parse(const QString& text)
{
    QList<int> numbers;
    // Dropped parts leave no gap, so later numbers move up: "11.x.3" gives 11.3.0, while "11.8"
    // gives 11.8.0 and an empty text 0.0.0.
    for (const QString& part : text.split(u'.')) {
        bool ok = false;
        const int number = part.toInt(&ok, 10);
        // toInt accepts surrounding blanks; a part of the version never has them.
        if (ok && !part.isEmpty() && part.trimmed() == part) {
            numbers.append(number);
        }
    }
    ReleaseVersion version;
    version.major = numbers.value(0);
    version.minor = numbers.value(1);
    version.patch = numbers.value(2);
    return version;
}

QString ReleaseVersion::canonical() const
{
    return u"%1.%2.%3"_s.arg(major).arg(minor).arg(patch);
}

WhatsNewManager::WhatsNewManager(std::shared_ptr<KeyValueStore> presented)
    : m_presented(std::move(presented))
{ }

const QList<ReleaseNotes>& WhatsNewManager::collection()
{
    // Read on first use and kept for the life of the process; a failed read is kept too, as an
    // empty list.
    static const QList<ReleaseNotes> records = readCollection();
    return records;
}

bool WhatsNewManager::wasPresented(const ReleaseVersion& version) const
{
    if (!m_presented) {
        return false;
    }
    for (const QString& key : m_presented->keys()) {
        if (!key.startsWith(storeWord + u'.')) {
            continue;
        }
        const ReadResult<QString> value = m_presented->read<QString>(key);
        // The stored value decides, not the rest of the key, so an entry holding "11.8" counts as
        // 11.8.0.
        if (value.found() && ReleaseVersion::parse(value.value) == version) {
            return true;
        }
    }
    return false;
}

void WhatsNewManager::markPresented(const ReleaseVersion& version)
{
    if (m_presented) {
        // The key is built from the canonical form, so marking a version twice rewrites one entry.
        m_presented->setValue(storeWord + u'.' + version.canonical(), version.canonical());
    }
}

std::optional<ReleaseNotes> WhatsNewManager::recordToShow(const QString& runningVersion) const
{
    const ReleaseVersion current = ReleaseVersion::parse(runningVersion);
    // For 11.8.3 this tries 11.8.3, then 11.8.0. A version already shown ends the search at once,
    // so a shown 11.8.3 does not fall back to 11.8.0. Once 11.8.0 is marked, a later 11.8.4
    // without its own record shows nothing.
    for (const ReleaseVersion& wanted : { current, ReleaseVersion { current.major, current.minor, 0 } }) {
        if (wasPresented(wanted)) {
            return std::nullopt;
        }
        for (const ReleaseNotes& notes : collection()) {
            if (notes.version == wanted) {
                return notes;
            }
        }
    }
    return std::nullopt;
}

ReleaseNotes WhatsNewManager::recordOnRequest(const QString& runningVersion)
{
    // Compared as versions: "11.8106" is the notes of 11.8106.0, not a text that matches none.
    const ReleaseVersion current = ReleaseVersion::parse(runningVersion);
    for (const ReleaseNotes& notes : collection()) {
        if (notes.version == current) {
            return notes;
        }
    }
    // An empty collection has no first element, so the caller then gets a blank record of version
    // 0.0.0.
    return collection().isEmpty() ? ReleaseNotes {} : collection().first();
}

} // namespace corvane::engagement
