/*
 * Parses the command line and hands it to one mode, whose result becomes the process exit code.
 */
#include "app/CommandLine.h"
#include "app/Runner.h"
#include "app/WindowRunner.h"

#include <cstdio>

int main(int argc, char** argv)
{
    app::ParseResult parsed = app::ParseCommandLine(argc, argv);
    if (!parsed.options)
    {
        std::fprintf(stderr, "rangemerge: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
        return app::EXIT_BAD_ARGUMENTS;
    }
    const app::CommandLine& cl = *parsed.options;
    if (cl.help)
    {
        std::fputs(app::Usage().c_str(), stdout);
        return app::EXIT_OK;
    }
    if (cl.version)
    {
        std::printf("rangemerge %s\n", RANGEMERGE_VERSION);
        return app::EXIT_OK;
    }
    // The order of these checks sets precedence: a save transfer wins over --headless, and the
    // window is what remains when nothing else was asked for.
    if (!cl.exportSave.empty() || !cl.importSave.empty())
    {
        return app::RunSaveTransfer(cl, stdout, stderr);
    }
    if (cl.headless)
    {
        return app::RunHeadless(cl, stdout, stderr);
    }
    return app::RunWindowed(cl, stdout, stderr);
}
