#pragma once

#include "foundation/Result.h"
#include "redaction/PIIEntityType.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

namespace corvane {

/// One value of a scope and the placeholder it stands behind.
struct EntityMapping
{
    /// The value as first passed in (case and blanks as written).
    QString original;
    QString placeholder;
    /// The kind under which the value was first seen; it never changes afterwards.
    PIIEntityType type = PIIEntityType::person;
    QDateTime firstSeen;
    int occurrences = 1;

    bool operator==(const EntityMapping&) const = default;
};

/// The words of a text shaped like placeholders ("PERSON_1"), read once: a text with many new values asks about
/// each of them, and reading a long text again for every one made redaction slower the longer the text.
class PlaceholderWords
{
public:
    explicit PlaceholderWords(QStringView source);
    /// Whether the text holds `placeholder` with no letter, digit or underscore right before or after it.
    bool contains(const QString& placeholder) const { return m_words.contains(placeholder); }
    const QSet<QString>& words() const { return m_words; }

private:
    QSet<QString> m_words;
};

/// The placeholder table of one redaction scope (a brain, or a brain and a conversation): every value
/// gets a stable typed placeholder such as PERSON_1 or ORG_2, numbered per kind without gaps.
///
/// Not thread-safe: its owner (the redactor) serialises every call that reads, changes or saves one map.
class EntityMap
{
public:
    explicit EntityMap(QString scopeId = {});

    const QString& scopeId() const { return m_scopeId; }
    /// Keyed by `normalize(value)`.
    const QHash<QString, EntityMapping>& mappings() const { return m_mappings; }
    /// Placeholder to original value.
    const QHash<QString, QString>& reverseMap() const { return m_reverseMap; }

    /// The value's placeholder; a new value gets the next number of its kind. A known value (same
    /// text up to case and surrounding blanks) keeps its first placeholder and kind, and counts one
    /// more occurrence.
    QString getOrCreatePlaceholder(
        const QString& text, PIIEntityType type, const QDateTime& now = QDateTime::currentDateTimeUtc());
    /// The same for a value found in `source`: a new value skips each number whose placeholder
    /// `source` already holds as a word of its own (the user wrote "PERSON_1" there), so the answer's
    /// restoring never turns the user's own word into the value.
    QString getOrCreatePlaceholder(const QString& text, PIIEntityType type, QStringView source,
        const QDateTime& now = QDateTime::currentDateTimeUtc());
    /// The same, with the source's placeholder-shaped words read beforehand, for many values of one text; the
    /// words kept by `keepTypedPlaceholders` are skipped as well.
    QString getOrCreatePlaceholder(const QString& text, PIIEntityType type, const PlaceholderWords& sourceWords,
        const QDateTime& now = QDateTime::currentDateTimeUtc());
    /// Records `text` as one more value of a placeholder already issued, which from now on restores as
    /// `text`: a person met first by a shorter form ("Brandt") and then named in full ("Johannes Brandt")
    /// keeps one placeholder, and the answer shows the fuller name.
    void joinPlaceholder(
        const QString& text, const QString& placeholder, const QDateTime& now = QDateTime::currentDateTimeUtc());
    /// Makes `retired` one more name of `survivor`: forms of one person met apart ("Frank", "Mr. Osei") that a full
    /// name later shows to be one. Every value of `retired` takes `survivor` from now on, and a text sent before
    /// with `retired` in it leaves again with `survivor` (`survivorOf`); `retired` still restores as it did, for
    /// the answers given under it. Nothing for a placeholder not issued, or one merged into itself.
    void mergePlaceholder(const QString& retired, const QString& survivor);
    /// The placeholder that stands for `placeholder` now: itself unless it was merged into another.
    QString survivorOf(const QString& placeholder) const;
    /// Each retired placeholder and the one it now is.
    const QHash<QString, QString>& mergedPlaceholders() const { return m_merged; }
    std::optional<QString> resolve(const QString& placeholder) const;
    int entityCount() const { return int(m_mappings.size()); }

    /// Keeps each placeholder-shaped word of `source` that no value of the scope stands behind ("the column
    /// PERSON_1" the user typed) as the user's own word for the rest of the scope's life: no value is ever
    /// given its number, in this text or any later one, so restoring an answer never turns it into a name.
    void keepTypedPlaceholders(const PlaceholderWords& sourceWords);
    /// The placeholder-shaped words the user typed in the scope's texts before any value took them.
    const QSet<QString>& typedPlaceholders() const { return m_typed; }
    /// Forgets every value; numbering starts again at 1. The file changes only with the next save.
    void reset();

    /// Lower-cased, blanks and line breaks trimmed from both ends; inner blanks are kept. A text handed over is
    /// lowered in its own place.
    static QString normalize(QString text);
    /// Whether `normalize(text)` is `key`, told without a copy for the ASCII texts most values are.
    static bool normalizesTo(QStringView text, QStringView key);

    /// The map file's JSON form ("counters" as a flat kind/number array, "firstSeen" in seconds
    /// since 2001-01-01 UTC, "typedPlaceholders" when the user typed any, and "mergedPlaceholders", retired to
    /// survivor, once forms of one person were joined).
    QByteArray toJson() const;
    /// Fails on malformed JSON, a missing key, an unknown kind or an odd-length "counters" array.
    static Result<EntityMap> fromJson(const QByteArray& json);

    /// A copy that shares no table with this map, for a save on another thread. A plain copy
    /// shares the tables until one side writes, and the owner's next write then decides whether to
    /// copy by a reference count that the other thread's release does not order before it.
    EntityMap unsharedCopy() const;

    bool operator==(const EntityMap&) const = default;

private:
    QString m_scopeId;
    QHash<QString, EntityMapping> m_mappings;
    QHash<QString, QString> m_reverseMap;
    QHash<PIIEntityType, int> m_counters;
    QSet<QString> m_typed;
    QHash<QString, QString> m_merged;
};

inline const QString entityMapErrorDomain = QStringLiteral("entityMap");

/// Where scope maps live on disk: `<root>/<scope folder>/entity_map.json`. The files hold real
/// personal values, so they are private to the user (folders 0700, files 0600) and written atomically.
/// Safe from any thread as long as no two calls work on the same scope at once.
class EntityMapFiles
{
public:
    /// `root` defaults to the user's data folder + "Corvane/DuzevArizis".
    explicit EntityMapFiles(QString root = defaultRoot());

    static QString defaultRoot();
    const QString& root() const { return m_root; }

    /// The scope's folder name: the scope id itself when it is made only of letters, digits, "-", "_"
    /// and blanks (brain UUIDs stay readable), else an escaped form that cannot leave the root and
    /// cannot collide with another scope's.
    static QString folderName(const QString& scopeId);
    QString filePath(const QString& scopeId) const;

    Result<void> save(const EntityMap& map) const;
    /// The stored map, or an empty one for the scope when there is no file or it cannot be read
    /// (the failure is logged).
    EntityMap load(const QString& scopeId) const;
    /// Removes the scope's file and folder; a scope without a file is not an error.
    Result<void> remove(const QString& scopeId) const;

private:
    QString m_root;
};

} // namespace corvane
