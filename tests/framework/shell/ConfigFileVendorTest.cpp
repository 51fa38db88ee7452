// The distribution-channel reader: the channel name and the connect switch.
#include "shell/ConfigFileVendor.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>

TEST(ConfigFileVendor, NameAndConnectSwitch)
{
    const struct {
        const char* text;
        const char* name;
        bool canConnect;
    } cases[] = {
        {"[vendor]\nname=Kolv\ncanConnect=0\n", "Kolv", false},
        {"[vendor]\nname=Shop\ncanConnect=2\n", "Shop", true},
        {"[vendor]\n", "", true},
        {"", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::TempDir dir;
        testsupport::WriteFile(dir.File("vendor.cfg"), c.text);
        ConfigFileVendor vendor(dir.File("vendor.cfg"));
        EXPECT_EQ(vendor._name, c.name);
        EXPECT_EQ(vendor._canConnect, c.canConnect);
    }
    testsupport::TempDir dir;
    ConfigFileVendor missing(dir.File("vendor.cfg"));
    EXPECT_EQ(missing._name, "");
    EXPECT_TRUE(missing._canConnect);
}
