#pragma once
// Files of the per-user data directory: whole-file reads, atomic whole-file replacement, and a
// small key-value preference store.

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace eng
{

// $XDG_DATA_HOME/rangemerge when that variable holds an absolute path, else
// $HOME/.local/share/rangemerge. Empty when neither is usable.
std::string DefaultDataDirectory();
// Creates the folder and its parents; false (with `error` set) when it cannot.
bool EnsureDirectory(const std::string& path, std::string* error = nullptr);

std::optional<std::string> ReadFile(const std::string& path);
bool FileExists(const std::string& path);
bool RemoveFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);

// Replaces `path` with `bytes` so that a reader sees either the old file or the new one, whole:
// temporary file, flush, fsync, rename over the target, fsync of the folder. On failure the old
// file is untouched, the temporary file is removed and `error` says why.
bool AtomicWriteFile(const std::string& path, const std::string& bytes, std::string* error = nullptr);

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
