// Every file-system call a save makes, failed one at a time with each way a disk fails: the save
// that the next start loads is always the previous one (or the new one, when the run was told it
// was written), and neither backup is lost to a failed save.

#include "core/SaveFixture.h"
#include "economy/Player.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

enum class FaultKind
{
    DiskFull,      // the call fails with ENOSPC
    IoError,       // the call fails with EIO
    AccessDenied,  // the call fails with EACCES
    ShortWrite,    // the write puts down half of what it was given; the rest goes on normally
    ShortThenFull, // the write puts down half, and the disk is full for every write after
    ReadOnly,      // from this call on, the folder is read-only: every change fails with EROFS
};

const char* Name(FaultKind kind)
{
    switch (kind)
    {
    case FaultKind::DiskFull:
        return "ENOSPC";
    case FaultKind::IoError:
        return "EIO";
    case FaultKind::AccessDenied:
        return "EACCES";
    case FaultKind::ShortWrite:
        return "short write";
    case FaultKind::ShortThenFull:
        return "short write, then full";
    case FaultKind::ReadOnly:
        return "read-only folder";
    }
    return "?";
}

// The seam's state: the calls seen so far, and the one (counted from zero) that is to fail.
struct Injector
{
    std::vector<std::string> calls;
    int failAt = -1;
    FaultKind kind = FaultKind::DiskFull;
    bool diskFull = false;
    int injected = 0;
};
Injector injector;

// Counts the call; true when this one is to fail (errno is set for it).
bool Faulted(const char* what, bool changesTheDisk)
{
    const int index = static_cast<int>(injector.calls.size());
    injector.calls.push_back(what);
    if (injector.failAt < 0 || index < injector.failAt)
    {
        return false;
    }
    switch (injector.kind)
    {
    case FaultKind::DiskFull:
        errno = ENOSPC;
        break;
    case FaultKind::IoError:
        errno = EIO;
        break;
    case FaultKind::AccessDenied:
        errno = EACCES;
        break;
    case FaultKind::ReadOnly:
        if (!changesTheDisk)
        {
            return false;
        }
        errno = EROFS;
        ++injector.injected;
        return true;
    case FaultKind::ShortWrite:
    case FaultKind::ShortThenFull:
        return false; // handled by the write itself
    }
    if (index != injector.failAt)
    {
        return false;
    }
    ++injector.injected;
    return true;
}

bool Writes(int flags)
{
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
}

eng::FileSystemCalls InjectingCalls()
{
    eng::FileSystemCalls c = eng::RealFileSystemCalls();
    c.open = [](const char* path, int flags, mode_t mode)
    { return Faulted("open", Writes(flags)) ? -1 : ::open(path, flags, mode); };
    c.read = [](int fd, void* buffer, std::size_t size) -> ssize_t
    { return Faulted("read", false) ? -1 : ::read(fd, buffer, size); };
    c.write = [](int fd, const void* bytes, std::size_t size) -> ssize_t
    {
        const int index = static_cast<int>(injector.calls.size());
        if (Faulted("write", true))
        {
            return -1;
        }
        const bool shortKind = injector.kind == FaultKind::ShortWrite || injector.kind == FaultKind::ShortThenFull;
        if (shortKind && injector.diskFull)
        {
            errno = ENOSPC;
            return -1;
        }
        if (shortKind && index == injector.failAt && size > 1)
        {
            ++injector.injected;
            injector.diskFull = injector.kind == FaultKind::ShortThenFull;
            return ::write(fd, bytes, size / 2);
        }
        return ::write(fd, bytes, size);
    };
    c.fsync = [](int fd) { return Faulted("fsync", true) ? -1 : ::fsync(fd); };
    // A failing close still releases the descriptor, as the system's does.
    c.close = [](int fd)
    {
        const bool fail = Faulted("close", true);
        const int result = ::close(fd);
        return fail ? (errno = EIO, -1) : result;
    };
    c.rename = [](const char* from, const char* to) { return Faulted("rename", true) ? -1 : ::rename(from, to); };
    c.unlink = [](const char* path) { return Faulted("unlink", true) ? -1 : ::unlink(path); };
    return c;
}

class SaveFaultTest : public testsupport::SaveFixture
{
protected:
    static game::PlayerSaveData Record(float gold)
    {
        game::PlayerSaveData d;
        d.playerCurrency = gold;
        d.playerCurrentStats = {3, 60};
        d.newSoldierIndex = 2;
        d.soldierTileIndexList = {0, 3};
        d.soldierLevelList = {2, 1};
        d.soldierPurchaseCountList = std::vector<int>(30, 0);
        d.tutorialData.isTutorialOn = false;
        d.lastActiveTime = "03/13/2026 20:00:00";
        return d;
    }

