// The scene and prefab loader: the input is read as a scene file and as a prefab file beside the game's own
// prefabs (so a scene can place it, and it can place itself), then loaded as the game loads a scene. It loads
// or is refused with an error; nothing else.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include "fuzz/FuzzFolder.h"
#include "platform/engine/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

namespace fs = std::filesystem;

// A content folder: the game's own, but for the scene and prefab under test.
const dp::fuzz::FuzzFolder& ContentFolder() {
    static const dp::fuzz::FuzzFolder folder;
    static const bool made = [] {
        const fs::path content = DP_CONTENT_DIR;
        for (const auto& entry : fs::directory_iterator(content))
            if (entry.path().filename() != "prefabs" && entry.path().filename() != "scenes")
                fs::create_directory_symlink(entry.path(),
                                             folder.path + "/" + entry.path().filename().string());
        fs::create_directory(folder.path + "/scenes");
        fs::create_directory(folder.path + "/prefabs");
        // The test fixtures' prefabs beside the game's, for the fixture scenes of the corpus.
        for (const fs::path& prefabs : {content / "prefabs", fs::path(DP_FIXTURE_PREFABS)})
            for (const auto& entry : fs::directory_iterator(prefabs))
                fs::create_symlink(entry.path(),
                                   folder.path + "/prefabs/" + entry.path().filename().string());
        dp::Log::SetConsoleOutput(false);
        dp::AppServices::Install(std::make_unique<dp::HeadlessAppServices>(folder.path + "/data"));
        dp::Engine::Get().SetContentRoot(folder.path);
        return true;
    }();
    (void)made;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const dp::fuzz::FuzzFolder& folder = ContentFolder();
    folder.Write("scenes/fuzz.json", data, size);
    folder.Write("prefabs/fuzz.json", data, size);
    dp::Engine& engine = dp::Engine::Get();
    std::string error;
    if (!engine.LoadSceneNow("fuzz", &error) && error.empty()) std::abort(); // refused without saying why
    engine.Reset(); // keeps the content root set once above
    return 0;
}
