#pragma once
// A fresh, empty folder for one test. The process id keeps concurrent runs (ctest -j, other
// checkouts on the same machine) out of each other's folders.

#include "platform/Storage.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace testing_support
{

inline std::string FreshTestFolder(const std::string& name)
{
    std::string dir = ::testing::TempDir() + "rm-" + std::to_string(::getpid()) + "-" + name;
    std::filesystem::remove_all(dir);
    EXPECT_TRUE(eng::EnsureDirectory(dir)) << dir;
    return dir;
}

} // namespace testing_support
