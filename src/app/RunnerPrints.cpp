// The runner's `print` family for scenes, objects, fields, preferences and data files. Each answers in
// `= VALUE` lines.
#include <algorithm>
#include "app/RunnerArgs.h"
#include "app/RunnerTable.h"
#include "app/Session.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectHeader.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/SaveFile.h"
#include "platform/engine/Serialize.h"
#include "platform/engine/Time.h"
#include "platform/ui/Controls.h"

namespace dp {

namespace {

// Joins the names with single spaces, the separator being left out before the first.
bool PrintScene(RunnerArgs& a) {
    std::string names;
    for (Scene* s : Engine::Get().LoadedScenes())
        names += (names.empty() ? "" : " ") + s->name;
    a.Answer(names);
    return true;
}

// Reports the state in the hierarchy, so an object switched on under an inactive parent answers
// false.
bool PrintActive(RunnerArgs& a) {
    GameObject* go = a.Object(0);
    if (!go) return false;
    a.Answer(go->activeInHierarchy() ? "true" : "false");
    return true;
}

// A Label is looked for first, so an object carrying both kinds answers with the label's text.
bool PrintText(RunnerArgs& a) {
    GameObject* go = a.Object(0);
    if (!go) return false;
    if (auto* l = go->GetComponent<Label>())
        a.Answer(l->text);
    else if (auto* t = go->GetComponent<TextInput>())
        a.Answer(t->text);
    else
        return a.Fail(a.Quoted(0) + " has no text label");
    return true;
}

bool PrintField(RunnerArgs& a) {
    GameObject* go = a.Object(0);
    // Object and ComponentOf have each set the line's error by the time c is null, so the handler
    // returns without wording its own.
    Component* c = go ? a.ComponentOf(*go, 1) : nullptr;
    if (!c) return false;
    // FindField writes its reason into this local string; Fail then copies it into the line's
    // error.
    std::string error;
    FieldRef f = FindField(*c, a[2], error);
    if (!f) return a.Fail(error);
    a.Answer(FieldToText(f));
    return true;
}

bool PrintPref(RunnerArgs& a) {
    a.Answer(Prefs::Describe(a[0]));
    return true;
}

bool PrintTimeScale(RunnerArgs& a) {
    a.Answer(FloatText(Time::timeScale));
    return true;
}

bool PrintFile(RunnerArgs& a) {
    const std::string& name = a[0];
    // Only files directly in the data folder: a name must not reach outside it.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name == "." || name == "..")
        return a.NotA(0, "a file name in the data folder");
    // A missing result answers "absent" and still succeeds, so a scenario can check that a file is
    // not there. Otherwise one final newline is dropped: "a\n" answers "a", and "a\n\n" keeps its
    // first newline.
    auto text = ReadFile(JoinPath(a.session.DataDir(), name));
    if (!text)
        a.Answer("absent");
    else
        a.Answer(!text->empty() && text->back() == '\n' ? text->substr(0, text->size() - 1) : *text);
    return true;
}

// Each line is read off the object's header: its path from the names on the way down, its state from the
// active switches (`active`: this one's and all above it, so the walk asks no object about its parents).
void AnswerSubtree(RunnerArgs& a, GameObject& go, const std::string& path, bool active) {
    // Each type name brings its own leading space, so an object without components ends its line
    // right after the state.
    std::string components;
    for (auto& c : go.Components())
        components += " " + c->TypeName();
    // The parent is answered before the loop below, which gives a depth-first listing with parents
    // ahead of their children.
    a.Answer(QuotePath(path) + (active ? " active" : " inactive") + components);
    for (Transform* t : go.transform.children()) {
        // The header supplies the child's own switch, which is combined with the state handed
        // down: under an inactive parent a child with its switch on is still listed as inactive.
        const ObjectHeader child = ObjectHeader::Of(*t->gameObject());
        AnswerSubtree(a, *t->gameObject(), path + "/" + child.name, active && child.active);
    }
}

// The walk starts from the root's full path and its state in the hierarchy, so a subtree printed
// on its own has the same lines as within the whole tree.
bool PrintTree(RunnerArgs& a) {
    auto tree = [&](GameObject& root) { AnswerSubtree(a, root, root.Path(), root.activeInHierarchy()); };
    if (a.Count() == 0) {
        Engine::Get().ForEachObject([&](GameObject& go) {
            // Objects with a parent are skipped because the recursion from their root reaches
            // them; without this test they would be listed again.
            if (!go.transform.parent()) tree(go);
        });
        return true;
    }
    GameObject* root = a.Object(0);
    if (root) tree(*root);
    // The pointer becomes the result: null means failure, with the error already set by Object.
    return root;
}

// Matches derived types too, as ComponentOf does, and answers nothing but still succeeds when no
// object has the component.
bool PrintFind(RunnerArgs& a) {
    const ComponentDesc* desc = Registry::Find(a[0]);
    if (!desc) return a.Fail("unknown component " + a[0]);
    // In load order: objects kept from earlier scenes were made before the current scene's.
    std::vector<GameObject*> found;
    Engine::Get().ForEachObject([&](GameObject& go) {
        for (auto& c : go.Components())
            if (const ComponentDesc* d = c->Desc(); d && d->IsA(desc)) {
                found.push_back(&go);
                // Leaves the lambda for this object, not the whole search, so an object with two
                // matching components is listed once.
                return;
            }
    });
    // The visiting order of ForEachObject is not relied on; creation indices decide, and equal
    // ones keep the order in which they were found.
    std::stable_sort(found.begin(), found.end(),
                     [](GameObject* x, GameObject* y) { return x->CreationIndex() < y->CreationIndex(); });
    for (GameObject* go : found)
        a.Answer(QuotePath(go->Path()));
    return true;
}

// Initialising this flag registers the commands. The shapes matter to the handlers: the table
// checks the argument count against them before a call, so PrintField can read words 0 to 2
// unchecked, while the brackets of "[PATH]" let PrintTree see a count of 0.
[[maybe_unused]] const bool registered = RunnerTable::Add({
    {"print scene", "", "the loaded scenes' names", PrintScene},
    {"print active", "PATH", "whether the object is active in the hierarchy: `true` or `false`", PrintActive},
    {"print text", "PATH", "the text of the object's label or text input", PrintText},
    {"print field", "PATH COMPONENT FIELD", "a field's value (dotted into records)", PrintField},
    {"print pref", "KEY", "a stored preference (`absent` when there is none)", PrintPref},
    {"print timescale", "", "the time scale", PrintTimeScale},
    {"print file", "NAME", "a file of the data folder (`absent` when there is none)", PrintFile},
    {"print tree", "[PATH]",
     "the objects under PATH (without it, every loaded one), each with its state and "
     "components",
     PrintTree},
    {"print find", "COMPONENT", "the paths of the objects with that component, in load order", PrintFind},
});

} // namespace

} // namespace dp
