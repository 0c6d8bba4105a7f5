/*
 * Runs the game world: it owns the loaded scenes and the objects in them, loads and replaces
 * scenes, and drives components through creation, running and destruction. Objects belong to one
 * table in Internal, while scenes and transforms only point at them, so an object has to leave its
 * parent or root list before the table frees it. Frame is the heartbeat: clock and input, pending
 * loads, OnStart, physics steps, OnUpdate, OnLateUpdate, rendering, then the destroys that have
 * come due. Callbacks may add, disable or destroy almost anything, so the loops work on copies,
 * weak references or indexes, and lists are tidied at the end of the frame.
 */
#include "platform/engine/Engine.h"
#include <algorithm>
#include <cmath>
#include "platform/engine/EngineInternal.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Serialize.h"
#include "platform/engine/Time.h"

namespace dp {

namespace {
// A null component, or one without an owner, is logged simply as "component", so reporting a
// failure cannot itself fail on a half-built one.
void LogCallError(Component* c, const char* call, const char* what) {
    std::string who = c && c->gameObject() ? c->gameObject()->Path() + " " + c->TypeName() : "component";
    Log::Error(std::string(call) + " of " + who + " failed: " + what);
}

// Runs one engine call on a component, turning an exception into an error line.
template <class F>
void Call(Component* c, const char* name, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogCallError(c, name, e.what());
    }
}
} // namespace

// The Life block is shared and can outlive its object. The destructor nulls its target, so a
// holder such as the destroy queue finds null instead of a freed address.
Object::Object() : life(std::make_shared<Life>(Life{this})) {}
Object::~Object() {
    life->target = nullptr;
}

Engine& Engine::Get() {
    static Engine engine;
    return engine;
}

// The kept scene is marked activated from the start and stays outside `scenes`, so the loads,
// which destroy and clear that list, leave its objects alone.
Engine::Engine() : impl(std::make_unique<Internal>()), contentRoot(DP_CONTENT_DIR) {
    kept = std::make_unique<Scene>();
    kept->name = "KeptAcrossScenes";
    kept->activated = true;
    kept->kept = true;
}

// Defined here, where Internal is a complete type, as the unique_ptr holding it needs in order to
// delete it.
Engine::~Engine() = default;

void Engine::Guard(const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " failed: " + e.what());
    }
}

// Tears down in order: the scenes go while the pass and routine lists still exist, because
// DestroyRoots runs OnDisable and OnDestroy and those use the lists. Only then are the lists
// emptied.
void Engine::Reset() {
    auto& in = *impl;
    in.loads.clear();
    in.destroyQueue.clear();
    for (auto& s : scenes)
        in.DestroyRoots(*s);
    in.DestroyRoots(*kept);
    scenes.clear();
    // Dropping a list entry does not free the routine's frame, so each handle is destroyed first.
    for (auto& e : in.routines)
        if (e.handle) e.handle.destroy();
    in.routines.clear();
    in.routineStack.clear();
    for (PassList& list : in.passes)
        list = {};
    in.startQueue.clear();
    // Frees whatever objects no scene's root list led to.
    in.objects.clear();
    in.physicsAccumulator = 0;
    kept->roots.clear();
    Time::Reset();
    Input::Reset();
}

// ---------------------------------------------------------------- scenes

void Engine::SetContentRoot(const std::string& folder) {
    contentRoot = folder;
}

// Builds the path without checking the name, so a caller must pass IsSceneName before opening the
// file. With content root "data", "Menu" gives "data/scenes/Menu.json".
std::string Engine::SceneFile(const std::string& name) const {
    return contentRoot + "/scenes/" + name + ".json";
}

namespace {
std::string NotASceneName(const std::string& name) {
    return "Scene '" + name + "' is not loaded: a scene name has only letters, digits, '_' and '-'";
}
} // namespace

// Keeps a scene name a plain file name of 1 to 64 characters. "Level_2" passes; "../Menu" fails at
// its first dot, so a name cannot lead out of the scenes folder.
bool Engine::IsSceneName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    // The lambda takes unsigned char because isalnum is undefined for negative values, which a
    // plain char may hold for non-ASCII bytes.
    return std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes)
        out.push_back(s.get());
    return out;
}

