#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane::chat {

class ComposerSessionState;
class ViewModel;

/// The size line of an attached file's chip: "1.0 MB" (one decimal) from 1,048,576 bytes on,
/// else whole kilobytes, at least "1 KB"; none for an empty file or a size that cannot be read.
std::optional<QString> attachmentSizeLabel(qint64 bytes);
/// The same for a file on disk; none when it cannot be read.
std::optional<QString> attachmentSizeLabel(const QString& path);

/// How many characters of a page go with a message.
inline constexpr qsizetype pageExcerptGraphemes = 5000;

/// One attached file for the prompt: "File: ", its name (never the folders above it, which are
/// the user's own), two line feeds, its text, two line feeds.
QString fileBlock(const QString& path, const QString& text);
/// One fetched page for the prompt: "Content from ", the host (the whole address when it has
/// none), " (", the address as given, "):", a line feed, the first 5,000 user-perceived characters
/// of its text, two line feeds.
QString pageBlock(const QString& address, const QString& text);

/// Attached text cut to a model's budget of tokens (at the program's estimate); `shortened` says
/// whether anything was cut.
struct BudgetedText
{
    QString text;
    bool shortened = false;
};
BudgetedText capToTokenBudget(const QString& text, int tokens);
/// What the user is told when attached text was cut.
inline const QString attachmentsShortenedBanner
    = QStringLiteral("The attached files and pages were too long for this model, so only their beginning was sent.");

/// The files attached to the next message (the composer's `droppedFiles`) as the chips show them.
/// Removing a chip takes every entry of its file off the list and, in a chat with a brain, also
/// the entries naming that file in the brain chat's file filter. GUI thread only.
class MessageAttachments : public QObject
{
    Q_OBJECT
public:
    MessageAttachments(ComposerSessionState& shared, ViewModel& session, QObject* parent = nullptr);

    QStringList files() const;
    /// The chip's file name (last path component).
    static QString displayName(const QString& file);
    /// Takes the file off the attached files and, while a brain is selected, off the file filter.
    void remove(const QString& file);
    /// Whether the chat talks to a particular brain (it has a brain id; a brain's name decides
    /// nothing, whatever it is).
    bool hasBrain() const;

private:
    QPointer<ComposerSessionState> m_shared;
    QPointer<ViewModel> m_session;
};

} // namespace corvane::chat
