#include "testing/OnboardingFixture.h"

#include "onboarding/UserRolesViewModel.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::onboarding;
using namespace corvane::onboarding::testing;

namespace {

class UserRolesTest : public ::testing::Test
{
protected:
    OnboardingStores stores;
    QList<UserRole> roles { { u"writer"_qs, u"Writer"_qs, u"Drafts"_qs }, { u"other"_qs, u"Other"_qs, u"Own"_qs },
        { u"Other"_qs, u"Other, capital"_qs, u"A listed role"_qs } };
    UserRolesViewModel model { *stores.defaults, [this]() -> Result<QList<UserRole>> {
                                  return roles;
                              } };
    int nextRuns = 0;
    std::function<void()> next = [this] {
        ++nextRuns;
    };

    QStringList recordedKinds() const
    {
        QStringList kinds;
        for (const RecordedEvent& event : stores.eventsNamed(UserRolesViewModel::roleSelectedEvent)) {
            kinds << event.property(u"role"_qs);
        }
        return kinds;
    }
};

TEST_F(UserRolesTest, ContinuingWithoutARoleRunsNextAndStoresNothing)
{
    ASSERT_TRUE(model.loadUserRoles());
    EXPECT_FALSE(model.canContinue());
    model.handleContinue(next);
    EXPECT_EQ(nextRuns, 1);
    EXPECT_FALSE(stores.defaults->contains(UserRolesViewModel::userRoleKey));
    EXPECT_TRUE(recordedKinds().isEmpty());
}

TEST_F(UserRolesTest, OwnWordsAreStoredAsTypedButOnlyTheirKindReachesTheAnalytics)
{
    model.loadUserRoles();
    model.handleRoleSelection(roles.at(1));
    EXPECT_TRUE(model.showingCustomRoleField.get());
    for (const char* blank : { "", "   ", "\n\t" }) {
        model.customRole.set(QString::fromLatin1(blank));
        EXPECT_FALSE(model.canContinue());
        model.handleContinue(next);
    }
    EXPECT_EQ(nextRuns, 0) << "blank words neither store nor advance";
    EXPECT_FALSE(stores.defaults->contains(UserRolesViewModel::userRoleKey));

    model.customRole.set(u" Beekeeper "_qs);
    EXPECT_TRUE(model.canContinue());
    model.handleContinue(next);
    EXPECT_EQ(nextRuns, 1);
    EXPECT_EQ(stores.defaults->stringValue(UserRolesViewModel::userRoleKey), u" Beekeeper "_qs);
    EXPECT_EQ(recordedKinds(), QStringList { u"other"_qs });
    for (const RecordedEvent& event : stores.events) {
        for (auto it = event.properties.begin(); it != event.properties.end(); ++it) {
            EXPECT_FALSE(it.value().toString().contains(u"Beekeeper"_qs)) << event.name.toStdString();
        }
    }
}

TEST_F(UserRolesTest, AListedRoleStoresItsTitleAndTypedTextWaitsForOther)
{
    model.loadUserRoles();
    model.handleRoleSelection(roles.at(1));
    model.customRole.set(u"Typed"_qs);
    model.handleRoleSelection(roles.at(0));
    EXPECT_FALSE(model.showingCustomRoleField.get());
    model.handleRoleSelection(roles.at(1));
    EXPECT_EQ(model.customRole.get(), u"Typed"_qs) << "the typed text comes back with the field";
    model.handleRoleSelection(roles.at(2));
    EXPECT_FALSE(model.showingCustomRoleField.get()) << "the id is compared exactly";
    model.handleRoleSelection(roles.at(0));
    model.handleContinue(next);
    EXPECT_EQ(stores.defaults->stringValue(UserRolesViewModel::userRoleKey), u"Writer"_qs);
    EXPECT_EQ(recordedKinds(), QStringList { u"writer"_qs });
}

TEST_F(UserRolesTest, AFailedLoadKeepsTheListAndSkipStoresNo)
{
    model.loadUserRoles();
    roles.clear();
    UserRolesViewModel failing(
        *stores.defaults, []() -> Result<QList<UserRole>> { return AppError(u"roles"_qs, 2, u"missing"_qs); });
    EXPECT_FALSE(failing.loadUserRoles());
    EXPECT_TRUE(failing.userRoles.get().isEmpty());
    failing.skip();
    EXPECT_EQ(stores.defaults->stringValue(UserRolesViewModel::userRoleKey), u"No"_qs);
    EXPECT_TRUE(recordedKinds().isEmpty());
}

TEST(UserRoleListTest, TheShippedListDecodesWithOtherAndTheInferredTitles)
{
    Result<QList<UserRole>> shipped = loadShippedUserRoles();
    ASSERT_TRUE(shipped) << shipped.error().message().toStdString();
    QStringList titles;
    bool other = false;
    for (const UserRole& role : *shipped) {
        titles << role.title;
        other = other || role.id == UserRolesViewModel::otherRoleId;
        EXPECT_EQ(OnboardingRole::mapRoleTitleToId(role.title), role.id) << role.title.toStdString();
    }
    EXPECT_TRUE(other);
    for (const char* inferred : { "Developer", "Researcher", "Writer", "Medical Professional", "Other" }) {
        EXPECT_TRUE(titles.contains(QString::fromLatin1(inferred))) << inferred;
    }
    EXPECT_FALSE(decodeUserRoles(R"([{"id":"a","title":"A"}])"));
    EXPECT_FALSE(decodeUserRoles(R"([{"id":"a","title":"A","description":1}])"));
    EXPECT_FALSE(decodeUserRoles(R"({"id":"a"})"));
}

} // namespace
