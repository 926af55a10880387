/*
 * Pins kVersion to a literal, so changing either alone fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/version.h"

TEST(Version, IsTheReleasedVersion) { EXPECT_EQ(std::string(norva::kVersion), "0.2.9"); }
