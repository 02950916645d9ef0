#pragma once

#include "foundation/StrictJson.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace corvane::support {

/// The installation facts the support texts name. The composition reads them afresh for each text,
/// so a changed AI engine shows in the next ticket.
struct SupportSystemFacts
{
    /// "3.2.1 (412)", "3.2.1" without a build number, "Unknown" without a version.
    QString appVersion;
    /// "Corvane", "AppStore" or "Tovalo".
    QString platform;
    QString aiEngine;
    QString anonymousId;
    /// The running system's full version text (the kernel's).
    QString osVersion;
    QString hardware;
};

/// "<version> (<build>)"; the version alone when the build has no number of its own (builds here
/// carry none), "Unknown" without a version.
QString appVersionText(const QString& version, const QString& build);

/// Where the user is in the program and which versions run: sent with every support message and
/// ticket, kept with each of the user's support messages and shown in the ticket form.
struct SupportChatContext
{
    /// The screen's title ("Support"), or a free text such as "Zazed Edod".
    QString currentPane;
    /// Shown on this computer only: the support service never receives it.
    std::optional<QString> brainName;
    std::optional<QUuid> brainId;
    std::optional<QUuid> chatId;
    QDateTime timestamp;
    QString appVersion;
    QString osVersion;
    std::optional<QString> selectedText;
    /// The kind of every file of the selected brain ("Unknown" for a file without one); absent
    /// when no brain controller was asked.
    std::optional<QStringList> openFiles;

    /// A context for a pane text, without brain, chat, selection or files.
    static SupportChatContext forPane(QString pane, QDateTime timestamp, const SupportSystemFacts& facts);

    /// The record as the support service receives it: absent values leave their key out, dates are
    /// whole UTC seconds, UUIDs upper case. The brain's name and any selected text stay on this
    /// computer (the ticket form promises that the user's Brains are never attached).
    Json toWireJson() const;
};

/// An ISO 8601 UTC date-time with whole seconds ("2025-03-01T14:05:09Z").
QString isoSeconds(const QDateTime& time);

/// The seven lines appended to a ticket ("App Version: …" to "Current Pane: …"), without a line
/// break after the last.
QString systemInformationBlock(const SupportChatContext& context, const SupportSystemFacts& facts);

/// The body of a prefilled support e-mail: three line breaks, the header line and the first six
/// lines of the block.
QString supportEmailBody(const SupportSystemFacts& facts);

/// "mailto:<address>?subject=…&body=…" with both values percent-encoded so that "&", "+", ";" and
/// line breaks arrive whole; invalid when no address is set.
QUrl supportEmailUrl(const QString& address, const QString& subject, const SupportSystemFacts& facts);
/// The same address with `body` as the mail's text.
QUrl supportMailUrl(const QString& address, const QString& subject, const QString& body);

} // namespace corvane::support
