// Runner commands on scenes and their objects: pressing buttons, calling and setting what scene hooks reach,
// loading scenes, placing and switching objects.
#include <filesystem>
#include "app/RunnerArgs.h"
#include "app/RunnerTable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Serialize.h"
#include "platform/ui/Controls.h"

namespace dp {

namespace {

bool Click(RunnerArgs& a) {
    // ActiveObject, not Object: a player cannot press something that is switched off, so an
    // inactive target fails the line.
    GameObject* go = a.ActiveObject(0);
    if (!go) return false;
    auto* s = go->GetComponent<Selectable>();
    if (!s) return a.Fail(a.Quoted(0) + " is not a button");
    // This comes before the type test, so a Selectable of another kind answers "not interactable"
    // while it is disabled and fails as "not a button" once enabled.
    if (!s->IsInteractable()) return a.Answer("not interactable"), true;
    if (auto* b = dynamic_cast<Button*>(s))
        b->Press();
    else if (auto* t = dynamic_cast<Toggle*>(s))
        t->Press();
    else
        return a.Fail(a.Quoted(0) + " is not a button");
    return true;
}

// Takes three or four words, the fourth being the argument. The count must agree with the method's
// parameter kind: an extra argument is refused, and so is a missing one.
bool Call(RunnerArgs& a) {
    GameObject* go = a.Object(0);
    Component* c = go ? a.ComponentOf(*go, 1) : nullptr;
    if (!c) return false;
    const std::string method = a[1] + "." + a[2];
    // Desc() is not null here, since ComponentOf returns only components whose description
    // matched.
    const MethodDesc* m = c->Desc()->FindMethod(a[2]);
    if (!m) return a.Fail(a[1] + " has no bindable method " + a[2]);
    if (m->param == ArgKind::None && a.Count() == 4) return a.Fail(method + " takes no argument");
    Arg arg;
    if (m->param != ArgKind::None) {
        if (a.Count() != 4) return a.Fail(method + " needs an argument");
        if (!ParseArg(a[3], m->param, arg)) return a.Fail("'" + a[3] + "' does not fit " + method);
    }
    // The line reports success once the call has been made; the method's own outcome is not part
    // of the result. For a method without a parameter, `arg` is passed as default-constructed.
    Engine::Guard(method.c_str(), [&] { m->call(*c, arg); });
    return true;
}

bool Set(RunnerArgs& a) {
    GameObject* go = a.Object(0);
    Component* c = go ? a.ComponentOf(*go, 1) : nullptr;
    if (!c) return false;
    std::string error;
    FieldRef f = FindField(*c, a[2], error);
    // FindField and FieldFromText share `error`, so whichever step failed supplies the reason. An
    // unresolved field stops the chain before any text is parsed into it.
    return (f && FieldFromText(f, a[3], error)) || a.Fail(error);
}

bool Load(RunnerArgs& a) {
    Engine& engine = Engine::Get();
    // The name is checked before it is used to build a file path, so a word with slashes or dots
    // never reaches the file test below.
    if (!Engine::IsSceneName(a[0]))
        return a.Fail("'" + a[0] + "' is not a scene name (letters, digits, '_' and '-' only)");
    if (!std::filesystem::exists(engine.SceneFile(a[0]))) return a.Fail("no scene named " + a[0]);
    // The loader is reached by its registered name and not by its C++ type, so renaming the
    // component or its LoadScene method breaks this command at run time, not at build time.
    const ComponentDesc* d = Registry::Find("LoadingManager");
    const MethodDesc* load = d ? d->FindMethod("LoadScene") : nullptr;
    Component* loader = nullptr;
    // Compares descriptions for equality, so a component of a derived type does not count. If
    // several loaders exist, the last one visited is used.
    for (Component* c : engine.FindAll<Component>())
        if (d && c->Desc() == d) loader = c;
    if (!loader || !load) return a.Fail("no scene loader in the loaded scenes");
    load->call(*loader, Arg{a[0]});
    return true;
}

// All three coordinates are read before the object is touched, so a bad one leaves it in place.
// They are parsed as doubles and narrowed to the vector's floats.
bool Move(RunnerArgs& a) {
    GameObject* go = a.Object(0);
    if (!go) return false;
    double x = 0, y = 0, z = 0;
    if (!a.Real(1, x) || !a.Real(2, y) || !a.Real(3, z)) return a.Fail("move wants three coordinates");
    go->transform.SetPosition(glm::vec3(x, y, z));
    return true;
}

bool Activate(RunnerArgs& a) {
    // Object is used because an inactive object must be found to be switched on. Asking for the
    // state it already has is not an error.
    GameObject* go = a.Object(0);
    bool active = false;
    if (!go || !a.Bool(1, active)) return false;
    go->SetActive(active);
    return true;
}

// In "call", the brackets mark the argument as optional; Call itself decides from the method
// whether it is needed.
[[maybe_unused]] const bool registered = RunnerTable::Add({
    {"click", "PATH", "press a button as a player would (`= not interactable` when it is not)", Click},
    {"call", "PATH COMPONENT METHOD [ARG]", "run a bindable method as a scene hook would", Call},
    {"set", "PATH COMPONENT FIELD VALUE", "set a field (dotted into records: `gameData.selectedMode`)", Set},
    {"load", "SCENE", "change scene through the scene loader", Load},
    {"move", "PATH X Y Z", "place an object", Move},
    {"activate", "PATH true|false", "switch an object on or off", Activate},
});

} // namespace

} // namespace dp
