/*
 * Registers shared instances under an interface type and looks them up again. resolve answers with
 * a null pointer when nothing is there, while require and requireAll give a Result whose error can
 * stop a launch and say which type is absent.
 */
#include "foundation/ServiceRegistry.h"

#include <gtest/gtest.h>

#include <memory>

namespace corvane {
namespace service_registry_test {

// The differing ids show which implementation a lookup through the interface has reached.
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

// Needs no members: it serves as a type that has no instance behind it.
struct Clock
{
};

TEST(ServiceRegistryTest, AMissingServiceIsNamedWhenTheLaunchChecksForIt)
{
    ServiceRegistry registry;
    auto greeter = std::make_shared<GreeterA>();
    registry.registerService<Greeter>(greeter);
    Result<std::shared_ptr<Greeter>> found = registry.require<Greeter>();
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(found->get(), greeter.get()) << "the very instance, not a copy";
    EXPECT_TRUE((registry.requireAll<Greeter>().ok()));

    Result<void> complete = registry.requireAll<Greeter, Clock>();
    ASSERT_FALSE(complete.ok());
    // Greeter is present, so the message names Clock, and without its namespaces.
    EXPECT_EQ(complete.error().message(), QStringLiteral("Dependency not registered: Clock"));
    registry.registerService<Clock>(nullptr);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_FALSE((registry.requireAll<Greeter, Clock>().ok())) << "an empty registration is no service";
}

} // namespace service_registry_test
} // namespace corvane