    // The save, its two backups, and nothing else.
    void Lay()
    {
        std::error_code ignored;
        std::filesystem::remove(SavePath() + ".tmp", ignored);
        ASSERT_TRUE(eng::AtomicWriteFile(SavePath(), game::SerializePlayerSaveData(Record(3000.0f))));
        ASSERT_TRUE(eng::AtomicWriteFile(SavePath() + ".1", game::SerializePlayerSaveData(Record(2000.0f))));
        ASSERT_TRUE(eng::AtomicWriteFile(SavePath() + ".2", game::SerializePlayerSaveData(Record(1000.0f))));
    }

    // Starts over the laid files, earns gold and saves under the injector.
    game::DataManager::SaveResult SaveUnder(int failAt, FaultKind kind)
    {
        Lay();
        Restart(true);
        EXPECT_EQ(Data().currentSaveData, Record(3000.0f));
        game::Player::Get().playerCurrency = 4000.0f;
        injector = Injector{};
        injector.failAt = failAt;
        injector.kind = kind;
        const eng::FileSystemCalls real = eng::SetFileSystemCalls(InjectingCalls());
        Data().SavePlayerData();
        eng::SetFileSystemCalls(real);
        return Data().lastSaveResult;
    }

    std::optional<game::PlayerSaveData> ReadBack(const std::string& path)
    {
        auto text = eng::ReadFile(path);
        return text ? game::ParsePlayerSaveData(*text, nullptr) : std::nullopt;
    }
};

TEST_F(SaveFaultTest, EveryCallOfTheSaveFailingInEveryWayLeavesTheLastGoodSaveLoadable)
{
    // The calls a sound save makes, each of which is then failed in turn.
    ASSERT_EQ(SaveUnder(-1, FaultKind::DiskFull), game::DataManager::SaveResult::Written);
    const std::vector<std::string> steps = injector.calls;
    ASSERT_GE(steps.size(), 6u) << "the save should write, sync, rotate and rename";

    const FaultKind kinds[] = {FaultKind::DiskFull,   FaultKind::IoError,       FaultKind::AccessDenied,
                               FaultKind::ShortWrite, FaultKind::ShortThenFull, FaultKind::ReadOnly};
    int injected = 0;
    for (FaultKind kind : kinds)
    {
        for (int step = 0; step < static_cast<int>(steps.size()); ++step)
        {
            const std::string where = std::string(Name(kind)) + " at call " + std::to_string(step) + " (" +
                                      steps[static_cast<std::size_t>(step)] + ")";
            const auto result = SaveUnder(step, kind);
            const bool written = result == game::DataManager::SaveResult::Written;
            injected += injector.injected;
            EXPECT_EQ(written, Data().saveError.empty()) << where << ": " << Data().saveError;
            if (kind == FaultKind::ShortWrite && steps[static_cast<std::size_t>(step)] == "write")
            {
                EXPECT_TRUE(written) << where << ": a short write goes on";
            }
            // A run told that its save was written has it; any other run keeps the previous save.
            Restart(true);
            ASSERT_TRUE(Data().currentSaveData) << where;
            EXPECT_EQ(Data().currentSaveData->playerCurrency, written ? 4000.0f : 3000.0f) << where;
            if (!written)
            {
                EXPECT_EQ(*Data().currentSaveData, Record(3000.0f)) << where;
            }
            // Nothing is lost: the previous save stays (as the save or its newest backup), and so
            // does the one before it unless the new save took its generation.
            std::vector<float> kept;
            for (const std::string& file : {SavePath(), SavePath() + ".1", SavePath() + ".2"})
            {
                if (auto record = ReadBack(file))
                {
                    kept.push_back(record->playerCurrency);
                }
            }
            auto holds = [&](float gold) { return std::find(kept.begin(), kept.end(), gold) != kept.end(); };
            EXPECT_TRUE(holds(3000.0f)) << where << ": the previous save is gone";
            EXPECT_TRUE(written || holds(2000.0f)) << where << ": a failed save lost a backup";
        }
    }
    EXPECT_GT(injected, static_cast<int>(steps.size()) * 4) << "faults were not injected";
    std::printf("[ faults   ] %d faults injected over %zu calls of the save\n", injected, steps.size());
}

} // namespace
