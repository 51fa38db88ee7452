#include "TestSupport.h"
#include <gtest/gtest.h>

TEST(Skeleton, ResourcesFolderIsAssembled)
{
    EXPECT_TRUE(testsupport::Exists(testsupport::ResourcesDir() + "/cfg/globals.cfg"));
}
