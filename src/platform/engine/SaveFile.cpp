#include "platform/engine/SaveFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/engine/DeviceClock.h"
#include "platform/engine/Log.h"

namespace dp {

namespace {

FileFault& Fault() {
    static FileFault fault;
    return fault;
}

// The errno a test stands in for this step, or 0.
int FaultAt(FileStep step, const std::string& path) {
    return Fault() ? Fault()(step, path) : 0;
}

std::string Failure(const std::string& what, const std::string& path, int error) {
    return "cannot " + what + " " + path + ": " + std::strerror(error);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool SyncFd(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// Makes the rename itself survive a power cut. The new bytes are already in place when this runs,
// so a failure is only worth a warning.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        Log::Warning(Failure("open folder", folder, errno));
        return;
    }
    // Some file systems cannot sync a directory at all; there is nothing more to do there.
    if (!SyncFd(fd) && errno != EINVAL && errno != ENOTSUP)
        Log::Warning(Failure("sync folder", folder, errno));
    ::close(fd);
}

} // namespace

std::string WriteFileAtomic(const std::string& path, const std::string& bytes) {
    if (path.empty()) return "cannot write a file with an empty path";

    // O_EXCL with a per-process name: two writers never share a temp file, and a stale one
    // left by a crash is stepped over rather than reused.
    static unsigned counter = 0;
    std::string temp;
    int fd = -1;
    int openError = 0;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        if (const int fault = FaultAt(FileStep::CreateTemp, temp)) {
            openError = fault;
            break;
        }
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        openError = errno;
        if (fd < 0 && openError != EEXIST) break;
    }
    if (fd < 0) return Failure("create a temporary file for", path, openError);

    // errno is taken right at each failing call; the cleanup below would overwrite it.
    const char* step = nullptr;
    int error = 0;
    if (!WriteAll(fd, bytes.data(), bytes.size())) {
        step = "write";
        error = errno;
    } else if (!SyncFd(fd)) {
        step = "flush to disk";
        error = errno;
    }
    // A failed close can be a deferred write error (NFS, quotas), so it counts too.
    if (::close(fd) != 0 && !step) {
        step = "write";
        error = errno;
    }
    if (!step && ::rename(temp.c_str(), path.c_str()) != 0) {
        step = "replace";
        error = errno;
    }
    if (step) {
        ::unlink(temp.c_str());
        return Failure(step, path, error);
    }

    SyncFolder(FolderOf(path));
    return "";
}

namespace {

FileRead Unreadable(const std::string& path, int error) {
    return {FileRead::Status::Unreadable, "", Failure("read", path, error)};
}

// Reads to the end, one byte past `maxBytes` at most: a file can grow after fstat, and some report no size.
FileRead ReadOpenFile(int fd, const std::string& path, size_t maxBytes) {
    FileRead out{FileRead::Status::Read, "", ""};
    char buffer[64 * 1024];
    for (;;) {
        if (const int fault = FaultAt(FileStep::Read, path)) return Unreadable(path, fault);
        const size_t room = maxBytes - out.bytes.size() + 1;
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, room));
        if (n == 0) return out;
        if (n < 0) {
            if (errno == EINTR) continue;
            return Unreadable(path, errno);
        }
        out.bytes.append(buffer, static_cast<size_t>(n));
        if (out.bytes.size() > maxBytes)
            return {FileRead::Status::TooLarge, "",
                    path + " is larger than " + std::to_string(maxBytes) + " bytes"};
    }
}

} // namespace

FileRead ReadFileUpTo(const std::string& path, size_t maxBytes) {
    int fd = -1;
    if (const int fault = FaultAt(FileStep::OpenToRead, path))
        errno = fault;
    else
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return {FileRead::Status::Missing, "", path + " does not exist"};
        return Unreadable(path, errno);
    }
    struct stat info {};
    FileRead out;
    if (::fstat(fd, &info) != 0)
        out = Unreadable(path, errno);
    else if (S_ISDIR(info.st_mode))
        out = Unreadable(path, EISDIR);
    else if (info.st_size > 0 && static_cast<uint64_t>(info.st_size) > maxBytes)
        out = {FileRead::Status::TooLarge, "",
               path + " is larger than " + std::to_string(maxBytes) + " bytes"};
    else
        out = ReadOpenFile(fd, path, maxBytes);
    ::close(fd);
    return out;
}

std::optional<std::string> ReadFile(const std::string& path) {
    FileRead read = ReadFileUpTo(path, SIZE_MAX - 1);
    if (read.status != FileRead::Status::Read) return std::nullopt;
    return std::move(read.bytes);
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (name.empty()) return folder;
    const bool folderEnds = folder.back() == '/';
    const bool nameStarts = name.front() == '/';
    if (folderEnds && nameStarts) return folder + name.substr(1);
    if (folderEnds || nameStarts) return folder + name;
    return folder + "/" + name;
}

std::string SetAside(const std::string& path, std::string& error) {
    const DeviceClock::DateTime t = DeviceClock::Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    const std::string base = path + ".corrupt-" + stamp;
    for (int n = 1; n <= 1000; ++n) {
        const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
        struct stat info {};
        if (::lstat(aside.c_str(), &info) == 0) continue;
        const int fault = FaultAt(FileStep::MoveAside, path);
        if (!fault && ::rename(path.c_str(), aside.c_str()) == 0) return aside;
        error = Failure("move", path + " to " + aside, fault ? fault : errno);
        return "";
    }
    error = "cannot move " + path + " aside: every name for it is taken";
    return "";
}

int RemoveStaleTempFiles(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const std::string prefix = target.filename().string() + ".tmp";
    std::error_code ec;
    int removed = 0;
    for (const auto& entry :
         fs::directory_iterator(target.parent_path().empty() ? "." : target.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        // "<pid>-<n>": a process that still runs may be in the middle of its save.
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid > 0 && (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM))
            continue;
        if (fs::remove(entry.path(), ec)) ++removed;
    }
    return removed;
}

void SetFileFaultForTests(FileFault fault) {
    Fault() = std::move(fault);
}

} // namespace dp
