/*
 * Follows one token stored in the ExternalIntegration table through three runs of the move to the
 * secret store: the first is refused by the keyring, the second succeeds, and the third finds
 * nothing left. The counts 0, 1 and 0 show that a refused move can be repeated later and a
 * finished one is not redone.
 */
#include "StoreTestSupport.h"

#include "platform/InMemorySecretStore.h"
#include "store/Entities.h"
#include "store/IntegrationTokens.h"

using namespace corvane;
using namespace corvane::storetest;

using IntegrationTokensTest = MainStoreFixture;

TEST_F(IntegrationTokensTest, LegacyTokensMoveToTheSecretStoreOnceAndLeaveTheStore)
{
    ObjectStore& s = openMain();
    ExternalIntegration withToken;
    withToken.title = QStringLiteral("Notion");
    ExternalIntegration withoutToken;
    s.viewContext().insert(withToken);
    s.viewContext().insert(withoutToken);
    ASSERT_TRUE(s.save());
    {
        // The token is written by SQL on a second connection, so the records have to be saved
        // first for the UPDATE to find its row. The block closes that connection before the move
        // starts.
        auto db = s.openConnection();
        ASSERT_TRUE(db);
        auto st = db->prepare(QStringLiteral("UPDATE ExternalIntegration SET api = ? WHERE objectId = ?"));
        ASSERT_TRUE(st);
        ASSERT_TRUE(st->bind(1, QStringLiteral("secret_abc123"))
                        .bind(2, withToken.objectId.toString(QUuid::WithoutBraces))
                        .run());
    }
    InMemorySecretStore secrets;
    // The first run uses up this one refusal, so the second can store the token.
    secrets.failNext(AppError(secretStoreErrorDomain, int(SecretStoreError::AccessDenied), QStringLiteral("locked")));
    auto first = awaitValue(moveIntegrationTokensToSecretStore(s, secrets));
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, 0) << "a locked keyring keeps the token where it was";

    auto second = awaitValue(moveIntegrationTokensToSecretStore(s, secrets));
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, 1);
    const QString account = integrationTokenAccount(withToken.objectId.toString(QUuid::WithoutBraces));
    EXPECT_EQ(secrets.storedValue(integrationTokenService, account), SecretString(QStringLiteral("secret_abc123")));
    const auto record = s.viewContext().fetchObject<ExternalIntegration>(withToken.objectId).value();
    EXPECT_EQ(record->apiSecretRef, account);
    EXPECT_EQ(record->title, QStringLiteral("Notion")) << "the rest of the record is untouched";

    auto db = s.openConnection();
    auto left = db->prepare(QStringLiteral("SELECT count(*) FROM ExternalIntegration WHERE api IS NOT NULL"));
    ASSERT_TRUE(left && left->step().valueOr(false));
    EXPECT_EQ(left->int64(0), 0) << "no token is left in the store";
    EXPECT_EQ(awaitValue(moveIntegrationTokensToSecretStore(s, secrets)).valueOr(-1), 0);
}
