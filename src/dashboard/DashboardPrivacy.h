#pragma once

#include "redaction/RedactionStats.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace corvane::dashboard {

/// How the user's data is kept from cloud AI services, as the dashboard's pill tells it.
enum class PrivacyStatus
{
    protectedData,
    disabled,
    localOnly,
};

namespace privacyStatus {
QString label(PrivacyStatus status);
QString icon(PrivacyStatus status);
QString tooltip(PrivacyStatus status);
} // namespace privacyStatus

/// What decides where one brain's text goes.
struct BrainPrivacyFacts
{
    /// Provider raw values as the brain card shows them; a name no provider has counts as a cloud
    /// service, since nothing says it is not one.
    QString chatProvider;
    QString embeddingProvider;
    /// The brain's own setting turns redaction off.
    bool redactionForcedOff = false;
    /// The brain is searched by its full-text index alone, which this program builds on this
    /// machine: whatever provider name its record carries, nothing leaves for its index.
    bool fullTextOnly = false;
};

/// Off when the global switch is off, or when a brain that talks to a cloud service has redaction
/// forced off; "Local Only" when every brain chats and embeds on this machine (the "Custom AI"
/// server only when it is at a loopback address); otherwise protected, also without brains.
PrivacyStatus resolvePrivacy(
    bool globalRedactionEnabled, const QList<BrainPrivacyFacts>& brains, bool customServerIsLoopback);

/// Whether a local server's saved address is on this computer: no address (the server's default,
/// on this computer), a loopback address or "localhost".
bool isOnThisMachine(const QString& serverAddress);

/// The four groups the data-protection card draws its bars for.
enum class ProtectionRow
{
    names,
    contact,
    financial,
    other,
};

namespace protectionRow {
const QList<ProtectionRow>& allCases();
QString label(ProtectionRow row);
QString symbol(ProtectionRow row);
/// The group of a redaction kind raw value ("email"); a key that names no kind is `other`.
ProtectionRow of(const QString& kindKey);
} // namespace protectionRow

/// The display text of a redaction kind raw value ("creditCard" → "Credit cards"); unknown keys as
/// they are.
QString kindDisplayName(const QString& kindKey);
/// One count per group, in group order, 0 included.
QList<std::pair<ProtectionRow, qint64>> groupedCounts(const RedactionCategoryCounts& counts);
/// The largest group count, never below 1.
qint64 maxRowCount(const QList<std::pair<ProtectionRow, qint64>>& grouped);
/// Every kind with its display name, largest count first (ties by name, so the list is stable).
QList<std::pair<QString, qint64>> detailedCounts(const RedactionCategoryCounts& counts);

} // namespace corvane::dashboard
