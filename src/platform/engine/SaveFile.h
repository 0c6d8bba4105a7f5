#pragma once
#include <optional>
#include <string>

namespace dp {

// Writes `bytes` to a temporary file in the same folder, flushes it to disk and renames it over `path`,
// so a crash or a full disk never leaves a half-written file. Returns an empty string on success,
// otherwise a description of what failed (the old file is then untouched).
std::string WriteFileAtomic(const std::string& path, const std::string& bytes);

// Whole file as bytes, or nullopt when it does not exist or cannot be read.
std::optional<std::string> ReadFile(const std::string& path);

bool FileExists(const std::string& path);

// Joins a folder and a file name with the platform's separator.
std::string JoinPath(const std::string& folder, const std::string& name);

} // namespace dp