// The active scene is the one at the front of the list, or null when none is loaded. A scene from
// CreateScene goes to the back, so it is active only if the list was empty.
Scene* Engine::ActiveScene() const {
    return scenes.empty() ? nullptr : scenes.front().get();
}

Scene* Engine::CreateScene(const std::string& name) {
    auto s = std::make_unique<Scene>();
    s->name = name;
    s->activated = true;
    scenes.push_back(std::move(s));
    return scenes.back().get();
}

namespace {
// What a pending load carries from one frame to the next: the parsed document after the first
// stage, the built scene after the second. Freeing the Scene does not free its objects, which the
// engine's table owns, so DestroyRoots must run before a built scene is dropped.
struct StagedScene {
    std::unique_ptr<Scene> scene;
    std::string file;
    std::shared_ptr<void> document;
};
} // namespace

// Builds the new scene completely before touching the current ones, so a bad name, unreadable file
// or failed build returns false and leaves the game where it was.
bool Engine::LoadSceneNow(const std::string& name, std::string* error) {
    auto scene = std::make_unique<Scene>();
    scene->name = name;
    scene->file = SceneFile(name);
    std::string err;
    if (!IsSceneName(name)) err = NotASceneName(name);
    auto doc = err.empty() ? ReadSceneDocument(scene->file, err) : nullptr;
    if (!doc || !BuildScene(doc, *scene, err)) {
        // A failed build may have made some objects already; they are destroyed here, before the
        // Scene that lists them goes.
        impl->DestroyRoots(*scene);
        Log::Error(err);
        if (error) *error = err;
        return false;
    }
    for (auto& s : scenes)
        impl->DestroyRoots(*s);
    scenes.clear();
    scenes.push_back(std::move(scene));
    Scene& s = *scenes.back();
    impl->SetActivated(s);
    // Loops over a copy, since OnCreate and OnEnable may add roots to the scene.
    for (GameObject* root : std::vector<GameObject*>(s.roots))
        impl->ActivateTree(root);
    for (auto* sys : std::vector<EngineSystem*>(impl->systems))
        sys->SceneActivated(s);
    return true;
}

// One load at a time: a second one would be built beside the first and, once the first replaced the scene
// that asked for it, wait for ever for its activation. It is refused; the first request stands.
std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    // A refused request still returns an operation, already done and with its error set, so a
    // caller that waits for isDone does not wait for ever.
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    if (!IsSceneName(name)) {
        op->error = NotASceneName(name);
        op->isDone = true;
        Log::Error(op->error);
        return op;
    }
    // Abandoned loads go first, or one that nobody can finish would block this request.
    impl->DropAbandonedLoads();
    if (!impl->loads.empty()) {
        op->error =
            "Scene '" + name + "' is not loaded: '" + impl->loads.front()->sceneName + "' is still loading";
        op->isDone = true;
        Log::Warning(op->error);
        return op;
    }
    impl->loads.push_back(op);
    return op;
}

// Works at each stage: nothing is staged before the file is read, and after that stage there is a
// document but no scene, so both pointers are checked.
void Engine::Internal::DiscardStaged(AsyncOperation& op) {
    if (auto st = std::static_pointer_cast<StagedScene>(op.staged); st && st->scene) DestroyRoots(*st->scene);
    op.staged.reset();
}

void Engine::Internal::DropAbandonedLoads() {
    std::erase_if(loads, [this](const std::shared_ptr<AsyncOperation>& op) {
        // Only the engine holds it, and only its caller could have let it in.
        if (op.use_count() > 1 || op->allowSceneActivation || op->isDone) return false;
        Log::Warning("Scene '" + op->sceneName + "' is not loaded: nothing waits for it any more");
        DiscardStaged(*op);
        return true;
    });
}

