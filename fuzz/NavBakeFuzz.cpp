// The navigation bake reader: the input is read as a level's bake over a small ground, and then it is either
// refused with a reason (the mesh in use stays) or taken, and then every path and position query over its
// whole extent answers without touching memory outside the tile. The ground's key is written into every input
// that has room for it, so that mutations reach the tile instead of stopping at the key.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include "fuzz/FuzzFolder.h"
#include "platform/engine/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SaveFile.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Collider.h"

namespace {

constexpr size_t kMagicAndKey = 16;

dp::GameObject* Box(const char* name, glm::vec3 centre, glm::vec3 size) {
    dp::GameObject* go = dp::GameObject::Create(name);
    go->transform.localPosition = centre;
    go->AddComponent<dp::BoxCollider>()->size = size;
    return go;
}

struct Ground {
    dp::fuzz::FuzzFolder folder;
    std::string file, magicAndKey;

    // A square 40 m across with a building in the middle, and its own bake.
    Ground() {
        dp::Log::SetConsoleOutput(false);
        dp::AppServices::Install(std::make_unique<dp::HeadlessAppServices>(folder.path + "/data"));
        dp::Engine::Get().SetContentRoot(folder.path);
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40})->AddComponent<dp::NavMeshArea>();
        Box("Building", {0, 5, 0}, {10, 10, 10});
        dp::Engine::Get().Frame(1.0 / 60.0);
        file = folder.path + "/ground.navmesh";
        std::string error;
        if (!dp::NavMesh::Bake(file, &error)) std::abort();
        magicAndKey = dp::ReadFile(file).value_or("").substr(0, kMagicAndKey);
        if (magicAndKey.size() != kMagicAndKey) std::abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Ground ground;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.size() >= kMagicAndKey && bytes.compare(0, 8, ground.magicAndKey, 0, 8) == 0)
        bytes.replace(0, kMagicAndKey, ground.magicAndKey);
    ground.folder.Write("ground.navmesh", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    dp::NavMesh::Clear();
    std::string why;
    if (!dp::NavMesh::LoadBaked(ground.file, &why)) {
        if (why.empty() || dp::NavMesh::IsBuilt()) std::abort(); // refused without a reason, or half taken
        return 0;
    }
    // Points over the ground, under it, above the roof and well off it, each to each.
    const float xs[] = {-30, -15, -5.5f, 0, 7, 19.9f, 45};
    const float ys[] = {-2, 0, 3, 12};
    dp::NavMeshPath path;
    for (float x : xs)
        for (float y : ys)
            for (float z : xs) {
                const glm::vec3 from(x, y, z), to(-z, 0, x);
                glm::vec3 onMesh;
                dp::NavMesh::SamplePosition(from, onMesh, 5.0f);
                dp::NavMesh::CalculatePath(from, to, dp::kAllAreas, path);
            }
    dp::NavMesh::Clear();
    return 0;
}
