#pragma once
#include <cstdint>
#include <string>

namespace dp {

// A recording as it is written: whole lines, and a last line that may still change (the frames since the
// player last did something). Everything is on disk as soon as it is written, so a crash of the game loses
// nothing of what led to it.
class RecordingFile {
public:
    RecordingFile() = default;
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;
    ~RecordingFile();

    // Creates or empties the file; false with `error` when it cannot.
    bool Open(const std::string& path, std::string& error);
    // A line (without its newline) after the others, in place of the last line when one is set. False when
    // the file cannot be written (`Error()` says why).
    bool Append(const std::string& line);
    // The last line, which the next SetLast or Append replaces.
    bool SetLast(const std::string& line);
    // Where the next line starts: Cut back to it undoes what was appended since.
    int64_t Mark() const { return end; }
    bool Cut(int64_t mark);
    void Close();
    const std::string& Error() const { return error; }

private:
    bool WriteAt(int64_t offset, const std::string& line, int64_t& after);
    bool Fail(const char* what);

    std::string path;
    int fd = -1;
    int64_t end = 0;     // after the last whole line
    int64_t fileEnd = 0; // after the last line that may still change
    std::string error;
};

} // namespace dp
