#include "platform/Storage.h"

#include "platform/Json.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace eng
{

namespace
{
std::string Errno(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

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
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty())
        {
            continue;
        }
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
        {
            if (error != nullptr)
            {
                *error = Errno("cannot create folder", partial);
            }
            return false;
        }
    }
    struct stat st{};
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

std::optional<std::string> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad())
    {
        return std::nullopt;
    }
    return ss.str();
}

bool FileExists(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool RenameFile(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

bool AtomicWriteFile(const std::string& path, const std::string& bytes, std::string* error)
{
    auto fail = [&](const std::string& message, const std::string& tmp) {
        if (error != nullptr)
        {
            *error = message;
        }
        if (!tmp.empty())
        {
            ::unlink(tmp.c_str());
        }
        return false;
    };

    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        return fail(Errno("cannot create", tmp), {});
    }
    std::size_t written = 0;
    while (written < bytes.size())
    {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            std::string message = Errno("cannot write", tmp);
            ::close(fd);
            return fail(message, tmp);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0)
    {
        std::string message = Errno("cannot flush", tmp);
        ::close(fd);
        return fail(message, tmp);
    }
    if (::close(fd) != 0)
    {
        return fail(Errno("cannot close", tmp), tmp);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0)
    {
        return fail(Errno("cannot replace", path), tmp);
    }
    // The rename is only durable once the folder's entry is on disk too.
    int dirFd = ::open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0)
    {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

PreferenceStore::PreferenceStore(std::string filePath) : path(std::move(filePath))
{
    if (this->path.empty())
    {
        return;
    }
    auto text = ReadFile(this->path);
    if (!text)
    {
        return;
    }
    Json j = Json::parse(*text, nullptr, false);
    if (!j.is_object())
    {
        std::fprintf(stderr, "preferences %s are damaged; starting with none\n", this->path.c_str());
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
    {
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

bool PreferenceStore::HasKey(const std::string& key) const { return values.count(key) != 0; }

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

void PreferenceStore::SetInt(const std::string& key, int value) { values[key] = value; }
void PreferenceStore::SetFloat(const std::string& key, float value) { values[key] = value; }
void PreferenceStore::SetString(const std::string& key, const std::string& value) { values[key] = value; }
void PreferenceStore::DeleteKey(const std::string& key) { values.erase(key); }
void PreferenceStore::DeleteAll() { values.clear(); }

bool PreferenceStore::Save(std::string* error) const
{
    if (path.empty())
    {
        return true;
    }
    Json j = Json::object();
    for (const auto& entry : values)
    {
        // A lambda capturing a structured binding is beyond clang 14 (Emscripten 3.1.6).
        const std::string& key = entry.first;
        std::visit([&](const auto& v) { j[key] = v; }, entry.second);
    }
    return AtomicWriteFile(path, j.dump(2) + "\n", error);
}

} // namespace eng
