/*
 * Formats attached files and fetched pages for the prompt, labels their sizes, cuts text to a
 * token budget, and backs the attachment chips. The chip model keeps no list of its own: it reads
 * and edits the composer's shared state and the session's file filter. Both are held by guarded
 * pointers, so a call made after either is gone skips that part.
 */
#include "chat/MessageAttachments.h"

#include "chat/ViewModel.h"
#include "chat/composer/MentionEditorModel.h"
#include "foundation/Graphemes.h"
#include "index/segments/TokenEstimate.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace corvane::chat {

namespace message_attachments_detail {

/// A file entry as a plain path: entries may be paths or file URLs.
QString localPath(const QString& entry)
{
    if (entry.startsWith(QStringLiteral("file:"))) {
        return QUrl(entry).toLocalFile();
    }
    return entry;
}

/// Two spellings of one file (a trailing slash, "./", a file URL) compare equal.
QString canonical(const QString& entry)
{
    return QDir::cleanPath(localPath(entry));
}

} // namespace message_attachments_detail

using namespace message_attachments_detail;

std::optional<QString> attachmentSizeLabel(qint64 bytes)
{
    if (bytes <= 0) {
        return std::nullopt;
    }
    // 1,572,864 bytes are 1536 KB and read "1.5 MB". Below 1024 KB the fraction is dropped, so
    // 1,536 bytes read "1 KB" and 1,048,575 read "1023 KB"; 300 bytes are raised to "1 KB".
    const double kilobytes = double(bytes) / 1024.0;
    if (kilobytes >= 1024.0) {
        return QString::asprintf("%.1f MB", kilobytes / 1024.0);
    }
    return QString::number(qint64(std::max(1.0, kilobytes))) + QStringLiteral(" KB");
}

std::optional<QString> attachmentSizeLabel(const QString& path)
{
    const QFileInfo info(localPath(path));
    // A folder gets no label either, as its size says nothing about its contents.
    if (!info.exists() || !info.isFile()) {
        return std::nullopt;
    }
    return attachmentSizeLabel(info.size());
}

QString fileBlock(const QString& path, const QString& text)
{
    return QStringLiteral("File: ") + QFileInfo(localPath(path)).fileName() + QStringLiteral("\n\n") + text
        + QStringLiteral("\n\n");
}

QString pageBlock(const QString& address, const QString& text)
{
    const QUrl url(address);
    // An address written without a scheme parses with an empty host, so the whole address stands
    // in for it.
    const QString host = url.isValid() && !url.host().isEmpty() ? url.host() : address;
    return QStringLiteral("Content from ") + host + QStringLiteral(" (") + address + QStringLiteral("):\n")
        + firstGraphemes(text, pageExcerptGraphemes) + QStringLiteral("\n\n");
}

BudgetedText capToTokenBudget(const QString& text, int tokens)
{
    // A budget of zero or less means no limit. Otherwise 100 tokens keep the first 300
    // user-perceived characters; widening before the multiplication keeps a large budget from
    // overflowing int.
    if (tokens <= 0 || estimateTokenCount(text, nullptr) <= tokens) {
        return { text, false };
    }
    // Without a language the estimate is three characters a token: this many fit exactly.
    return { firstGraphemes(text, qsizetype(tokens) * 3), true };
}

MessageAttachments::MessageAttachments(ComposerSessionState& shared, ViewModel& session, QObject* parent)
    : QObject(parent)
    , m_shared(&shared)
    , m_session(&session)
{ }

QStringList MessageAttachments::files() const
{
    return m_shared ? m_shared->droppedFiles.get() : QStringList();
}

QString MessageAttachments::displayName(const QString& file)
{
    return QFileInfo(localPath(file)).fileName();
}

bool MessageAttachments::hasBrain() const
{
    return m_session && m_session->session().selectedBrainId.has_value();
}

void MessageAttachments::remove(const QString& file)
{
    if (m_shared) {
        m_shared->droppedFiles.update([&file](QStringList& list) { list.removeAll(file); });
    }
    // Passing this check also proves the session still exists, so the code below uses it
    // unchecked.
    if (!hasBrain()) {
        return;
    }
    const QString target = canonical(file);
    QStringList& filter = m_session->session().fileFilterSelected;
    QStringList kept;
    for (const QString& entry : filter) {
        if (entry != file && canonical(entry) != target) {
            kept << entry;
        }
    }
    // The change is announced before the filter is written, and only when an entry really goes, so
    // observers are not woken for nothing.
    if (kept != filter) {
        m_session->sendWillChange();
        filter = kept;
    }
}

} // namespace corvane::chat

#include "moc_MessageAttachments.cpp"
