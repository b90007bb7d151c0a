#include <string>

#include <gtest/gtest.h>

#include "module/self_test.hpp"

namespace {

TEST(SelfTest, HealthyBuildPassesEveryCheckSilently) {
    testing::internal::CaptureStdout();
    const int first = sorvellian::cpp_tests();
    const int second = sorvellian::cpp_tests();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(first, 0);
    // Nothing outlives a call, so a repeated call returns the same code.
    EXPECT_EQ(second, 0);
    EXPECT_EQ(output, "");
}

} // namespace
