// Preloaded into the game by the kill tests (LD_PRELOAD): counts the calls that change files in one folder
// (writes, truncations, renames, removals) and kills the process with SIGKILL just before the one numbered
// DP_STOP_AT_WRITE (none when 0 or unset), as a phone stops an app. DP_WRITES_FOLDER names the folder, as an
// absolute path with no links in it; at exit the number of such calls is written to DP_WRITES_COUNT_FILE.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Each replaced C library call takes the same path: its descriptor or path is turned into an
// absolute name and compared with the folder, Before numbers it if it lies inside, and only then
// does the real function, found through dlsym, do the work. The count and the settings are shared
// by all the wrappers, so one numbering runs across every kind of call, in the order they are
// made.
long count = 0;

// Read at the first call: a call may come before this library's own globals are made.
struct Settings {
    // The slash keeps a sibling out: with /t/data/ a file in /t/data2 does not match.
    std::string folder; // with a trailing slash
    long stopAt = 0;
};

// The environment is read once; changing a variable after the first call has no effect. With no
// folder set it stays empty, and Inside then refuses every path.
const Settings& Armed() {
    static const Settings settings = [] {
        Settings s;
        if (const char* f = std::getenv("DP_WRITES_FOLDER")) s.folder = std::string(f) + "/";
        if (const char* n = std::getenv("DP_STOP_AT_WRITE")) s.stopAt = std::atol(n);
        return s;
    }();
    return settings;
}

// Runs at a normal exit. SIGKILL skips it, so a stopped run leaves no new count.
__attribute__((destructor)) void Report() {
    const char* file = std::getenv("DP_WRITES_COUNT_FILE");
    if (!file) return;
    if (FILE* out = std::fopen(file, "w")) {
        std::fprintf(out, "%ld\n", count);
        std::fclose(out);
    }
}

// Compares text only and resolves neither links nor "..", hence the demands on the folder's name.
bool Inside(const std::string& path) {
    const std::string& folder = Armed().folder;
    return !folder.empty() && path.compare(0, folder.size(), folder) == 0;
}

// A relative name is joined to the working directory or to the directory open as dirFd:
// gamedata.json under /t/data becomes /t/data/gamedata.json.
bool PathInside(int dirFd, const char* path) {
    if (!path) return false;
    if (path[0] == '/') return Inside(path);
    char base[4096];
    if (dirFd == AT_FDCWD) {
        if (!getcwd(base, sizeof base)) return false;
        return Inside(std::string(base) + "/" + path);
    }
    const std::string link = "/proc/self/fd/" + std::to_string(dirFd);
    // readlink adds no terminating zero, so the string is built from the length n.
    const ssize_t n = readlink(link.c_str(), base, sizeof base - 1);
    return n > 0 && Inside(std::string(base, static_cast<size_t>(n)) + "/" + path);
}

// A pipe's link reads like pipe:[123], which cannot match an absolute folder, so log output to a
// pipe takes no number.
bool FdInside(int fd) {
    char target[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    return n > 0 && Inside(std::string(target, static_cast<size_t>(n)));
}

void Before(bool changesTheFolder) {
    if (!changesTheFolder) return;
    // Counting starts at 1, so a stopAt of 0 never matches. With 3, two calls go through and the
    // third dies before it reaches the real function.
    if (++count == Armed().stopAt) raise(SIGKILL);
}

template <typename F>
F Real(const char* name) {
    // RTLD_NEXT searches the libraries after this one; the default search could return the wrapper
    // itself and recurse without end.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
    static auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    Before(FdInside(fd));
    return real(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t at) {
    static auto real = Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    Before(FdInside(fd));
    return real(fd, data, size, at);
}

// Programs built for 64-bit file offsets may call this symbol instead of pwrite, so it needs its
// own wrapper.
ssize_t pwrite64(int fd, const void* data, size_t size, off64_t at) {
    static auto real = Real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    Before(FdInside(fd));
    return real(fd, data, size, at);
}

ssize_t writev(int fd, const struct iovec* parts, int n) {
    static auto real = Real<ssize_t (*)(int, const struct iovec*, int)>("writev");
    Before(FdInside(fd));
    return real(fd, parts, n);
}

ssize_t pwritev(int fd, const struct iovec* parts, int n, off_t at) {
    static auto real = Real<ssize_t (*)(int, const struct iovec*, int, off_t)>("pwritev");
    Before(FdInside(fd));
    return real(fd, parts, n, at);
}

int ftruncate(int fd, off_t size) noexcept {
    static auto real = Real<int (*)(int, off_t)>("ftruncate");
    Before(FdInside(fd));
    return real(fd, size);
}

int ftruncate64(int fd, off64_t size) noexcept {
    static auto real = Real<int (*)(int, off64_t)>("ftruncate64");
    Before(FdInside(fd));
    return real(fd, size);
}

int truncate(const char* path, off_t size) noexcept {
    static auto real = Real<int (*)(const char*, off_t)>("truncate");
    Before(PathInside(AT_FDCWD, path));
    return real(path, size);
}

int rename(const char* from, const char* to) noexcept {
    static auto real = Real<int (*)(const char*, const char*)>("rename");
    // A rename takes one number even when both names lie inside.
    Before(PathInside(AT_FDCWD, from) || PathInside(AT_FDCWD, to));
    return real(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) noexcept {
    static auto real = Real<int (*)(int, const char*, int, const char*)>("renameat");
    Before(PathInside(fromDir, from) || PathInside(toDir, to));
    return real(fromDir, from, toDir, to);
}

int unlink(const char* path) noexcept {
    static auto real = Real<int (*)(const char*)>("unlink");
    // The number is taken before the result is known, so a removal that fails counts too.
    Before(PathInside(AT_FDCWD, path));
    return real(path);
}

int unlinkat(int dir, const char* path, int flags) noexcept {
    static auto real = Real<int (*)(int, const char*, int)>("unlinkat");
    Before(PathInside(dir, path));
    return real(dir, path, flags);
}

int remove(const char* path) noexcept {
    static auto real = Real<int (*)(const char*)>("remove");
    Before(PathInside(AT_FDCWD, path));
    return real(path);
}

} // extern "C"
