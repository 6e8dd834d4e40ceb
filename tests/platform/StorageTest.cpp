// The file layer under the save and the tables: what it refuses to read, and JSON nesting.

#include "platform/Storage.h"

#include "TestFolders.h"
#include "platform/Json.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace
{

TEST(StorageTest, OnlyARegularFileWithinTheLimitIsRead)
{
    // mkfifo and create_symlink fail if the name already exists, so the folder must start empty.
    const std::string dir = testing_support::FreshTestFolder("storage-read");
    const std::string file = dir + "/file";
    ASSERT_TRUE(eng::AtomicWriteFile(file, "12345"));
    std::string error;
    // The limit is inclusive: five bytes pass with a limit of 5 and are refused with 4.
    EXPECT_EQ(eng::ReadFile(file, 5, &error), "12345");
    EXPECT_FALSE(eng::ReadFile(file, 4, &error));
    EXPECT_NE(error.find("larger than 4 bytes"), std::string::npos) << error;

    // A FIFO with no writer would block a plain read for ever.
    ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
    EXPECT_FALSE(eng::ReadFile(dir + "/fifo", 100, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_FALSE(eng::ReadFile(dir, 100, &error)) << "a folder";
    // The link's target is never created, so following the link finds nothing while the link
    // itself exists.
    std::filesystem::create_symlink(dir + "/gone", dir + "/link");
    EXPECT_FALSE(eng::ReadFile(dir + "/link", 100, &error));
    EXPECT_FALSE(eng::FileExists(dir + "/link"));
    EXPECT_TRUE(eng::PathTaken(dir + "/link")) << "a dangling link still stands in the way";
    EXPECT_FALSE(eng::PathTaken(dir + "/none"));
}

TEST(StorageTest, NestingIsMeasuredOutsideTextsAndRefusedBeyondTheLimit)
{
    // The object, array, object and inner array make 4; the brackets in the text under "c" add
    // nothing.
    EXPECT_EQ(eng::JsonDepth(R"({"a": [1, {"b": []}], "c": "[[[{{{"})"), 4);
    // The escaped quote keeps the first text open over its three brackets, while the escaped
    // backslash lets the second text close, so only the outer array and the last two count.
    EXPECT_EQ(eng::JsonDepth(R"(["\"[[[", "\\", [[]]])"), 3) << "escaped quotes and backslashes";
    std::string error;
    const std::string atLimit = std::string(32, '[') + std::string(32, ']');
    EXPECT_TRUE(eng::ParseJson(atLimit, &error)) << error;
    // The brackets balance, so depth is the only ground for refusal, and the error must differ
    // from the one for broken syntax.
    const std::string deep = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + ",\"b\":1}";
    EXPECT_FALSE(eng::ParseJson(deep, &error));
    EXPECT_EQ(error, "nested deeper than 32 levels");
    EXPECT_FALSE(eng::ParseJson("{oops", &error));
    EXPECT_EQ(error, "not valid JSON");
}

TEST(StorageTest, DeeplyNestedPreferencesAreIgnoredNotACrash)
{
    const std::string dir = testing_support::FreshTestFolder("storage-prefs");
    const std::string file = dir + "/prefs.json";
    ASSERT_TRUE(eng::AtomicWriteFile(file, "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}"));
    eng::PreferenceStore prefs(file);
    // The key is in the file at the top level, so its absence here shows that the whole file was
    // ignored.
    EXPECT_FALSE(prefs.HasKey("a"));
}

} // namespace
