/*
 * Runs ensureComputerId against headless settings and checks how it settles on an identifier: a
 * stored one of 16 bytes is taken over, a missing or wrongly sized one gives way to a new stored
 * one, and with no key to open nothing is made. The identifier is global state reached through
 * computerId(), so the fixture zeroes it before and after each test.
 */
#include <gtest/gtest.h>

#include "backends/headless/HeadlessSettings.h"
#include "backends/headless/HeadlessSystemInfo.h"
#include "online/MachineIdentity.h"
#include "platform/Service.h"

namespace
{
const char* const identityPath = "SOFTWARE\\brim-lo\\ComputerID";

class MachineIdentityTest : public ::testing::Test
{
protected:
    void SetUp() override { computerId() = {}; }
    void TearDown() override { computerId() = {}; }

    // The backends stand before the ScopedService members that refer to them: members are
    // destroyed in reverse order, so each backend outlives its installation.
    HeadlessSettings settings;
    HeadlessSystemInfo system;
    ScopedService<SettingsBackend> installedSettings{settings};
    ScopedService<SystemInfo> installedSystem{system};
};

TEST_F(MachineIdentityTest, FirstRunMakesAndStoresAnIdentifierThatLaterRunsReuse)
{
    ensureComputerId();
    const ComputerId made = computerId();
    EXPECT_NE(made, ComputerId{});
    const std::optional<SettingsValue> stored = settings.valuesOf(identityPath).at("ID");
    EXPECT_EQ(stored, SettingsValue::ofBinary(std::string(made.begin(), made.end())));

    // Zeroing the global imitates a new program run; the settings object still holds the stored
    // bytes.
    computerId() = {};
    ensureComputerId();
    EXPECT_EQ(computerId(), made);
}

TEST_F(MachineIdentityTest, AnIdentifierStoredByAnotherProgramIsUsedUnchanged)
{
    const std::string theirs("\x10\x32\x54\x76\x98\xBA\xDC\xFE\x01\x23\x45\x67\x89\xAB\xCD\xEF", 16);
    settings.openKey(identityPath, "classx")->write("ID", SettingsValue::ofBinary(theirs));
    ensureComputerId();
    EXPECT_EQ(std::string(computerId().begin(), computerId().end()), theirs);
    // The first groups read their bytes in reverse: 10 32 54 76 gives 76543210, 98 BA gives BA98
    // and DC FE gives FEDC. The ninth byte, 01, fills the fourth group alone as 0001, and the last
    // seven bytes follow in order with 00 after them.
    EXPECT_EQ(computerIdText(), "76543210-BA98-FEDC-0001-23456789ABCDEF00");
}

TEST_F(MachineIdentityTest, AStoredValueOfTheWrongSizeIsReplaced)
{
    // One byte more than the 16 an identifier has.
    settings.openKey(identityPath, "classx")->write("ID", SettingsValue::ofBinary(std::string(17, 'x')));
    ensureComputerId();
    EXPECT_EQ(settings.valuesOf(identityPath).at("ID").bytes.size(), 16u);
}

class UnopenableSettings : public SettingsBackend
{
public:
    std::unique_ptr<SettingsKey> openKey(const std::string&, const std::string&) override { return nullptr; }
};

TEST_F(MachineIdentityTest, WithoutAKeyTheIdentifierStaysAllZero)
{
    UnopenableSettings none;
    // Installed over the fixture's backend, so ensureComputerId gets a null key here.
    ScopedService<SettingsBackend> installed{none};
    ensureComputerId();
    EXPECT_EQ(computerId(), ComputerId{});
    EXPECT_EQ(computerIdText(), "00000000-0000-0000-0000-0000000000000000");
}
}
