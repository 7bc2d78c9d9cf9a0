/*
 * Checks that a service can be reached while its scope lasts, and that asking for one nobody
 * installed ends the process with the interface's name in the message.
 */
#include "platform/Service.h"

#include <gtest/gtest.h>

namespace
{

class NeverInstalledInterface
{
public:
    virtual ~NeverInstalledInterface() = default;
    virtual int answer() = 0;
};

class FixedAnswer : public NeverInstalledInterface
{
public:
    int answer() override { return 42; }
};

} // namespace

TEST(ServiceDeathTest, AskingForAServiceNobodyInstalledStopsWithItsName)
{
    ASSERT_FALSE(Service<NeverInstalledInterface>::installed());
    // The call runs in a child process, so the test program survives it. The ".*" leaves room for
    // whatever the type name carries in front.
    EXPECT_DEATH(Service<NeverInstalledInterface>::get().answer(),
                 "no platform installed the service .*NeverInstalledInterface");
}

TEST(ServiceTest, AScopedServiceIsReachedAndRemovedAgain)
{
    FixedAnswer implementation;
    {
        ScopedService<NeverInstalledInterface> scope(implementation);
        ASSERT_TRUE(Service<NeverInstalledInterface>::installed());
        EXPECT_EQ(Service<NeverInstalledInterface>::get().answer(), 42);
    }
    EXPECT_FALSE(Service<NeverInstalledInterface>::installed());
}
