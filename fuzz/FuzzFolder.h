#pragma once
// A scratch folder for one fuzz target's process, emptied before each input and removed at exit.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include "platform/engine/AppServices.h"
#include "platform/engine/Log.h"

namespace dp::fuzz {

class FuzzFolder {
public:
    FuzzFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dp-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~FuzzFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    // Removes everything in it.
    void Empty() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path, ec))
            std::filesystem::remove_all(entry.path(), ec);
    }
    void Write(const std::string& name, const uint8_t* data, size_t size) const {
        std::ofstream(path + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(data), size);
    }

    std::string path;
};

// A scratch folder that is the game's data folder for the whole process, with the log kept off the console.
inline const FuzzFolder& DataFolder() {
    static const FuzzFolder folder;
    static const bool installed = [] {
        Log::SetConsoleOutput(false);
        AppServices::Install(std::make_unique<HeadlessAppServices>(folder.path));
        return true;
    }();
    (void)installed;
    return folder;
}

} // namespace dp::fuzz
