#pragma once
// The save file and its two backups on disk, apart from a running game: replacing the save so
// that the previous one is kept, and moving a save in and out of the data folder (the command
// line's --export-save and --import-save).

#include "core/PlayerSaveData.h"
#include "platform/LocalClock.h"

#include <optional>
#include <string>

namespace game
{

// `path`.1 and `path`.2: the two previous saves, newest first.
std::string SaveBackupPath(const std::string& path, int generation);

// A free name beside `path` for something that must not be read or written as a save again:
// `path`.damaged-<YYYYMMDD-HHMMSS of `now`>, with -2, -3... when that is taken.
std::string DamagedAsidePath(const std::string& path, const eng::DateTime& now);

// Puts `text` in place of the save at `path`. The new file is whole and synced at `path`.tmp
// before any older one moves; then `path`.1 becomes `path`.2, the save becomes `path`.1 and the
// new file takes its place, so at every moment the newest save is the file or its newest backup.
// The previous save is never replaced unless it was kept as `path`.1. False with `error` when the
// new file is not in place (the previous save is then the file or `path`.1). True with
// `backupError` set when it is, but the older backup could not move on to `path`.2 and is gone.
// Anything but a file at `path`.1 or `path`.2 (a folder, a FIFO, a dangling link) would stop the
// backups from moving: it is moved aside first (see DamagedAsidePath), and `asideNote`, when
// given, says what was moved where.
bool ReplaceSaveKeepingBackups(const std::string& path, const std::string& text, std::string* error,
                               std::string* backupError, std::string* asideNote = nullptr);

// The record in `text`, read and checked as the start reads a save; none with `error` naming why.
std::optional<PlayerSaveData> CheckedRecord(const std::string& text, const SaveLimits& limits, std::string* error);

enum class TransferResult
{
    Done,
    NoSave,     // export: the data folder holds no sound save
    BadInput,   // import: the file is not readable, or not a sound save
    NotWritten, // the file or the save could not be written
};

// Copies the save the next start would load (the save, else its newest sound backup) of the data
// folder to `file`, written whole. `from` names the file copied; otherwise `error` says why.
TransferResult ExportSave(const std::string& dataDir, const SaveLimits& limits, const std::string& file,
                          std::string* from, std::string* error);

// Makes the record in `file` the data folder's save: ReadImport, then InstallImport.
TransferResult ImportSave(const std::string& dataDir, const SaveLimits& limits, const std::string& file,
                          std::string* error, std::string* backupError);

// The text of `file`, read and checked in full as the start checks a save; none with `error`
// naming why (nothing is changed either way).
std::optional<std::string> ReadImport(const std::string& file, const SaveLimits& limits, std::string* error);

// Puts `text` (checked by ReadImport) in place as the data folder's save; the save it replaces
// becomes PlayerSave.1 (its older backup PlayerSave.2). Otherwise `error` says why, and the data
// folder is as it was (or, where the last step failed, its previous save is PlayerSave.1, which
// the start loads).
TransferResult InstallImport(const std::string& dataDir, const std::string& text, std::string* error,
                             std::string* backupError);

} // namespace game
