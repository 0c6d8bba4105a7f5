#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace dp {

// A subsystem stepped by the frame loop (physics world, renderer).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // At the start of each frame, after input: where the simulated SDKs deliver their events.
    virtual void FrameStart() {}
    virtual void PhysicsStep(float) {}
    virtual void Render() {}
    virtual void SceneActivated(Scene&) {}
};

// The one engine: scenes, objects, the frame loop, routines and deferred destruction.
class Engine {
public:
    static Engine& Get();

    // Destroys every scene and object and resets time and input: a fresh start for tests and runs.
    void Reset();
    // Runs one frame of `realDelta` seconds of real time.
    void Frame(double realDelta);

    // Scenes. Scene files live at content/scenes/NAME.json.
    void SetContentRoot(const std::string& folder);
    const std::string& ContentRoot() const { return contentRoot; }
    std::string SceneFile(const std::string& name) const;
    // A scene is named, never given as a path: letters, digits, '_' and '-' only, so no name reaches a
    // file outside the content's scene folder.
    static bool IsSceneName(const std::string& name);
    // Loads synchronously, replacing every current scene. False with `error` set when the file is bad.
    bool LoadSceneNow(const std::string& name, std::string* error = nullptr);
    // Loads over the coming frames; activation replaces every current scene (kept objects stay).
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Scenes currently loaded, in load order; the kept scene is not among them.
    std::vector<Scene*> LoadedScenes() const;
    Scene* ActiveScene() const;
    Scene* KeptScene() const { return kept.get(); }
    Scene* CreateScene(const std::string& name); // an empty, activated scene (tests, tools)

    // Object lookup across all loaded scenes, kept objects included.
    GameObject* FindPath(const std::string& path) const;
    // Every object in load order, depth first (kept scene last).
    void ForEachObject(const std::function<void(GameObject&)>& fn) const;
    // The same walk, stopped at the first object `fn` answers true for; whether there was one.
    bool ForEachObjectUntil(const std::function<bool(GameObject&)>& fn) const;
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObject([&](GameObject& go) {
            if (!includeInactive && !go.activeInHierarchy()) return;
            for (auto& c : go.Components())
                if (MayBe<T>(*c))
                    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        });
        return out;
    }
    // Whether a component of c's own type can be a T, worked out once a type: a cast that fails walks the
    // type's whole ancestry comparing names, and a search meets thousands of components that are not.
    template <class T>
    static bool MayBe(const Component& c) {
        if constexpr (std::is_base_of_v<T, Component>) {
            return true;
        } else {
            thread_local std::unordered_map<const std::type_info*, bool> known;
            auto [it, fresh] = known.try_emplace(&typeid(c), false);
            if (fresh) it->second = dynamic_cast<const T*>(&c) != nullptr;
            return it->second;
        }
    }
    // What FindAll would answer first, its walk stopped there.
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObjectUntil([&](GameObject& go) {
            if (!includeInactive && !go.activeInHierarchy()) return false;
            for (auto& c : go.Components())
                if (MayBe<T>(*c))
                    if ((found = dynamic_cast<T*>(c.get()))) return true;
            return false;
        });
        return found;
    }

    // Objects.
    GameObject* CreateObject(const std::string& name, Scene* scene);
    // Takes effect at the end of the frame, after `delay` seconds of game time.
    void Destroy(Object* target, double delay = 0);
    void DestroyImmediate(Object* target);
    void KeepAcrossScenes(GameObject* go);

    // App notifications, sent to the components of every active object.
    void SendAppPause(bool paused);
    void SendAppFocus(bool focused);
    void SendAppQuit();
    // Told of each pause and focus notification before it is sent (the play recorder); empty to stop.
    enum class AppNotice { Pause, Resume, FocusLost, FocusGained };
    void ObserveAppNotices(std::function<void(AppNotice)> observer) {
        appNoticeObserver = std::move(observer);
    }

    // How many components each frame pass walks now (update, physics step, late update): those enabled that
    // have a call of their own for it, or have not yet shown they have none.
    struct PassSizes {
        size_t update = 0, physics = 0, late = 0;
    };
    PassSizes PassListSizes() const;

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    // Runs a callback, turning an exception into an error line so one faulty component cannot stop the game.
    static void Guard(const char* what, const std::function<void()>& fn);

    // Internal: used by GameObject, Component and the scene loader.
    struct Internal;
    Internal& internal() { return *impl; }

    Engine();
    ~Engine();

private:
    void AdvanceLoad(AsyncOperation& op);
    std::unique_ptr<Internal> impl;
    std::unique_ptr<Scene> kept;
    std::vector<std::unique_ptr<Scene>> scenes;
    std::string contentRoot;
    std::function<void(AppNotice)> appNoticeObserver;
    friend class GameObject;
    friend class Component;
    friend class Transform;
};

// Shorthands as game code writes them.
inline void Destroy(Object* target, double delay = 0) {
    Engine::Get().Destroy(target, delay);
}
inline void KeepAcrossScenes(GameObject* go) {
    Engine::Get().KeepAcrossScenes(go);
}

} // namespace dp
