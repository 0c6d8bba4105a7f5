#pragma once
// Engine bookkeeping shared by the engine's own .cpp files; game code never includes this.
#include <memory>
#include <unordered_map>
#include <vector>
#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"

namespace dp {

// Removes an entry from an object list. The last entry goes at once, so a list torn down from its end takes
// linear time however long it is.
template <class T>
void RemoveEntry(std::vector<T*>& list, T* item) {
    if (!list.empty() && list.back() == item)
        list.pop_back();
    else
        std::erase(list, item);
}

struct RoutineEntry {
    uint64_t id = 0;
    uint64_t parent = 0;
    Routine::Handle handle;
    Component* owner = nullptr;
    std::shared_ptr<Life> ownerLife;
    bool finished = false;
    bool running = false;
};

// The running components one frame pass calls (update, physics step, late update), in the order they were
// enabled. A component leaves when it is disabled or destroyed, or once it shows it has no call of its own
// for the pass; the holes it leaves are null until the list is compacted at the end of the frame.
struct PassList {
    std::vector<Component*> items;
    bool holes = false;
};

struct Engine::Internal {
    std::unordered_map<GameObject*, std::unique_ptr<GameObject>> objects;
    enum Pass { kUpdate = 0, kPhysics = 1, kLate = 2, kPasses = 3 }; // bit k of Component::passes is pass k
    PassList passes[kPasses];
    int iterating = 0;
    std::vector<Ref<Component>> startQueue;

    std::vector<RoutineEntry> routines;
    uint64_t nextRoutineId = 1;
    std::vector<uint64_t> routineStack; // routines being resumed, innermost last
    bool routinesHaveFinished = false;

    struct PendingDestroy {
        std::shared_ptr<Life> life;
        double at;
    };
    std::vector<PendingDestroy> destroyQueue;
    std::vector<EngineSystem*> systems;
    double physicsAccumulator = 0;
    std::vector<std::shared_ptr<AsyncOperation>> loads;

    // Lifecycle steps.
    static void SetActivated(Scene& s) { s.activated = true; }
    void AwakeAndEnable(Component* c);
    void Disable(Component* c);
    void ActivateTree(GameObject* go);
    void DeactivateTree(GameObject* go);
    void DestroyNow(Object* target);
    void DestroyObjectTree(GameObject* go);
    // Destroys every root of a scene, first to last.
    void DestroyRoots(Scene& scene);
    // Loads that can never go on (activation held back by a caller that is gone) and their built objects.
    void DropAbandonedLoads();
    void DiscardStaged(AsyncOperation& op);
    // Moves a root object (and its subtree) to the end of another scene's roots, waking it if that activates
    // it.
    void MoveRoot(GameObject* root, Scene& to);
    void AddRunning(Component* c);
    void RemoveRunning(Component* c);
    void LeavePass(Component* c, int pass);
    void CompactRunning();
    // Calls `call` on every started component of pass `pass`, an exception becoming an error line.
    template <class F>
    void RunPass(int pass, const char* name, F&& call);

    // Routines.
    uint64_t Start(Routine::Handle h, Component* owner, uint64_t parent);
    void Resume(size_t index);
    void ResumePass(bool endOfFrame);
    void StopRoutine(uint64_t id);
    void StopOwnedBy(Component* owner);
    void Finish(RoutineEntry& e);
    void CompactRoutines();
};

} // namespace dp
