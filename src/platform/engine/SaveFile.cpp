#include "platform/engine/SaveFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/engine/Log.h"

namespace dp {

namespace {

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

std::optional<std::string> ReadFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes;
    if (info.st_size > 0) bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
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

} // namespace dp
