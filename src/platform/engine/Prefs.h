#pragma once
#include <cstdint>
#include <string>

namespace dp {

// The persistent key-value preference store: 32-bit ints, 32-bit floats and texts under string keys, kept in
// an SQLite database in the persistent-data folder. Missing keys (or a key holding another type) read as the
// given default. Every write is its own transaction, so a killed app loses nothing already written.
class Prefs {
public:
    // Opens (creating if needed) the store at `folder`/"prefs.sqlite". Closes any store opened before.
    // A database that is not one (or cannot be opened at all) is set aside and a new one started. One that
    // cannot be written (a read-only folder, a full disk) is read into memory, and changes last for this run
    // only; so does everything when no database can be made (an error line says so). Returns true when
    // changes are kept on disk.
    static bool Open(const std::string& folder);
    static void Close();

    static void SetInt(const std::string& key, int32_t value);
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // For the runner's "print pref KEY": the stored value as text (ints as integers, floats in shortest
    // round-trip form, texts verbatim), or "absent".
    static std::string Describe(const std::string& key);
};

} // namespace dp
