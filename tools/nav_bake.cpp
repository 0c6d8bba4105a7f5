// Bakes a scene's navigation mesh into content: loads the scene headless from its file (whose activation cuts
// the mesh from its ground when the bake there does not fit) and writes that mesh to
// content/navmesh/NAME.navmesh, which the game then loads instead of building it.
//   nav_bake [--content DIR] SCENE...
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/nav/NavMesh.h"

int main(int argc, char** argv) {
    std::vector<std::string> scenes;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--content" && i + 1 < argc)
            dp::Engine::Get().SetContentRoot(argv[++i]);
        else
            scenes.push_back(a);
    }
    if (scenes.empty()) {
        std::fprintf(stderr, "usage: nav_bake [--content DIR] SCENE...\n");
        return 2;
    }
    dp::Log::SetConsoleOutput(false);
    int failures = 0;
    for (const std::string& scene : scenes) {
        dp::Engine::Get().Reset();
        std::string error;
        const std::string file = dp::NavMesh::BakeFile(scene);
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        if (!dp::Engine::Get().LoadSceneNow(scene, &error) || !dp::NavMesh::Bake(file, &error)) {
            std::fprintf(stderr, "nav_bake: %s: %s\n", scene.c_str(), error.c_str());
            ++failures;
            continue;
        }
        std::printf("nav_bake: %s (%zu polygons)\n", file.c_str(), dp::NavMesh::PolygonCount());
    }
    dp::Engine::Get().Reset();
    return failures ? 1 : 0;
}
