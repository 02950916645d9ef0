#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace corvane {
class KeyValueStore;
}

namespace corvane::engagement {

/// A version as the release notes compare it: three numbers.
struct ReleaseVersion
{
    int major = 0;
    int minor = 0;
    int patch = 0;

    /// Splits at "."; parts that are empty or not base-10 integers (a sign is allowed) are
    /// dropped; the first three numbers left are major, minor and patch, missing ones 0.
    static ReleaseVersion parse(const QString& text);
    /// "major.minor.patch".
    QString canonical() const;
    bool operator==(const ReleaseVersion&) const = default;
};

struct ReleaseFeature
{
    /// A symbol name of the icon table.
    QString icon;
    QString title;
    QString subtitle;
};

struct ReleaseNotes
{
    ReleaseVersion version;
    QString title;
    QList<ReleaseFeature> features;
};

/// The release notes of the program's versions (resources/whatsnew, built in) and which to show:
/// once per version automatically, recorded in the synced store so another computer of the same
/// user does not show them again, or any time on request without recording.
class WhatsNewManager
{
public:
    /// `presented` is the store the shown versions are recorded in (the synced store).
    explicit WhatsNewManager(std::shared_ptr<KeyValueStore> presented);

    /// The nine records, newest first as the table lists them.
    static const QList<ReleaseNotes>& collection();

    /// The automatic road: the running version's notes unless shown before, else the notes of
    /// its major.minor.0 unless those were shown; none otherwise.
    std::optional<ReleaseNotes> recordToShow(const QString& runningVersion) const;
    /// The notes on request: the record whose version equals the running version, parsed,
    /// else the first record. Records nothing.
    static ReleaseNotes recordOnRequest(const QString& runningVersion);
    /// Records that the notes of `version` were shown ("WhatsNewKit.<canonical>" = canonical).
    void markPresented(const ReleaseVersion& version);
    bool wasPresented(const ReleaseVersion& version) const;

private:
    std::shared_ptr<KeyValueStore> m_presented;
};

} // namespace corvane::engagement
