#include "foundation/Required.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace corvane {
namespace required_test {

struct Inputs
{
    Required<int> count;
    Required<QString> name;
};

template<typename... Given>
concept Composes = requires(Given... given)
{
    Inputs { given... };
};

// A part's inputs with one left out are a build error, not a null met by the first user's action.
static_assert(!std::is_default_constructible_v<Required<int>>);
static_assert(Composes<std::shared_ptr<int>, std::shared_ptr<QString>>);
static_assert(!Composes<std::shared_ptr<int>>);

TEST(Required, ANullIsRefusedWhereItIsHandedInAndAServiceIsSharedNotCopied)
{
    try {
        const Required<int> missing { std::shared_ptr<int>() };
        ADD_FAILURE() << "a null was taken";
    } catch (const AppException& refused) {
        EXPECT_EQ(refused.error().message(), QStringLiteral("A part was composed without a service it needs."));
    }

    auto service = std::make_shared<int>(4);
    const Required<int> held(service);
    *service = 5;
    EXPECT_EQ(*held, 5);
    EXPECT_EQ(held.shared(), service);
}

} // namespace required_test
} // namespace corvane
