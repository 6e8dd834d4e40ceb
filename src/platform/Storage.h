#pragma once
// Files of the per-user data directory: whole-file reads, atomic whole-file replacement, and a
// small key-value preference store.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <variant>

namespace eng
{

// $XDG_DATA_HOME/rangemerge when that variable holds an absolute path, else
// $HOME/.local/share/rangemerge. Empty when neither is usable.
std::string DefaultDataDirectory();
// Creates the folder and its parents; false (with `error` set) when it cannot.
bool EnsureDirectory(const std::string& path, std::string* error = nullptr);

// The largest save or designer table the game reads (a text file of the game is a few kB).
constexpr std::size_t MAX_DATA_FILE_BYTES = std::size_t{16} << 20;

// The whole file. Only a regular file (or a link to one) is read: a FIFO, a device or a folder is
// refused without blocking, and so is a file larger than `maxBytes`; `error` says why.
std::optional<std::string> ReadFile(const std::string& path);
std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes, std::string* error);
// True for a regular file or a link to one.
bool FileExists(const std::string& path);
// True when anything at all stands at `path`: a file, a folder, a FIFO, a dangling link.
bool PathTaken(const std::string& path);
bool RemoveFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to, std::string* error = nullptr);

// Writes `bytes` to a new `path` (replacing what is there), flushed and synced to the disk before
// it returns; on failure the partial file is removed and `error` says why.
bool WriteSyncedFile(const std::string& path, const std::string& bytes, std::string* error = nullptr);
// Renames `from` over `to` and syncs the folder, so the rename survives a power cut.
bool ReplaceFile(const std::string& from, const std::string& to, std::string* error = nullptr);
// Replaces `path` with `bytes` so that a reader sees either the old file or the new one, whole:
// WriteSyncedFile to `path`.tmp, then ReplaceFile. On failure the old file is untouched, the
// temporary file is removed and `error` says why.
bool AtomicWriteFile(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// The system calls of the functions above, in one place so that a test can make any step fail
// (a full disk, an I/O error, a short write, a refused rename). The real calls by default.
struct FileSystemCalls
{
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*read)(int fd, void* buffer, std::size_t size);
    ssize_t (*write)(int fd, const void* bytes, std::size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
};
FileSystemCalls RealFileSystemCalls();
// Installs `calls` for the whole process and returns the ones they replace.
FileSystemCalls SetFileSystemCalls(const FileSystemCalls& calls);

// Preferences kept as one JSON file, written atomically on Save().
class PreferenceStore
{
public:
    explicit PreferenceStore(std::string path = {});
    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    bool Save(std::string* error = nullptr) const;

private:
    using Value = std::variant<int, float, std::string>;
    std::string path;
    std::map<std::string, Value> values;
};

} // namespace eng