// Each frame moves every pending load one stage on: read the file, build the objects (held inactive), then,
// once allowed, replace the current scenes.
void Engine::AdvanceLoad(AsyncOperation& op) {
    Engine& engine = *this;
    auto& in = *impl;
    std::shared_ptr<void>& staged = op.staged;
    // Ends the load with an error; Frame then removes it from the list. It drops only the staged
    // data, so objects already built must be destroyed before it is called.
    auto fail = [&](const std::string& message) {
        Log::Error(message);
        op.error = message;
        op.isDone = true;
        staged.reset();
    };
    if (op.stage == 0) {
        auto st = std::make_shared<StagedScene>();
        st->file = engine.SceneFile(op.sceneName);
        std::string err;
        st->document = ReadSceneDocument(st->file, err);
        if (!st->document) return fail(err);
        staged = st;
        op.stage = 1;
        op.progress = 0.5f;
    } else if (op.stage == 1) {
        auto st = std::static_pointer_cast<StagedScene>(staged);
        st->scene = std::make_unique<Scene>();
        st->scene->name = op.sceneName;
        st->scene->file = st->file;
        std::string err;
        if (!BuildScene(st->document, *st->scene, err)) {
            in.DestroyRoots(*st->scene);
            return fail(err);
        }
        // The scene is complete, so the document's memory is released; the load may wait in this
        // stage for many frames.
        st->document.reset();
        op.stage = 2;
        // Progress rests at 0.9 until allowSceneActivation is set. With it set throughout, a load
        // is read in one frame, built in the next and activated in the third.
        op.progress = 0.9f;
    } else if (op.stage == 2 && op.allowSceneActivation) {
        auto st = std::static_pointer_cast<StagedScene>(staged);
        for (auto& s : scenes)
            in.DestroyRoots(*s);
        scenes.clear();
        scenes.push_back(std::move(st->scene));
        staged.reset();
        Scene& s = *scenes.back();
        in.SetActivated(s);
        for (GameObject* root : std::vector<GameObject*>(s.Roots()))
            in.ActivateTree(root);
        for (auto* sys : std::vector<EngineSystem*>(in.systems))
            sys->SceneActivated(s);
        op.progress = 1.0f;
        // Set after the activation calls, so a LoadSceneAsync made from an OnCreate or OnEnable
        // among them finds this load still pending and is refused.
        op.isDone = true;
        op.stage = 3;
    }
}

// Loaded scenes are searched in list order and the kept scene last, so when two objects share a
// path the one in the earlier scene is returned.
GameObject* Engine::FindPath(const std::string& path) const {
    for (auto& s : scenes)
        if (GameObject* go = s->Find(path)) return go;
    return kept->Find(path);
}

namespace {
void Walk(GameObject& go, const std::function<void(GameObject&)>& fn) {
    fn(go);
    for (Transform* c : go.transform.children())
        Walk(*c->gameObject(), fn);
}
bool WalkUntil(GameObject& go, const std::function<bool(GameObject&)>& fn) {
    if (fn(go)) return true;
    for (Transform* c : go.transform.children())
        if (WalkUntil(*c->gameObject(), fn)) return true;
    return false;
}
} // namespace

