#pragma once
#include <vector>
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"

namespace dp {

// The bot's lookups of the objects it reads (the route, the car, the keypads): a scan of every object in
// every scene, several a frame, is most of a headless frame. The objects of a type are found once and kept
// while they live; they are looked for again when one has gone, when the loaded scenes change, and every
// half second for those made since.
template <class T>
class BotFind {
public:
    // The first of type T, as Engine::FindFirst finds it.
    static T* First(bool includeInactive = false) {
        for (T* t : All(true))
            if (includeInactive || t->gameObject()->activeInHierarchy()) return t;
        return nullptr;
    }
    // Every one of type T, in the engine's order.
    static std::vector<T*> All(bool includeInactive = false) {
        Refresh();
        std::vector<T*> out;
        for (const Ref<T>& ref : kept)
            if (T* t = ref.get(); t && (includeInactive || t->gameObject()->activeInHierarchy()))
                out.push_back(t);
        return out;
    }

private:
    static constexpr int64_t kLookAgain = 30; // frames

    static void Refresh() {
        const std::vector<Scene*> now = Engine::Get().LoadedScenes();
        bool stale = now != scenes || Time::frameCount - foundAt >= kLookAgain || Time::frameCount < foundAt;
        for (size_t i = 0; i < kept.size() && !stale; ++i)
            stale = !kept[i];
        if (!stale) return;
        scenes = now;
        foundAt = Time::frameCount;
        kept.clear();
        for (T* t : Engine::Get().FindAll<T>(true))
            kept.emplace_back(t);
    }

    static inline std::vector<Ref<T>> kept;
    static inline std::vector<Scene*> scenes;
    static inline int64_t foundAt = -1;
};

} // namespace dp
