/*
 * Keeps a text file on disk through positioned writes: `end` marks where the next line goes,
 * `fileEnd` how far the written bytes reach. Append moves both forward, while SetLast moves only
 * `fileEnd`, so the next write of either kind lands on top of the provisional line. Until Open
 * succeeds, the writers and Cut return false and leave the error text as it was.
 */
#include "app/RecordingFile.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace dp {

RecordingFile::~RecordingFile() {
    Close();
}

bool RecordingFile::Open(const std::string& file, std::string& why) {
    Close();
    path = file;
    fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = "cannot write the recording " + file + ": " + std::strerror(errno);
        return false;
    }
    end = fileEnd = 0;
    error.clear();
    return true;
}

bool RecordingFile::Fail(const char* what) {
    error = std::string("cannot ") + what + " the recording " + path + ": " + std::strerror(errno);
    return false;
}

// Writes the line and its newline at `offset`, then drops whatever an older, longer last line left after it.
bool RecordingFile::WriteAt(int64_t offset, const std::string& line, int64_t& after) {
    if (fd < 0) return false;
    const std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, offset + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Fail("write");
        done += static_cast<size_t>(n);
    }
    after = offset + static_cast<int64_t>(text.size());
    // A shorter replacement must not leave the old tail behind: with "frames 120" at offset 40,
    // `fileEnd` is 51; putting "key A" there ends at 46, so the file is cut to 46.
    if (after < fileEnd && ::ftruncate(fd, after) != 0) return Fail("shorten");
    fileEnd = after;
    return true;
}

bool RecordingFile::Append(const std::string& line) {
    // `end` goes in by value as the offset and by reference as the result, so a failed write
    // leaves it where it was.
    return WriteAt(end, line, end);
}

bool RecordingFile::SetLast(const std::string& line) {
    int64_t after = 0;
    return WriteAt(end, line, after);
}

// Drops the provisional line too, since both ends return to `mark`.
bool RecordingFile::Cut(int64_t mark) {
    if (fd < 0) return false;
    if (::ftruncate(fd, mark) != 0) return Fail("shorten");
    end = fileEnd = mark;
    return true;
}

void RecordingFile::Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

} // namespace dp
