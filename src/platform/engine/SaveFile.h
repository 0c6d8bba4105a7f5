#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace dp {

// Writes `bytes` to a temporary file in the same folder, flushes it to disk and renames it over `path`,
// so a crash or a full disk never leaves a half-written file. Returns an empty string on success,
// otherwise a description of what failed (the old file is then untouched).
std::string WriteFileAtomic(const std::string& path, const std::string& bytes);

// What reading a whole file found.
struct FileRead {
    enum class Status { Read, Missing, Unreadable, TooLarge };
    Status status = Status::Missing;
    std::string bytes; // the content, when read
    std::string error; // otherwise what went wrong, naming the file
};
// Reads a whole file of at most `maxBytes`. Something other than a file at `path` (a folder) is unreadable,
// not missing: a save over it would fail as well.
FileRead ReadFileUpTo(const std::string& path, size_t maxBytes);

// Whole file as bytes, or nullopt when it does not exist or cannot be read.
std::optional<std::string> ReadFile(const std::string& path);

bool FileExists(const std::string& path);

// Joins a folder and a file name with the platform's separator.
std::string JoinPath(const std::string& folder, const std::string& name);

// Moves a file that cannot be used out of the way, to "PATH.corrupt-YYYYMMDD-HHMMSS" by the device's clock
// ("-2", "-3", ... after it when that name is taken), never over another file. Returns the new path, or an
// empty string with `error` set when it cannot be moved.
std::string SetAside(const std::string& path, std::string& error);

// Removes the temporary files that WriteFileAtomic(path, ...) left behind in processes that have ended (a
// kill during a save). Returns how many were removed.
int RemoveStaleTempFiles(const std::string& path);

// Test seam: permissions do not stop root, and a failing disk cannot be had on demand, so tests stand a
// fault in for them. Asked before each step on a path; a non-zero errno makes that step fail with it.
enum class FileStep { OpenToRead, Read, CreateTemp, MoveAside };
using FileFault = std::function<int(FileStep step, const std::string& path)>;
void SetFileFaultForTests(FileFault fault);

} // namespace dp
