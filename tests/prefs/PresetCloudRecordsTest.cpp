/*
 * Checks how presets become cloud records and how the account status is published. Most of the
 * work runs against a database double that can be told to fail its next call or to sign the user
 * out, and an unavailable database covers the case without a cloud. Asynchronous calls are awaited
 * in the test body, so the assertions read settled state.
 */
#include "prefs/PresetCloudRecords.h"

#include "platform/CloudDatabaseDouble.h"
#include "testing/AsyncTestSupport.h"

#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvane {
namespace {

using async_test::awaitResult;

TEST(PresetCloudRecords, EachReadOfTheRecordIsANewRecordWithTheSameFields)
{
    const PresetItem item { QStringLiteral("p-1"), QStringLiteral("Press release"), QStringLiteral("## Headline ##") };
    const CloudRecord first = item.record();
    const CloudRecord second = item.record();
    // The record name is new on each call and is not the preset's id, so two records made from one
    // preset do not share an identity.
    EXPECT_NE(first.id.recordName, second.id.recordName);
    EXPECT_NE(first.id.recordName, item.id);
    EXPECT_EQ(first.fields, second.fields);
    EXPECT_EQ(first.recordType, u"PresetItem");
    EXPECT_EQ(first.fields.value(QStringLiteral("body")).toString(), u"## Headline ##");

    EXPECT_EQ(presetKeys::fromRaw(u"PresetItem"), PresetKeys::type);
    EXPECT_EQ(presetKeys::fromRaw(u"Title"), std::nullopt) << "case counts";
    PresetItem other = item;
    other.body = QStringLiteral("different");
    EXPECT_NE(item, other);
    // Equality and hashing have to agree here: item appears twice, and other has the same id but a
    // different body, so three entries collapse to two.
    EXPECT_EQ(QSet<PresetItem>({ item, other, item }).size(), 2);
}

// The status is published when the check answers, whatever it answers, and kept when it fails.
TEST(PresetCloudRecords, TheAccountStatusFollowsTheDatabase)
{
    QTemporaryDir dir;
    CloudDatabaseDouble database(CloudDatabaseDouble::newWorld(), QStringLiteral("_user"), std::nullopt, dir.path());
    OnboardingViewModel model(database);
    async_test::waitForOutcome(model.fetchAccountStatus());
    EXPECT_EQ(model.accountStatus.get(), CloudAccountStatus::available);

    // The next check uses up this failure; the status has to stay at the value the first check
    // published.
    database.failNext(QStringLiteral("currentUserRecordName"),
        AppError(cloudErrorDomain, CloudPermissionFailure, QStringLiteral("denied")));
    async_test::waitForOutcome(model.fetchAccountStatus());
    EXPECT_EQ(model.accountStatus.get(), CloudAccountStatus::available) << "a failed check changes nothing";

    database.setSignedIn(false);
    async_test::waitForOutcome(model.fetchAccountStatus());
    EXPECT_EQ(model.accountStatus.get(), CloudAccountStatus::noAccount);

    UnavailableCloudDatabase none;
    OnboardingViewModel here(none);
    async_test::waitForOutcome(here.fetchAccountStatus());
    EXPECT_EQ(here.accountStatus.get(), CloudAccountStatus::noAccount);
    CloudKitService service(none);
    Result<void> saved = awaitResult(service.save(PresetItem { QStringLiteral("p"), QString(), QString() }.record()));
    // Asserted rather than expected, because error() below may be read only from a failed result.
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().code(), CloudNotAuthenticated);
}

TEST(PresetCloudRecords, ASavedRecordIsInThePrivateDatabase)
{
    QTemporaryDir dir;
    CloudDatabaseDouble database(CloudDatabaseDouble::newWorld(), QStringLiteral("_user"), std::nullopt, dir.path());
    // Every account has its default zone; the double starts with none.
    ASSERT_TRUE(awaitResult(database.saveZone(CloudZoneId { defaultZoneName, QString() })));
    CloudKitService service(database);
    const CloudRecord record
        = PresetItem { QStringLiteral("p-2"), QStringLiteral("Memo"), QStringLiteral("x") }.record();
    ASSERT_TRUE(awaitResult(service.save(record)));
    // Read straight from the double by the record's own id, so the check does not depend on the
    // service that wrote it.
    const std::optional<CloudRecord> stored = database.storedRecord(record.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->fields.value(QStringLiteral("title")).toString(), u"Memo");
}

} // namespace
} // namespace corvane
