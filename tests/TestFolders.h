#pragma once
// A fresh, empty folder for one test. The process id keeps concurrent runs (ctest -j, other
// checkouts on the same machine) out of each other's folders; the folders a test process made are
// removed when it ends, so runs of the suite leave nothing behind in the temporary folder.

#include "platform/Storage.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace testing_support
{

struct MadeFolders
{
    std::vector<std::string> dirs;
    ~MadeFolders()
    {
        for (const std::string& dir : dirs)
        {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    }
};

inline std::string FreshTestFolder(const std::string& name)
{
    static MadeFolders made;
    std::string dir = ::testing::TempDir() + "rm-" + std::to_string(::getpid()) + "-" + name;
    std::filesystem::remove_all(dir);
    EXPECT_TRUE(eng::EnsureDirectory(dir)) << dir;
    made.dirs.push_back(dir);
    return dir;
}

} // namespace testing_support
