/*
 * Copies the save out to a file or brings a file in as the save, without starting a game. It
 * settles the data folder, loads the tables to learn how many player levels exist, and passes that
 * limit to the export or import, which does the work. A success prints its line and returns at
 * once; both kinds of failure go on to the shared switch that picks the exit code.
 */
#include "app/Runner.h"
#include "core/Const.h"
#include "core/Game.h"
#include "core/SaveFiles.h"
#include "platform/Storage.h"

namespace app
{

int RunSaveTransfer(const CommandLine& cl, std::FILE* out, std::FILE* err)
{
    game::GameOptions options;
    options.resourceDir = cl.resourceDir;
    const std::string dataDir = cl.dataDir.empty() ? eng::DefaultDataDirectory() : cl.dataDir;
    // An empty folder must stop here: the save's path is made by appending to it, so it would
    // otherwise point outside any data folder.
    if (dataDir.empty())
    {
        std::fprintf(err, "rangemerge: no data folder (set HOME or XDG_DATA_HOME, or give --data-dir)\n");
        return EXIT_BAD_ARGUMENTS;
    }
    // A save is sound against the tables it is played with: its level must be one of theirs.
    std::string why;
    auto tables = game::Game::LoadTables(options, &why);
    if (!tables)
    {
        std::fprintf(err, "rangemerge: %s\n", why.c_str());
        return EXIT_BROKEN_INSTALLATION;
    }
    game::SaveLimits limits;
    // One table entry per player level, so the array's size is the limit a save is checked
    // against.
    limits.playerLevels = static_cast<int>(tables->playerData.playerDataArray.size());

    game::TransferResult result;
    // Export wins when both paths are given; with no export path the import is taken, so the
    // caller must have set one of them.
    if (!cl.exportSave.empty())
    {
        std::string from;
        result = game::ExportSave(dataDir, limits, cl.exportSave, &from, &why);
        if (result == game::TransferResult::Done)
        {
            std::fprintf(out, "rangemerge: exported %s to %s\n", from.c_str(), cl.exportSave.c_str());
            return EXIT_OK;
        }
        std::fprintf(err, "rangemerge: save not exported: %s\n", why.c_str());
    }
    else
    {
        // Kept apart from why because it goes with a success: the import is done, yet an older
        // backup was lost on the way.
        std::string backupError;
        result = game::ImportSave(dataDir, limits, cl.importSave, &why, &backupError);
        if (result == game::TransferResult::Done)
        {
            const std::string save = dataDir + game::Const::PLAYER_SAVE_PATH;
            std::fprintf(out, "rangemerge: imported %s as %s\n", cl.importSave.c_str(), save.c_str());
            // A lost backup is a warning on err, and the exit code stays EXIT_OK. Without a first
            // backup file, as when there was no save to replace, neither line is printed.
            if (!backupError.empty())
            {
                std::fprintf(err, "rangemerge: the older backup could not move on and is gone (%s)\n",
                             backupError.c_str());
            }
            else if (eng::FileExists(game::SaveBackupPath(save, 1)))
            {
                std::fprintf(out, "  the save it replaced is kept as %s\n", game::SaveBackupPath(save, 1).c_str());
            }
            return EXIT_OK;
        }
        std::fprintf(err, "rangemerge: save not imported (%s); %s\n", why.c_str(),
                     result == game::TransferResult::BadInput ? "nothing changed" : "the previous save is kept");
    }
    // Reached only on failure, since both branches return on Done. The default therefore stands
    // for results where the files could not be written or replaced.
    switch (result)
    {
    case game::TransferResult::NoSave:
        return EXIT_NO_SAVE;
    case game::TransferResult::BadInput:
        return EXIT_BAD_ARGUMENTS;
    default:
        return EXIT_CANNOT_WRITE;
    }
}

} // namespace app