// Visits each parent before its children and stops at the first true. Root lists are walked in
// place, here and in ForEachObject, so the callback must not create or destroy root objects.
bool Engine::ForEachObjectUntil(const std::function<bool(GameObject&)>& fn) const {
    for (auto& s : scenes)
        for (GameObject* root : s->roots)
            if (WalkUntil(*root, fn)) return true;
    for (GameObject* root : kept->roots)
        if (WalkUntil(*root, fn)) return true;
    return false;
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& fn) const {
    for (auto& s : scenes)
        for (GameObject* root : s->roots)
            Walk(*root, fn);
    for (GameObject* root : kept->roots)
        Walk(*root, fn);
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(const std::string& name, Scene* scene) {
    // Without a scene given, the object goes to the active one; with none loaded, an empty scene
    // is made to hold it.
    if (!scene) scene = ActiveScene();
    if (!scene) scene = CreateScene("scene");
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    // Counts from 1 and is not restarted by Reset, so no two objects of one run share an index and
    // a later object has the higher one.
    static uint64_t made = 0;
    go->creationIndex = ++made;
    go->name = name;
    go->transform.owner = go;
    go->scene_ = scene;
    // Each object starts as a root. The root list holds a plain pointer; ownership goes to the
    // table below.
    scene->roots.push_back(go);
    impl->objects.emplace(go, std::move(owned));
    return go;
}

// Queues the destroy for the end of a frame, so code still running this frame can go on using the
// target. Asked at time 10 with a delay of 2, it falls due at 12; a negative delay counts as zero.
void Engine::Destroy(Object* target, double delay) {
    if (!target || !target->IsAlive()) return;
    // Marked at once when there is no delay, so that AwakeAndEnable enables no more components on
    // an object about to go.
    if (auto* go = dynamic_cast<GameObject*>(target); go && delay <= 0) go->destroyPending = true;
    impl->destroyQueue.push_back({target->LifeBlock(), Time::time + std::max(0.0, delay)});
}

// Frees the target before returning, so the caller must not touch its pointer afterwards.
void Engine::DestroyImmediate(Object* target) {
    if (target && target->IsAlive()) impl->DestroyNow(target);
}

void Engine::KeepAcrossScenes(GameObject* go) {
    if (!go || !go->IsAlive()) return;
    if (go->transform.parent()) {
        Log::Warning("KeepAcrossScenes only works for root objects: " + go->Path());
        return;
    }
    if (go->scene_ == kept.get()) return;
    impl->MoveRoot(go, *kept);
}

namespace {
// Refs taken before any call, so a component torn down by an earlier listener is skipped, not called.
template <class F>
void SendToAll(const Engine& engine, const char* name, F&& f) {
    std::vector<Ref<Component>> all;
    for (auto* c : engine.FindAll<Component>())
        all.emplace_back(c);
    for (auto& c : all)
        if (c) Call(c.get(), name, [&] { f(*c); });
}
} // namespace

// Moves a root and relabels its whole tree, since every object stores its own scene pointer.
// Activity is compared before and after: a tree that was inactive and becomes active through the
// move is woken here.
void Engine::Internal::MoveRoot(GameObject* root, Scene& to) {
    const bool was = root->activeInHierarchy();
    if (root->scene_) std::erase(root->scene_->roots, root);
    to.roots.push_back(root);
    std::function<void(GameObject*)> mark = [&](GameObject* o) {
        o->scene_ = &to;
        for (Transform* c : o->transform.children())
            mark(c->gameObject());
    };
    mark(root);
    if (!was && root->activeInHierarchy()) ActivateTree(root);
}

void Engine::SendAppPause(bool paused) {
    if (appNoticeObserver) appNoticeObserver(paused ? AppNotice::Pause : AppNotice::Resume);
    SendToAll(*this, "OnAppPause", [&](Component& c) { c.OnAppPause(paused); });
}

void Engine::SendAppFocus(bool focused) {
    if (appNoticeObserver) appNoticeObserver(focused ? AppNotice::FocusGained : AppNotice::FocusLost);
    SendToAll(*this, "OnAppFocus", [&](Component& c) { c.OnAppFocus(focused); });
}

void Engine::SendAppQuit() {
    SendToAll(*this, "OnAppQuit", [](Component& c) { c.OnAppQuit(); });
}

// Counts only filled places, as a component that left a pass leaves a null until the list is
// compacted.
Engine::PassSizes Engine::PassListSizes() const {
    auto live = [](const PassList& l) {
        return static_cast<size_t>(
            std::count_if(l.items.begin(), l.items.end(), [](Component* c) { return c; }));
    };
    return {live(impl->passes[Internal::kUpdate]), live(impl->passes[Internal::kPhysics]),
            live(impl->passes[Internal::kLate])};
}

// Systems are held, not owned: each must be removed before it is freed. The engine calls them from
// a copy of this list, so one added during such a loop waits for the next.
void Engine::AddSystem(EngineSystem* system) {
    impl->systems.push_back(system);
}
void Engine::RemoveSystem(EngineSystem* system) {
    std::erase(impl->systems, system);
}

// ---------------------------------------------------------------- lifecycle

void Engine::Internal::AddRunning(Component* c) {
    // Joins only the passes whose bits are still set. A new component has 7 and joins all three;
    // once the base OnUpdate has cleared bit 1 it has 6, and on being enabled again joins only
    // physics and late update.
    for (int k = 0; k < kPasses; ++k)
        if (c->passes & (1u << k)) {
            c->passIndex[k] = static_cast<int32_t>(passes[k].items.size());
            passes[k].items.push_back(c);
        }
    // Queued at each enabling until OnStart has run, so a component may be in the queue twice;
    // Frame skips the second entry.
    if (!c->started) startQueue.emplace_back(c);
}

// Empties the place instead of erasing it, so a RunPass in progress keeps its indexes. The
// remembered place is checked against the list first, which makes leaving twice harmless.
void Engine::Internal::LeavePass(Component* c, int k) {
    std::vector<Component*>& items = passes[k].items;
    const int32_t at = c->passIndex[k];
    if (at >= 0 && at < static_cast<int32_t>(items.size()) && items[at] == c) {
        items[at] = nullptr;
        passes[k].holes = true;
    }
    c->passIndex[k] = -1;
}

void Engine::Internal::RemoveRunning(Component* c) {
    for (int k = 0; k < kPasses; ++k)
        LeavePass(c, k);
}

// Closes the gaps and keeps the call order: A, null, B becomes A, B, and B's remembered place
// changes from 2 to 1. It does nothing during a pass, whose loop relies on places staying put.
void Engine::Internal::CompactRunning() {
    if (iterating) return;
    for (int k = 0; k < kPasses; ++k) {
        PassList& list = passes[k];
        if (!list.holes) continue;
        size_t w = 0;
        for (Component* c : list.items)
            if (c) {
                c->passIndex[k] = static_cast<int32_t>(w);
                list.items[w++] = c;
            }
        list.items.resize(w);
        list.holes = false;
    }
}

template <class F>
void Engine::Internal::RunPass(int k, const char* name, F&& call) {
    // A counter, not a flag, so a pass started inside another does not let compaction in when the
    // inner one ends.
    ++iterating;
    std::vector<Component*>& items = passes[k].items;
    // Components enabled during the pass wait for the next one.
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = items[i];
        // Null means the component left during the pass. One whose OnStart has not run yet is
        // passed over, so OnStart comes before any per-frame call.
        if (!c || !c->started) continue;
        try {
            call(c);
        } catch (const std::exception& e) {
            LogCallError(c, name, e.what());
        }
        // Still listed means still alive; the base call clears the bit of a pass the component has no use
        // for.
        if (items[i] == c && !(c->passes & (1u << k))) LeavePass(c, k);
    }
    --iterating;
}

