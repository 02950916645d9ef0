/*
 * Keeps the Support pane's texts in one constant table and reads them with the row's enum value as
 * the index. The row list, lookup by raw value, titles and descriptions come from that table,
 * while the addresses are chosen by a switch over the same enum.
 */
#include "prefs/SupportRows.h"

namespace corvane {

namespace {

struct SupportRow
{
    const char16_t* raw;
    const char16_t* title;
    const char16_t* description;
};

// Entries must stand in the order of PermissionType: iCloudID has the value 2 and reads the third
// entry. A row added or moved in one has to change in the other too, or rows show each other's
// texts.
constexpr SupportRow supportRows[] = {
    { u"version", u"Version", u"" },
    { u"anonymousID", u"Anonymous Support ID",
        u"Your Anonymous Support ID is used solely to track events related to your support ticket while ensuring your "
        u"privacy" },
    { u"iCloudID", u"iCloud ID",
        u"Your iCloud ID is used to track iCloud sync details while maintaining your privacy" },
    { u"support", u"Email Support", u"Get help with the app or ask a question" },
    { u"community", u"Community", u"Join our Discord server" },
    { u"supportDocs", u"Support Docs", u"Learn tips on using Corvane" },
    { u"youtube", u"YouTube Tutorials", u"Learn Corvane 4x Faster" },
    { u"website", u"Website", u"" },
};

} // namespace

const QList<PermissionType>& allSupportRows()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid. Its
    // length follows the table, not the enum.
    static const QList<PermissionType> rows = [] {
        QList<PermissionType> all;
        for (int index = 0; index < int(std::size(supportRows)); ++index) {
            all.append(PermissionType(index));
        }
        return all;
    }();
    return rows;
}

QString rawValue(PermissionType row)
{
    return QString::fromUtf16(supportRows[int(row)].raw);
}

std::optional<PermissionType> supportRowFromRaw(const QString& raw)
{
    for (PermissionType row : allSupportRows()) {
        // Letter case counts: "iCloudID" is found, "icloudid" is not.
        if (raw == QStringView(supportRows[int(row)].raw)) {
            return row;
        }
    }
    return std::nullopt;
}

QString title(PermissionType row)
{
    return QString::fromUtf16(supportRows[int(row)].title);
}

QString description(PermissionType row)
{
    return QString::fromUtf16(supportRows[int(row)].description);
}

QString urlString(PermissionType row)
{
    // With no default branch, a compiler can warn when a new row has no case here.
    switch (row) {
    case PermissionType::support:
        return preferenceLinks::supportMail;
    case PermissionType::community:
        return preferenceLinks::community;
    case PermissionType::supportDocs:
        return preferenceLinks::supportSite;
    case PermissionType::youtube:
        return preferenceLinks::playlist;
    case PermissionType::website:
        return preferenceLinks::website;
    case PermissionType::version:
    case PermissionType::anonymousID:
    case PermissionType::iCloudID:
        break;
    }
    return {};
}

} // namespace corvane
