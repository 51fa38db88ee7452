/*
 * Confirms that the resources folder used by tests contains cfg/globals.cfg.
 */
#include "TestSupport.h"
#include <gtest/gtest.h>

TEST(ResourcesFolder, IsAssembledForTests)
{
    EXPECT_TRUE(testsupport::Exists(testsupport::ResourcesDir() + "/cfg/globals.cfg"));
}
