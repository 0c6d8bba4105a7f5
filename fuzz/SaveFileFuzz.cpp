// The save-file reader: whatever gamedata.json holds, the game starts with a record, and that record saves
// and reads back as it is (what it loaded it can keep).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include "core/GameDataManager.h"
#include "fuzz/FuzzFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Serialize.h"

namespace {

// Goes from record to text to record to text and compares the two texts, so a value that reading
// drops or alters shows up as a difference.
void ExpectKeptAsLoaded(const dp::GameData& loaded) {
    const std::string text = dp::ToJsonText(loaded, 4);
    dp::GameData back{};
    std::string error;
    if (!dp::FromJsonText(text, back, error) || dp::ToJsonText(back, 4) != text) {
        std::fprintf(stderr, "the loaded record does not read back as saved: %s\n%s\n", error.c_str(),
                     text.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const dp::fuzz::FuzzFolder& folder = dp::fuzz::DataFolder();
    folder.Empty();
    folder.Write("gamedata.json", data, size);
    dp::Engine& engine = dp::Engine::Get();
    dp::GameObject* go = engine.CreateObject("GameDataManager", engine.CreateScene("fuzz"));
    auto* manager = go->AddComponent<dp::GameDataManager>();
    ExpectKeptAsLoaded(manager->gameData);
    engine.Reset();
    return 0;
}
