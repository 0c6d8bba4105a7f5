#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace dp {

// The persistent key-value preference store: 32-bit ints, 32-bit floats and texts under string keys, kept in
// an SQLite database in the persistent-data folder. Missing keys (or a key holding another type) read as the
// given default. Every write is its own transaction, so a killed app loses nothing already written.
class Prefs {
public:
    // Opens (creating if needed) the store at `folder`/"prefs.sqlite". Closes any store opened before.
    // A file there that is not a database (or a damaged one) is set aside and a new one started. One that
    // cannot be written (a read-only folder, a full disk) is read into memory, and changes last for this run
    // only; so does everything when the database cannot be opened for any other reason (an error line says
    // why, and the file is left as it is). Returns true when changes are kept on disk.
    static bool Open(const std::string& folder);
    static void Close();
    // Whether changes now are kept on disk: what the last Open returned, false once closed.
    static bool KeptOnDisk();

    static void SetInt(const std::string& key, int32_t value);
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    // A stored int that must lie in min..max reads as the nearest of the two when it does not, with one
    // warning a key for the run. The default is returned as given.
    static int32_t GetIntWithin(const std::string& key, int32_t defaultValue, int32_t min, int32_t max);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Runs `writes` (calls of the setters and DeleteKey) as one transaction: every one of them is stored, or,
    // when one fails (logged as any failed write is), none is. Reads inside see the writes made so far; a
    // call inside another joins it. Returns whether the writes were stored.
    static bool Together(const std::function<void()>& writes);

    // For the runner's "print pref KEY": the stored value as text (ints as integers, floats in shortest
    // round-trip form, texts verbatim), or "absent".
    static std::string Describe(const std::string& key);

    // Test seam: a failing disk cannot be had on demand. Asked before each write of a key; a non-zero SQLite
    // result code makes that write fail with it.
    using WriteFault = std::function<int(const std::string& key)>;
    static void SetWriteFaultForTests(WriteFault fault);
};

} // namespace dp
