// A window's hold on its host: it follows the composition's life when the host is a QObject, and a
// double that is none stays usable for as long as the test keeps it.
#include "host/HostPointer.h"

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace corvane {
namespace {

class GreetingHost
{
public:
    virtual ~GreetingHost() = default;
    virtual QString greeting() const = 0;
};

// As the composition is: a QObject first, the family's interface beside it.
class ComposedHost : public QObject, public GreetingHost
{
public:
    QString greeting() const override { return QStringLiteral("composed"); }
};

class PlainDouble : public GreetingHost
{
public:
    QString greeting() const override { return QStringLiteral("double"); }
};

TEST(HostPointer, FollowsTheComposedHostUntilItIsDestroyed)
{
    auto host = std::make_unique<ComposedHost>();
    GreetingHost& family = *host;
    const HostPointer<GreetingHost> held(family);
    const HostPointer<GreetingHost> copied = held;

    ASSERT_TRUE(held);
    EXPECT_EQ(held.get(), &family);
    EXPECT_EQ(copied->greeting(), QStringLiteral("composed"));

    host.reset();

    EXPECT_FALSE(held);
    EXPECT_EQ(held.get(), nullptr);
    EXPECT_FALSE(copied);
}

TEST(HostPointer, ADoubleThatIsNoQObjectStaysHeld)
{
    PlainDouble host;
    const HostPointer<GreetingHost> held(host);

    ASSERT_TRUE(held);
    EXPECT_EQ((*held).greeting(), QStringLiteral("double"));
}

TEST(HostPointer, NoHostIsNoHold)
{
    const HostPointer<GreetingHost> empty;
    const HostPointer<GreetingHost> fromNull(static_cast<GreetingHost*>(nullptr));

    EXPECT_FALSE(empty);
    EXPECT_FALSE(fromNull);
    EXPECT_EQ(fromNull.get(), nullptr);
}

} // namespace
} // namespace corvane