// Runs OnCreate the first time, even for a disabled component, then OnEnable if the component may
// run. Everything is checked again in between, because OnCreate may destroy the component or
// switch it or its object off.
void Engine::Internal::AwakeAndEnable(Component* c) {
    Ref<Component> ref(c);
    if (!c->created) {
        c->created = true;
        Call(c, "OnCreate", [&] { c->OnCreate(); });
    }
    if (!ref || !c->enabled_ || c->enabledState || !c->owner->activeInHierarchy() || c->owner->destroyPending)
        return;
    // State and lists are set before the call, so an OnEnable that disables its own component
    // finds it enabled and is properly undone.
    c->enabledState = true;
    AddRunning(c);
    Call(c, "OnEnable", [&] { c->OnEnable(); });
}

// Returns early unless OnEnable had its turn, which keeps the two calls in pairs.
void Engine::Internal::Disable(Component* c) {
    if (!c->enabledState) return;
    c->enabledState = false;
    RemoveRunning(c);
    Call(c, "OnDisable", [&] { c->OnDisable(); });
}

void Engine::Internal::ActivateTree(GameObject* go) {
    Ref<GameObject> self(go);
    // A snapshot: a component may add or destroy others while it wakes.
    std::vector<Ref<Component>> wake;
    for (auto& c : go->components)
        wake.emplace_back(c.get());
    for (auto& c : wake) {
        // An earlier component may have destroyed or deactivated the object. The reference is
        // tested first, since `go` may no longer be valid.
        if (!self || !go->activeInHierarchy()) return;
        if (c) AwakeAndEnable(c.get());
    }
    std::vector<Ref<GameObject>> children;
    for (Transform* t : go->transform.children())
        children.emplace_back(t->gameObject());
    for (auto& child : children)
        if (child && child->activeInHierarchy()) ActivateTree(child.get());
}

