/*
 * Keeps files and preferences on disk so that an interrupted save leaves the old contents or the
 * new ones. Opening, reading, writing, syncing, renaming and unlinking go through one replaceable
 * table of calls, while folder creation and stat checks go straight to the system. A save writes a
 * temporary file, syncs it, renames it over the target and then syncs the folder, in that order.
 * The preference store loads once when constructed, works in memory and reaches the disk again
 * only through its save.
 */
#include "platform/Storage.h"

#include "platform/Json.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng
{

namespace
{
// Reads errno, so call it right after the failing call, before a close or unlink can overwrite the
// value.
std::string Errno(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

// "a/b" gives "a", "/x" gives "/", and a bare "x" gives ".", so the result can always be opened as
// a folder.
std::string ParentOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
    {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}
} // namespace

// Relative values are ignored, as if unset. When neither variable is usable the result is empty,
// which EnsureDirectory reports as an error.
std::string DefaultDataDirectory()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/')
    {
        return std::string(xdg) + "/rangemerge";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
    {
        return std::string(home) + "/.local/share/rangemerge";
    }
    return {};
}

bool EnsureDirectory(const std::string& path, std::string* error)
{
    if (path.empty())
    {
        if (error != nullptr)
        {
            *error = "no data directory";
        }
        return false;
    }
    std::string partial;
    std::size_t pos = 0;
    while (pos != std::string::npos)
    {
        // Searching from pos + 1 steps over a leading slash: "/a/b" creates "/a", then "/a/b" once
        // the search returns npos and substr takes the whole path.
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty())
        {
            continue;
        }
        // An existing entry is accepted here whatever its type; the stat after the loop checks
        // that the full path is a folder. New folders are open to their owner only.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
        {
            if (error != nullptr)
            {
                *error = Errno("cannot create folder", partial);
            }
            return false;
        }
    }
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    {
        if (error != nullptr)
        {
            *error = "not a folder: " + path;
        }
        return false;
    }
    return true;
}

namespace
{
// Built on first use, so it is ready even for a caller running during static initialization.
FileSystemCalls& Calls()
{
    static FileSystemCalls calls = RealFileSystemCalls();
    return calls;
}

// Returns false so that a failing bool function can report and return in one statement.
bool SetError(std::string* error, const std::string& message)
{
    if (error != nullptr)
    {
        *error = message;
    }
    return false;
}
} // namespace

FileSystemCalls RealFileSystemCalls()
{
    FileSystemCalls calls{};
    calls.open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); };
    calls.read = [](int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); };
    calls.write = [](int fd, const void* bytes, std::size_t size) { return ::write(fd, bytes, size); };
    calls.fsync = [](int fd) { return ::fsync(fd); };
    calls.close = [](int fd) { return ::close(fd); };
    calls.rename = [](const char* from, const char* to) { return ::rename(from, to); };
    calls.unlink = [](const char* path) { return ::unlink(path); };
    return calls;
}

// Hands back the table it replaces, so that a caller can restore it afterwards.
FileSystemCalls SetFileSystemCalls(const FileSystemCalls& calls)
{
    FileSystemCalls previous = Calls();
    Calls() = calls;
    return previous;
}

std::optional<std::string> ReadFile(const std::string& path)
{
    // The largest size_t stands for no limit.
    return ReadFile(path, static_cast<std::size_t>(-1), nullptr);
}

std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes, std::string* error)
{
    const FileSystemCalls& sys = Calls();
    // Non-blocking, so that a FIFO put where a file should be cannot hang the game.
    int fd = sys.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0)
    {
        SetError(error, Errno("cannot open", path));
        return std::nullopt;
    }
    // Stays empty until end of file is reached, so an error midway never returns partial text. All
    // branches below meet at the single close.
    std::optional<std::string> bytes;
    struct stat st
    {
    };
    // Checks the open descriptor, not the path, so the file tested is the one read. This is the
    // real fstat, so a replacement `open` must return a real descriptor.
    if (::fstat(fd, &st) != 0)
    {
        SetError(error, Errno("cannot read", path));
    }
    else if (!S_ISREG(st.st_mode))
    {
        SetError(error, "not a regular file: " + path);
    }
    else if (static_cast<unsigned long long>(st.st_size) > maxBytes)
    {
        SetError(error, "larger than " + std::to_string(maxBytes) + " bytes: " + path);
    }
    else
    {
        std::string text;
        char buffer[65536];
        for (;;)
        {
            ssize_t n = sys.read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
            {
                continue;
            }
            if (n < 0)
            {
                SetError(error, Errno("cannot read", path));
                break;
            }
            if (n == 0)
            {
                bytes = std::move(text);
                break;
            }
            // `text` never exceeds maxBytes, so the subtraction cannot wrap, while adding could
            // overflow with no limit set. With a limit of 10 and 8 bytes held, a read of 3 is
            // refused.
            if (static_cast<std::size_t>(n) > maxBytes - text.size())
            {
                SetError(error, "larger than " + std::to_string(maxBytes) + " bytes: " + path); // it grew
                break;
            }
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }
    sys.close(fd);
    return bytes;
}

