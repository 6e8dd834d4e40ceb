#pragma once
// Runs of the whole game from outside, as the command line makes them: a data folder per run, a
// fixed seed and clock, and the save and the messages read back.

#include "TestFolders.h"
#include "app/Runner.h"
#include "platform/Storage.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace testsupport
{

inline constexpr const char* PLAY_CLOCK = "2026-03-02T09:00:00";

struct PlayRun
{
    int exitCode = -1;
    std::string messages; // stdout and stderr
    std::string save;     // the save's text, empty when none was written
};

inline app::CommandLine PlayCommandLine(const std::string& folder)
{
    app::CommandLine cl;
    cl.headless = true;
    cl.seed = 11;
    cl.now = eng::DateTime::ParseIso(PLAY_CLOCK);
    cl.dataDir = testing_support::FreshTestFolder(folder);
    return cl;
}

inline PlayRun Play(const app::CommandLine& cl)
{
    PlayRun run;
    std::FILE* sink = std::tmpfile();
    run.exitCode = app::RunHeadless(cl, sink, sink);
    std::rewind(sink);
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, sink)) > 0)
    {
        run.messages.append(buf, n);
    }
    std::fclose(sink);
    run.save = eng::ReadFile(cl.dataDir + "/PlayerSave").value_or("");
    return run;
}

inline std::string WriteScript(const std::string& folder, const std::string& text)
{
    const std::string path = testing_support::FreshTestFolder(folder) + "/script.jsonl";
    EXPECT_TRUE(eng::AtomicWriteFile(path, text));
    return path;
}

} // namespace testsupport
