#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {
class LanguageIdentifier;
}

namespace corvane::overlay {

/// The context actions the overlay badge offers. The titles are what its list shows.
enum class OverlayActionType
{
    summary,
    qa,
    chat,
    translate,
    elif,
    addToBrain,
    continueWriting,
    replyEmail,
    expandEmail,
};

/// "Summarize", "Ask a question", "Chat with content", "Translate", "ELIF", "Add to Brain",
/// "Continue writing", "Reply email", "Expand".
QString rawValue(OverlayActionType action);
/// The action of exactly that title (case counts); nothing for any other text.
std::optional<OverlayActionType> overlayActionFromRawValue(const QString& title);

/// The applications the strategies know, by their desktop identifiers (lower case). Data, so a new
/// browser or mail client is one more entry.
struct OverlayAppLists
{
    QStringList browsers;
    QStringList mailApps;
    QStringList writingApps;
    /// Hosts of the web mail and document editor the rules single out.
    QString webMailHost;
    QString docsHost;
};
const OverlayAppLists& overlayAppLists();

/// What is known about the focused field besides its text.
struct FieldFacts
{
    bool editable = false;
    /// A mail compose window is in front (mail clients only).
    bool mailComposeInFront = false;
};

/// Which actions fit the field: nothing at all for a web-mail address of 65 characters or fewer
/// (no badge), else the list (possibly empty), by the first matching rule: web mail, browser, mail
/// client, notes/documents, anything else (which offers nothing). `url` is empty when unknown.
/// Lengths are counted in characters as the user sees them.
std::optional<QList<OverlayActionType>> getOverlayStrategy(const QString& appId, const QString& url,
    const QString& content, FieldFacts facts, const LanguageIdentifier& languages);

/// The address names a login, bank, payment … page in one of thirteen languages (substring test,
/// case ignored).
bool containsSensitiveKeyword(const QString& text);

/// The text is English, or its language cannot be told.
bool isLanguageUnderstood(const QString& text, const LanguageIdentifier& languages);

/// The newest message of a mail reply: when the first line runs into a quoted header ("On 3 Mar
/// 2025, Ann wrote:" and its equivalents in other languages, the marker starting a word, a day
/// number, the line ending with the writer's colon), the text before the marker, trimmed; any
/// other text is returned unchanged.
QString removeMailThread(const QString& content);

} // namespace corvane::overlay
