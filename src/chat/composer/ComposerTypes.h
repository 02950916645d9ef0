#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace corvane::chat {

/// One item a message can mention with "@". The composer offers workflows; a sent message keeps
/// only the names.
struct TaggedName
{
    QString name;
    QString description;
    QUuid id;
    QString groupTitle;
};

/// The group the composer lists workflows under.
inline const QString workflowsGroupTitle = QStringLiteral("Workflows");

/// Suggestion lists by group title; the list is open while any of them has an item.
using SuggestionGroups = QMap<QString, QList<TaggedName>>;

bool hasSuggestions(const SuggestionGroups& groups);
/// The lists of `groups` in one list, groups in ascending order of their titles.
QList<TaggedName> flattenSuggestions(const SuggestionGroups& groups);
QStringList namesOf(const QList<TaggedName>& items);

/// Which screen the composer sits on.
enum class ChatInputMode
{
    activeConversation,
    /// The thread list: the first message starts a new conversation.
    chatListNewConversation,
};

QString composerPlaceholder(ChatInputMode mode);

/// What the composer needs of an assistant card that waits for a choice: the command each option
/// sends, in the order shown, and the card as stored, for a view that draws the whole card.
struct ComposerChoiceCard
{
    QStringList optionCommands;
    QByteArray cardJson;
    bool operator==(const ComposerChoiceCard&) const = default;
};

/// The slot key of a pending yes/no question of the assistant.
inline const QString confirmationSlotKey = QStringLiteral("confirmation");
/// The most options a single digit key can pick.
inline constexpr int dockInstantFireMaxOptions = 9;

/// The 1-based option row typed text names: trimmed, one trailing "." or ")" dropped when longer
/// than one character, read as a decimal number in 1...optionCount; none otherwise.
std::optional<int> dockRowForTyped(const QString& typed, int optionCount);
/// `dockRowForTyped`, else row 1 when the trimmed text is empty, there are options and a default
/// selection is allowed.
std::optional<int> dockHighlightedRow(const QString& typed, int optionCount, bool allowsDefaultSelection);
/// The row a single keystroke picks at once: 1...9 options, an empty composer, instant choice
/// allowed, and the keystroke an ASCII digit n with 1 <= n <= optionCount.
std::optional<int> dockInstantFireRow(
    const QString& keystroke, int optionCount, bool composerEmpty, bool allowsInstantFire);

} // namespace corvane::chat
