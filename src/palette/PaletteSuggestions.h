#pragma once

#include "palette/PaletteCatalog.h"
#include "palette/PaletteItems.h"
#include "store/Entities.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace corvane::palette {

class PaletteDesk;

/// The application and page in front when the palette opened.
struct FrontContext
{
    QString appId;
    QString url;
    /// Whether the desktop can read the text of the page or the mail in front. Linux browsers and
    /// mail programs take no scripts, so the page and mail commands are not offered there.
    bool pageTextReadable = false;
};

FrontContext frontContext(const PaletteDesk* desk, const QString& url);

/// Desktop ids of the browsers and mail applications ("firefox", "google-chrome", "thunderbird" …),
/// compared without regard to case.
bool isBrowserApp(const QString& appId);
bool isMailApp(const QString& appId);

/// A video page of the video site.
bool isYoutube(const FrontContext& front);
/// A mail application or a web-mail page, where its text can be read.
bool inSupportedApps(const FrontContext& front);
/// A page in a known browser that is not web mail, where its text can be read.
bool isWebPage(const FrontContext& front);
/// Inside a mail thread: a web-mail address whose last part is a conversation id, or any other
/// address.
bool userInThread(const QString& url);
/// The address's fragment (split at "/") or last path part is at least 13 characters long.
bool checkLastComponentOrFragment(const QString& url);

/// The selection for the field's placeholder: trimmed, at most 35 characters and "...".
QString shortenedForPlaceholder(const QString& text);

struct SuggestionContext
{
    FrontContext front;
    bool hasSelection = false;
    /// The brains that exist; the general chat's entry has no id.
    QList<PaletteBrain> brains;
    /// The palette opened over files.
    bool filesSelected = false;
};

/// The suggestion entries: the fixed ones the context allows, then the top commands of this
/// application or site (at most five in all).
QList<SuperCommandItem> buildSuggestions(const QList<RecentsSuperCommand>& recents, const SuggestionContext& context);
/// The recent runs not among the top commands (at most five).
QList<SuperCommandItem> buildRecents(const QList<RecentsSuperCommand>& recents,
    const QList<RecentsSuperCommand>& topCommands, const SuggestionContext& context);
/// Puts "Smart Suggestion" at the top of the visible list and "Recent" after it (or at the top).
void insertSuggestionsAndRecents(
    PaletteGroups& visible, const QList<RecentsSuperCommand>& recents, const SuggestionContext& context);

} // namespace corvane::palette