void Engine::Internal::DeactivateTree(GameObject* go) {
    Ref<GameObject> self(go);
    // Goes by index and tests `self` each time, since an OnDisable may add components or destroy
    // the object.
    for (size_t i = 0; i < go->components.size() && self; ++i) {
        Component* c = go->components[i].get();
        StopOwnedBy(c);
        Disable(c);
    }
    if (!self) return;
    std::vector<Ref<GameObject>> children;
    for (Transform* t : go->transform.children())
        children.emplace_back(t->gameObject());
    for (auto& child : children)
        if (child && child->activeSelf()) DeactivateTree(child.get());
}

void Engine::Internal::DestroyRoots(Scene& scene) {
    // Reversed once, so that each root in turn, first to last, leaves the list from its end.
    std::reverse(scene.roots.begin(), scene.roots.end());
    // Each call takes its root off the list, which is what ends the loop. Roots added to this
    // scene by an OnDestroy are destroyed too.
    while (!scene.roots.empty())
        DestroyObjectTree(scene.roots.back());
}

// Takes down children first, then disables every component before the first OnDestroy, so in
// OnDestroy no component of the object is still running.
void Engine::Internal::DestroyObjectTree(GameObject* go) {
    go->destroyPending = true;
    // As with the roots: children go first to last, each from the end of the list, which so never holds a
    // freed child (the order is reversed only while the parent goes).
    std::vector<Transform*>& children = go->transform.children_;
    std::reverse(children.begin(), children.end());
    while (!children.empty())
        DestroyObjectTree(children.back()->gameObject());
    // By index: OnDisable and OnDestroy may add components to the object on its way out.
    for (size_t i = 0; i < go->components.size(); ++i) {
        Component* c = go->components[i].get();
        StopOwnedBy(c);
        Disable(c);
    }
    for (size_t i = 0; i < go->components.size(); ++i) {
        Component* c = go->components[i].get();
        // OnDestroy goes only to components that had OnCreate. The flag is cleared first, so a
        // nested destroy cannot call it twice.
        if (c->created) {
            c->created = false;
            Call(c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    // Children were freed above; detach this object from its parent or scene and free it.
    if (Transform* p = go->transform.parent_)
        RemoveEntry(p->children_, &go->transform);
    else if (go->scene_)
        RemoveEntry(go->scene_->roots, go);
    go->transform.parent_ = nullptr;
    // Everything is marked dead before anything is freed. The erase below then frees the object
    // with its components, and `go` is invalid after it.
    for (auto& c : go->components)
        c->MarkDead();
    go->MarkDead();
    objects.erase(go);
}

// An object goes with its whole tree; a component goes alone, with the same sequence of calls, and
// its owner stays. Other kinds of target are left untouched.
void Engine::Internal::DestroyNow(Object* target) {
    if (auto* go = dynamic_cast<GameObject*>(target)) return DestroyObjectTree(go);
    auto* c = dynamic_cast<Component*>(target);
    if (!c) return;
    StopOwnedBy(c);
    Disable(c);
    if (c->created) {
        c->created = false;
        Call(c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    c->MarkDead();
    auto& list = c->owner->components;
    std::erase_if(list, [c](auto& p) { return p.get() == c; });
}

// ---------------------------------------------------------------- frame

namespace {
// Past this a frame would take longer than the time it stands for, and the next one longer still.
constexpr int kMaxPhysicsStepsPerFrame = 10;

// The time scale is set straight by whoever needs it; out of range, it is brought back here, once.
void ClampTimeScale() {
    const float scale = Time::timeScale;
    if (scale >= 0.0f && scale <= kMaxTimeScale) return;
    // NaN fails both comparisons above, so it reaches this line and becomes 1, while -0.5 becomes
    // 0.
    const float clamped = std::isnan(scale) ? 1.0f : std::clamp(scale, 0.0f, kMaxTimeScale);
    Log::Warning("Time scale " + FloatText(scale) + " is outside 0 to " + FloatText(kMaxTimeScale) +
                 "; it is taken as " + FloatText(clamped));
    Time::timeScale = clamped;
}
} // namespace

void Engine::Frame(double realDelta) {
    auto& in = *impl;
    ClampTimeScale();
    Time::frameCount++;
    Time::unscaledDeltaTime = static_cast<float>(realDelta);
    Time::realtimeSinceStartup += realDelta;
    // The cap applies before the scale. With a maximum of 0.1 and a scale of 2, a frame of 0.5
    // seconds advances game time by 0.2, while the unscaled delta stays 0.5.
    Time::deltaTime =
        static_cast<float>(std::min<double>(realDelta, Time::maximumDeltaTime) * Time::timeScale);
    Time::time += Time::deltaTime;

    Input::BeginFrame();
    for (auto* sys : std::vector<EngineSystem*>(in.systems))
        sys->FrameStart();

    in.DropAbandonedLoads();
    for (size_t i = 0; i < in.loads.size(); ++i) {
        // The copied pointer keeps the operation alive while activation runs component code that
        // may change the list.
        auto op = in.loads[i];
        AdvanceLoad(*op);
    }
    // Finished loads leave before OnStart runs, so a new scene's OnStart can already ask for the
    // next scene.
    std::erase_if(in.loads, [](auto& op) { return op->isDone; });

    // An OnStart may enable further components, which join a fresh queue and are started in the
    // next round. After eight rounds the rest wait for the next frame, so an endless chain cannot
    // hang this one.
    for (int rounds = 0; rounds < 8 && !in.startQueue.empty(); ++rounds) {
        auto queue = std::move(in.startQueue);
        in.startQueue.clear();
        for (auto& ref : queue) {
            Component* c = ref.get();
            // Skips the destroyed, the already started and the disabled. A disabled one is not
            // lost: AddRunning queues it again when it is next enabled.
            if (!c || c->started || !c->enabledState) continue;
            c->started = true;
            Call(c, "OnStart", [&] { c->OnStart(); });
        }
    }

    in.physicsAccumulator += Time::deltaTime;
    const float frameDelta = Time::deltaTime;
    // Runs as many fixed steps as the saved-up time covers. At a step of 0.02, a delta of 0.05
    // gives two steps and leaves 0.01 for the next frame. The small tolerance lets a sum that
    // rounding left just short still count as a full step.
    for (int steps = 0; Time::fixedDeltaTime > 0 && in.physicsAccumulator + 1e-7 >= Time::fixedDeltaTime;
         ++steps) {
        if (steps == kMaxPhysicsStepsPerFrame) {
            in.physicsAccumulator = 0; // the rest is dropped rather than owed to the next frame
            break;
        }
        in.physicsAccumulator -= Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        Time::inPhysicsStep = true;
        // During a step deltaTime reads as the fixed step; the frame's own value is put back after
        // the loop, before OnUpdate.
        Time::deltaTime = Time::fixedDeltaTime;
        in.RunPass(Internal::kPhysics, "OnPhysicsStep", [](Component* c) { c->OnPhysicsStep(); });
        for (auto* sys : std::vector<EngineSystem*>(in.systems))
            sys->PhysicsStep(Time::fixedDeltaTime);
        Time::inPhysicsStep = false;
    }
    Time::deltaTime = frameDelta;

    in.RunPass(Internal::kUpdate, "OnUpdate", [](Component* c) { c->OnUpdate(); });
    in.ResumePass(false);
    in.RunPass(Internal::kLate, "OnLateUpdate", [](Component* c) { c->OnLateUpdate(); });
    for (auto* sys : std::vector<EngineSystem*>(in.systems))
        sys->Render();
    in.ResumePass(true);

    // Deferred destroys whose time has come, in the order they were asked for.
    if (!in.destroyQueue.empty()) {
        // Due entries are taken out of the queue before any is destroyed, as OnDestroy may call
        // Destroy and add to it. Such additions wait for the next frame.
        std::vector<Internal::PendingDestroy> due;
        std::erase_if(in.destroyQueue, [&](auto& d) {
            if (d.at > Time::time + 1e-7) return false;
            due.push_back(d);
            return true;
        });
        // The target may be gone already, because it was asked for twice or went with its parent.
        for (auto& d : due)
            if (d.life->target) in.DestroyNow(d.life->target);
    }
    // Compacted last, with no pass running and this frame's destroys done, so the gaps they left
    // are closed as well.
    in.CompactRunning();
    in.CompactRoutines();
}

} // namespace dp