bool FileExists(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// lstat does not follow links, so a dangling link or a folder also counts as taken, unlike in
// FileExists.
bool PathTaken(const std::string& path)
{
    struct stat st
    {
    };
    return ::lstat(path.c_str(), &st) == 0;
}

bool RemoveFile(const std::string& path)
{
    return Calls().unlink(path.c_str()) == 0;
}

bool RenameFile(const std::string& from, const std::string& to, std::string* error)
{
    if (Calls().rename(from.c_str(), to.c_str()) != 0)
    {
        return SetError(error, Errno("cannot rename " + from + " to", to));
    }
    return true;
}

bool WriteSyncedFile(const std::string& path, const std::string& bytes, std::string* error)
{
    const FileSystemCalls& sys = Calls();
    // Takes a finished message because the unlink may change errno. It is used only once the file
    // has been opened.
    auto fail = [&](const std::string& message)
    {
        sys.unlink(path.c_str());
        return SetError(error, message);
    };
    int fd = sys.open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        return SetError(error, Errno("cannot create", path));
    }
    std::size_t written = 0;
    while (written < bytes.size())
    {
        ssize_t n = sys.write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        // Zero counts as a failure too; otherwise the loop could spin without progress.
        if (n <= 0)
        {
            std::string message = n < 0 ? Errno("cannot write", path) : "cannot write " + path + ": nothing written";
            sys.close(fd);
            return fail(message);
        }
        written += static_cast<std::size_t>(n); // a short write goes on from where it stopped
    }
    // The data must be on disk before ReplaceFile renames the file, or a crash could leave the
    // final name on incomplete contents.
    if (sys.fsync(fd) != 0)
    {
        std::string message = Errno("cannot flush", path);
        sys.close(fd);
        return fail(message);
    }
    if (sys.close(fd) != 0)
    {
        return fail(Errno("cannot close", path));
    }
    return true;
}

bool ReplaceFile(const std::string& from, const std::string& to, std::string* error)
{
    const FileSystemCalls& sys = Calls();
    if (sys.rename(from.c_str(), to.c_str()) != 0)
    {
        return SetError(error, Errno("cannot replace", to));
    }
    // The rename is only durable once the folder's entry is on disk too.
    int dirFd = sys.open(ParentOf(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dirFd >= 0)
    {
        // Best effort: the rename has already taken effect, so a failed folder sync does not turn
        // the result into an error.
        sys.fsync(dirFd);
        sys.close(dirFd);
    }
    return true;
}

bool AtomicWriteFile(const std::string& path, const std::string& bytes, std::string* error)
{
    // Sits beside the target because rename cannot cross file systems. A leftover from an
    // interrupted save is truncated by the next one.
    const std::string tmp = path + ".tmp";
    if (!WriteSyncedFile(tmp, bytes, error))
    {
        return false;
    }
    if (!ReplaceFile(tmp, path, error))
    {
        Calls().unlink(tmp.c_str());
        return false;
    }
    return true;
}

// An empty path makes a store that lives in memory only. A file that cannot be read leaves the
// store empty without a message, as on a first run.
PreferenceStore::PreferenceStore(std::string filePath) : path(std::move(filePath))
{
    if (this->path.empty())
    {
        return;
    }
    auto text = ReadFile(this->path, MAX_DATA_FILE_BYTES, nullptr);
    if (!text)
    {
        return;
    }
    auto parsed = ParseJson(*text);
    if (!parsed || !parsed->is_object())
    {
        std::fprintf(stderr, "preferences %s are damaged; starting with none\n", this->path.c_str());
        return;
    }
    const Json& j = *parsed;
    for (auto it = j.begin(); it != j.end(); ++it)
    {
        // Integers are tested first because is_number also accepts them: 3 loads as an int, 3.5 as
        // a float. Values of other types are skipped, so the next Save drops them.
        if (it->is_number_integer())
        {
            values[it.key()] = it->get<int>();
        }
        else if (it->is_number())
        {
            values[it.key()] = it->get<float>();
        }
        else if (it->is_string())
        {
            values[it.key()] = it->get<std::string>();
        }
    }
}

bool PreferenceStore::HasKey(const std::string& key) const
{
    return values.count(key) != 0;
}

// The getters do not convert: a key stored as a float yields the fallback here, just as a missing
// key does.
int PreferenceStore::GetInt(const std::string& key, int fallback) const
{
    auto it = values.find(key);
    return it != values.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : fallback;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const
{
    auto it = values.find(key);
    return it != values.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second) : fallback;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const
{
    auto it = values.find(key);
    return it != values.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second)
                                                                                 : fallback;
}

// Setting a key replaces its old value and its type. The change stays in memory until Save.
void PreferenceStore::SetInt(const std::string& key, int value)
{
    values[key] = value;
}
void PreferenceStore::SetFloat(const std::string& key, float value)
{
    values[key] = value;
}
void PreferenceStore::SetString(const std::string& key, const std::string& value)
{
    values[key] = value;
}
void PreferenceStore::DeleteKey(const std::string& key)
{
    values.erase(key);
}
void PreferenceStore::DeleteAll()
{
    values.clear();
}

bool PreferenceStore::Save(std::string* error) const
{
    // A memory-only store has nothing to write, which counts as success.
    if (path.empty())
    {
        return true;
    }
    Json j = Json::object();
    for (const auto& entry : values)
    {
        // A lambda capturing a structured binding is beyond clang 14 (Emscripten 3.1.6).
        const std::string& key = entry.first;
        // Visiting writes each value with its own type, which the constructor uses to pick the
        // type again on loading.
        std::visit([&](const auto& v) { j[key] = v; }, entry.second);
    }
    return AtomicWriteFile(path, j.dump(2) + "\n", error);
}

} // namespace eng
