#pragma once

#include "chat/SuggestedQuestions.h"
#include "foundation/KeyValueStore.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane::chat {

/// The rows of the chat settings panel; the raw value is the caption.
enum class ChatSettingsEnum
{
    model,
    tone,
    font,
    historyInclusion,
    clearAll,
};
QString rawValue(ChatSettingsEnum row);
std::optional<ChatSettingsEnum> chatSettingsFromRaw(const QString& raw);

/// The brain name of a chat without a brain.
inline const QString noBrainChat = QStringLiteral("default");
/// The breadcrumb of a chat without a brain.
inline const QString quickChatBreadcrumb = QStringLiteral("Zazed Edod");
/// The user default of the chat text size, in points.
inline const QString fontSizeSettingKey = QStringLiteral("fontSizeKey");
/// The user default of the chat temperature (stored as a number).
inline const QString chatTemperatureKey = QStringLiteral("chatTemperature");
/// The toast of paused automatic scrolling.
inline const QString autoScrollPausedMessage = QStringLiteral("Auto scroll disabled - you can scroll manually.");

/// A brain chat is any chat whose brain is not "default" (an empty name included).
inline bool isBrainChat(const QString& selectedBrain)
{
    return selectedBrain != noBrainChat;
}

// ---- header ----

/// The title of the open conversation: empty or "No Name" reads "New Chat", more than 30
/// characters are cut to 30 and "...". A brain chat trims blanks and line breaks first; a chat
/// without a brain shows its title as stored.
QString conversationTitle(const QString& currentTitle, bool brainChat);
/// The breadcrumb text: the name cut to 30 characters and "..." when longer.
QString breadcrumbText(const QString& brainName);
/// The "Knowledge Base" badge: the file count as 999, 1.5K or 2M; 0 when not counted yet.
QString knowledgeBaseBadge(std::optional<int> fileCount);

// ---- empty state ----

/// "How can I help you today?", "Chat with <name>" or "Chat with your brain".
QString emptyStateGreeting(bool brainFlag, const std::optional<QString>& selectedBrainName);

/// One counted item of the subtitle ("1,234" "documents"), with the text that goes before it.
struct SubtitleItem
{
    QString separator;
    QString count;
    QString label;
    bool operator==(const SubtitleItem&) const = default;
};

/// The subtitle of the empty state: either one plain sentence (`items` empty) or "Ask anything
/// about your " followed by the counted items.
struct EmptyStateSubtitle
{
    QString lead;
    QList<SubtitleItem> items;
    /// The whole sentence as read.
    QString sentence() const;
};
EmptyStateSubtitle emptyStateSubtitle(
    bool brainFlag, int documents, int webpages, int integrations, const QLocale& locale = QLocale());

/// Whether the assistant's welcome card introduces itself: the user has no brain, or only the
/// support demo brain.
bool welcomeCardApplies(const QStringList& brainNames);

// ---- settings ----

/// The temperature field's text for a stored value: one decimal, 0.3 when it does not parse.
QString temperatureText(const QString& stored);
/// A typed temperature the field accepts: the whole text a number from 0 to 1. The accepted value
/// is returned rounded to one decimal, as the field then shows it.
std::optional<QString> acceptedTemperature(const QString& typed);

/// The font row's choices: "14 pt" (the default) to "29 pt", each the size it gives the chat.
QStringList fontSizeOptions();
/// The font row's text for a session size: the size, then " pt".
QString fontRowText(int fontSize);
/// The size a font row text stands for: the number before a trailing "pt" (14 without a number).
int fontSizeForOption(const QString& text);
/// The history row's choices: "0 messages" to "17 messages", "1 message" for one.
QStringList historyLimitOptions();
/// "1 message", "0 messages", "12 messages".
QString messageCountText(int count);
/// "Default" for -1, else the number.
QString historyRowText(int limit);
/// The number of "5 messages" or "1 message"; none without either ending or a number.
std::optional<int> getIntFromMessageString(const QString& text);
/// The tone row's choices: "Default" and then the user's tones.
QStringList toneOptions(const QStringList& userTones);
/// The model row's text: the model, then its provider in brackets; the part that is missing is
/// left out, and with neither the row says that no model is set up.
QString modelRowText(const QString& model, const QString& provider);

/// The smallest and largest stored chat text size a session accepts. The top is the largest size
/// the font row offers, so every choice made there survives a restart.
inline constexpr int minStoredFontSize = 8;
inline constexpr int maxStoredFontSize = 29;
inline constexpr int defaultFontSize = 14;
/// The stored chat text size; a missing, non-integer or out-of-range value is replaced by 14,
/// which is then stored.
int fetchFontSize(KeyValueStore& defaults);

/// Rows of the first-generation window's pickers: value and text.
struct PickerRow
{
    int value;
    QString text;
};
/// 8 to 21 points, "N pt".
QList<PickerRow> fontSizePickerRows();
/// 0 to 17, "N message" below 2 and "N messages" from 2.
QList<PickerRow> historyLimitPickerRows();

} // namespace corvane::chat
