#include "foundation/ServiceRegistry.h"

#include <gtest/gtest.h>

#include <memory>

namespace corvane {
namespace service_registry_test {

struct Greeter
{
    virtual ~Greeter() = default;
    virtual int id() const = 0;
};

struct GreeterA : Greeter
{
    int id() const override { return 1; }
};

struct GreeterB : Greeter
{
    int id() const override { return 2; }
};

TEST(ServiceRegistryTest, ResolvesByInterfaceAndLaterRegistrationReplaces)
{
    ServiceRegistry registry;
    EXPECT_EQ(registry.resolve<Greeter>(), nullptr);
    EXPECT_FALSE(registry.contains<Greeter>());

    registry.registerService<Greeter>(std::make_shared<GreeterA>());
    ASSERT_NE(registry.resolve<Greeter>(), nullptr);
    EXPECT_EQ(registry.resolve<Greeter>()->id(), 1);
    // Filed under the interface only, not the implementation.
    EXPECT_EQ(registry.resolve<GreeterA>(), nullptr);

    registry.registerService<Greeter>(std::make_shared<GreeterB>());
    EXPECT_EQ(registry.resolve<Greeter>()->id(), 2);
}

} // namespace service_registry_test
} // namespace corvane
