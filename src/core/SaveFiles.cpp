#include "core/SaveFiles.h"

#include "core/Const.h"
#include "platform/Storage.h"

#include <cstdio>

namespace game
{

namespace
{
bool Fail(std::string* error, const std::string& why)
{
    if (error != nullptr)
    {
        *error = why;
    }
    return false;
}

TransferResult Fail(TransferResult result, std::string* error, const std::string& why)
{
    Fail(error, why);
    return result;
}

// A backup place holding anything but a file is cleared by moving that aside, so that the
// renames below can go through. False with `why` when it stays in the way.
bool ClearStrayBackups(const std::string& path, std::string* why, std::string* note)
{
    for (int generation = 1; generation <= 2; ++generation)
    {
        const std::string backup = SaveBackupPath(path, generation);
        if (!eng::PathTaken(backup) || eng::FileExists(backup))
        {
            continue;
        }
        const std::string aside = DamagedAsidePath(backup, eng::SystemClock().Now());
        std::string renameError;
        if (!eng::RenameFile(backup, aside, &renameError))
        {
            return Fail(why, backup + " is not a file and cannot be moved aside: " + renameError);
        }
        if (note != nullptr)
        {
            *note += (note->empty() ? "" : "; ") + backup + " was not a file; kept aside as " + aside;
        }
    }
    return true;
}

// PlayerSave.1 becomes PlayerSave.2 and the save becomes PlayerSave.1, by renames only. False
// with `why` when the save could not be kept (it is then still in place); `dropped` says when
// PlayerSave.1 could not move on, so that the save took its place and the older backup is gone.
bool KeepBackups(const std::string& path, std::string* why, std::string* dropped, std::string* note)
{
    if (!eng::FileExists(path))
    {
        return true;
    }
    if (!ClearStrayBackups(path, why, note))
    {
        return false;
    }
    const std::string newest = SaveBackupPath(path, 1);
    if (eng::PathTaken(newest) && !eng::RenameFile(newest, SaveBackupPath(path, 2), dropped))
    {
        // The previous save matters more than the one before it: it goes on to PlayerSave.1.
    }
    return eng::RenameFile(path, newest, why);
}
} // namespace

std::string SaveBackupPath(const std::string& path, int generation)
{
    return path + "." + std::to_string(generation);
}

std::string DamagedAsidePath(const std::string& path, const eng::DateTime& now)
{
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(), now.Day(), now.Hour(),
                  now.Minute(), now.Second());
    const std::string base = path + ".damaged-" + stamp;
    std::string aside = base;
    for (int n = 2; eng::PathTaken(aside); ++n)
    {
        aside = base + "-" + std::to_string(n);
    }
    return aside;
}

bool ReplaceSaveKeepingBackups(const std::string& path, const std::string& text, std::string* error,
                               std::string* backupError, std::string* asideNote)
{
    const std::string fresh = path + ".tmp";
    std::string why;
    if (!eng::WriteSyncedFile(fresh, text, &why))
    {
        return Fail(error, why);
    }
    // Never over the previous save unless it is kept: a failure here leaves it where it was.
    std::string dropped;
    if (!KeepBackups(path, &why, &dropped, asideNote))
    {
        eng::RemoveFile(fresh);
        return Fail(error, "the previous save cannot be kept as a backup: " + why);
    }
    if (!eng::ReplaceFile(fresh, path, &why))
    {
        eng::RemoveFile(fresh);
        return Fail(error, why);
    }
    if (backupError != nullptr)
    {
        *backupError = std::move(dropped);
    }
    return true;
}

std::optional<PlayerSaveData> CheckedRecord(const std::string& text, const SaveLimits& limits, std::string* error)
{
    auto record = ParsePlayerSaveData(text, error);
    if (!record || !CheckPlayerSaveData(*record, limits, error))
    {
        return std::nullopt;
    }
    return record;
}

TransferResult ExportSave(const std::string& dataDir, const SaveLimits& limits, const std::string& file,
                          std::string* from, std::string* error)
{
    const std::string path = dataDir + Const::PLAYER_SAVE_PATH;
    std::string reasons;
    for (const std::string& candidate : {path, SaveBackupPath(path, 1), SaveBackupPath(path, 2)})
    {
        if (!eng::PathTaken(candidate))
        {
            continue;
        }
        std::string why;
        auto text = eng::ReadFile(candidate, eng::MAX_DATA_FILE_BYTES, &why);
        if (text && CheckedRecord(*text, limits, &why))
        {
            if (!eng::AtomicWriteFile(file, *text, &why))
            {
                return Fail(TransferResult::NotWritten, error, why);
            }
            if (from != nullptr)
            {
                *from = candidate;
            }
            return TransferResult::Done;
        }
        reasons += (reasons.empty() ? "" : "; ") + candidate + ": " + why;
    }
    return Fail(TransferResult::NoSave, error,
                reasons.empty() ? "no save in " + dataDir : "no sound save in " + dataDir + " (" + reasons + ")");
}

TransferResult ImportSave(const std::string& dataDir, const SaveLimits& limits, const std::string& file,
                          std::string* error, std::string* backupError)
{
    auto text = ReadImport(file, limits, error);
    if (!text)
    {
        return TransferResult::BadInput;
    }
    return InstallImport(dataDir, *text, error, backupError);
}

std::optional<std::string> ReadImport(const std::string& file, const SaveLimits& limits, std::string* error)
{
    std::string why;
    auto text = eng::ReadFile(file, eng::MAX_DATA_FILE_BYTES, &why);
    if (!text)
    {
        Fail(error, why);
        return std::nullopt;
    }
    if (!CheckedRecord(*text, limits, &why))
    {
        Fail(error, file + " is not a sound save: " + why);
        return std::nullopt;
    }
    return text;
}

TransferResult InstallImport(const std::string& dataDir, const std::string& text, std::string* error,
                             std::string* backupError)
{
    std::string why;
    if (!eng::EnsureDirectory(dataDir, &why) ||
        !ReplaceSaveKeepingBackups(dataDir + Const::PLAYER_SAVE_PATH, text, &why, backupError))
    {
        return Fail(TransferResult::NotWritten, error, why);
    }
    return TransferResult::Done;
}

} // namespace game
