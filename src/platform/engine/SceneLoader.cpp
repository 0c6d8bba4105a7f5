/*
 * Turns scene and prefab JSON into game objects in two passes. The first pass walks the object
 * entries, creates the objects and components and fills in plain field values, while references
 * and hook listeners are only noted in lists. The second pass looks up the noted paths once the
 * whole tree stands, so an entry may point at an object written after it. BuildScene runs both
 * passes on a document read beforehand, and InstantiatePrefab runs them in a staging scene and
 * then moves the finished root. Failures travel up as false or null with the reason in `error`,
 * and the first one ends the build.
 */
#include "platform/engine/SceneLoader.h"
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include "platform/engine/Engine.h"
#include "platform/engine/EngineInternal.h"
#include "platform/engine/Hook.h"
#include "platform/engine/JsonFields.h"
#include "platform/engine/ObjectHeader.h"

namespace dp {

namespace {

// A parsed file together with its path, because messages made long after parsing still have to say
// which file they are about.
struct Document {
    std::string file;
    Json json;
};

// Returns null with `error` set both when the file cannot be opened and when it does not parse;
// the two messages differ so that a wrong path is not mistaken for a typing mistake.
std::shared_ptr<Document> ReadDocument(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file;
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto doc = std::make_shared<Document>();
    doc->file = file;
    std::string why;
    if (!ParseJson(ss.str(), doc->json, why)) {
        error = file + ": not valid JSON: " + why;
        return nullptr;
    }
    return doc;
}

// Runs `f` over the members that ObjectHeader describes, giving name, address and type. The list
// of legal keys and the reading of values both go through here, so a member added to the header's
// Describe is accepted and read without a second list to maintain.
template <class F>
void ForEachHeaderMember(ObjectHeader& header, F&& f) {
    FieldsBy<F> v(f);
    header.Describe(v);
}

// The keys an object entry may hold: its header's members and what the object is made of.
const std::set<std::string>& EntryKeys() {
    // Built on the first call and kept. The throwaway header exists just to be described; its
    // values are not used.
    static const std::set<std::string> keys = [] {
        std::set<std::string> k = {"components", "children", "prefab", "overrides", "comment"};
        ObjectHeader header;
        ForEachHeaderMember(header, [&](const char* name, void*, const FieldType&) { k.insert(name); });
        return k;
    }();
    return keys;
}

// A reference field waiting for its target. It holds raw pointers to the field and its type, so
// the component must not be moved or destroyed before Resolve, unless the note is dropped first as
// onDiscard does.
struct PendingRef {
    void* ref;
    const FieldType* type;
    std::string path;
    GameObject* prefabRoot; // "~/..." paths are relative to it
    std::string where;
};

// A hook whose listeners still wait for their targets. The JSON is held by value, so the note does
// not depend on the document, but `hook` is a raw pointer into the component and has the same
// lifetime rule as PendingRef.
struct PendingHook {
    HookBase* hook;
    Json listeners;
    GameObject* prefabRoot;
    std::string where;
};

// Builds the objects of one file, and of the prefabs it names, into a scene that is not activated yet.
class Builder {
public:
    Builder(Scene& s) : scene(s) {}

    bool BuildRoots(const Document& doc, std::string& error) {
        // A document that is not an object yields end() here, so it gets the same message as one
        // that lacks \"objects\".
        auto objects = doc.json.is_object() ? doc.json.find("objects") : doc.json.end();
        if (objects == doc.json.end() || !objects->is_array()) {
            error = doc.file + ": expected an object with an \"objects\" array";
            return false;
        }
        // Beside its objects a scene holds only notes: what script writes it, or a hand-written comment.
        for (auto it = doc.json.begin(); it != doc.json.end(); ++it) {
            // The top-level keys are checked before the first object is built, so a misspelt key
            // fails while the scene is still empty.
            if (it.key() == "objects") continue;
            if (it.key() != "generated" && it.key() != "comment") {
                error = doc.file + ": unknown top-level key \"" + it.key() + "\"";
                return false;
            }
            if (!it->is_string()) {
                error =
                    doc.file + ": \"" + it.key() + "\" must be a string (a note for whoever reads the file)";
                return false;
            }
        }
        for (const Json& o : *objects)
            if (!BuildObject(doc.file, o, nullptr, nullptr, error)) return false;
        return true;
    }

    // Must run after the whole tree is built, since a path may name an object that comes later in
    // the file. Notes are handled in the order they were made: if two remain for one reference
    // field, the later one is set last.
    bool Resolve(std::string& error) {
        for (auto& p : refs)
            if (!ResolveRef(p, error)) return false;
        for (auto& h : hooks)
            if (!WireHook(h, error)) return false;
        return true;
    }

    // Builds one prefab under `parent`, with `instance` supplying the values that differ. `where`
    // describes the place of use and `instanceFile` is the file holding it; both serve the error
    // messages. Returns null on failure, possibly with part of the tree already in the scene.
    GameObject* BuildPrefabInstance(const std::string& name, const Json& instance, GameObject* parent,
                                    const std::string& instanceFile, const std::string& where,
                                    std::string& error) {
        // Holds the prefabs being built at this moment, from the outermost inwards. If A contains
        // B and B contains A, the set is {A, B} when A comes up again, the insert fails and the
        // recursion stops.
        if (!prefabStack.insert(name).second) {
            error = where + ": prefab '" + name + "' contains itself";
            return nullptr;
        }
        std::string file = Engine::Get().ContentRoot() + "/prefabs/" + name + ".json";
        // A scene uses the same prefab many times: read and parse each file once per build.
        auto& doc = prefabDocs[file];
        // `doc` refers to the map's own slot. Nested prefabs add entries to the map while this one
        // is in use, which std::map allows without moving existing elements. A failed read leaves
        // the slot null.
        if (!doc) doc = ReadDocument(file, error);
        GameObject* root = nullptr;
        // A prefab that cannot be read is the instance's mistake: its message leads with where the instance
        // stands.
        bool unusable = !doc;
        if (doc && !doc->json.is_object()) {
            unusable = true;
            error = file + ": a prefab is one object";
        } else if (doc) {
            root = BuildObjectInner(file, doc->json, parent, nullptr, &instance, instanceFile, error);
        }
        // Taken out again once built, so the same prefab can appear many times side by side; only
        // nesting inside itself is refused.
        prefabStack.erase(name);
        // Adds the place of use just when the message lacks it. Say scene.json uses A, A uses B,
        // and a component in B is wrong: the message names B.json, so the inner call leaves it
        // alone, but the call for A finds neither A.json nor scene.json in it and puts
        // \"scene.json: prefab instance 'A'\" in front.
        const bool namesAFile =
            error.find(file) != std::string::npos || error.find(instanceFile) != std::string::npos;
        if (!root && (unusable || !namesAFile)) error = where + ": " + error;
        return root;
    }

private:
    static std::string Context(const std::string& file, const std::string& path) {
        return file + ": object '" + path + "'";
    }
    static std::string Context(const std::string& file, GameObject* go) {
        return Context(file, go ? go->Path() : std::string("?"));
    }

    // Entry point for one element of \"objects\" or \"children\". It sends prefab instances and
    // plain objects down different paths, and both end in BuildObjectInner.
    bool BuildObject(const std::string& file, const Json& o, GameObject* parent, GameObject* prefabRoot,
                     std::string& error) {
        if (!o.is_object()) {
            error = file + ": every entry of \"objects\" and \"children\" must be an object";
            return false;
        }
        if (o.contains("prefab")) {
            if (!o["prefab"].is_string()) {
                error = file + ": \"prefab\" must name a file under prefabs/";
                return false;
            }
            // The label is for messages alone. A \"name\" that is not a string falls back to the
            // prefab's name here and is rejected later, when the object itself is built.
            const std::string label = o.contains("name") && o["name"].is_string()
                                          ? o["name"].get<std::string>()
                                          : o["prefab"].get<std::string>();
            const std::string where = file + ": prefab instance '" + label + "'";
            // The surrounding `prefabRoot` is not handed on: the nested prefab becomes the root
            // for its own \"~/\" paths.
            return BuildPrefabInstance(o["prefab"].get<std::string>(), o, parent, file, where, error) !=
                   nullptr;
        }
        return BuildObjectInner(file, o, parent, prefabRoot, nullptr, file, error) != nullptr;
    }

    // `instance` is the prefab-instance entry whose values override the prefab's own (name, placement, ...).
    // Values written on the instance are reported against `instanceFile`, where they stand.
    GameObject* BuildObjectInner(const std::string& file, const Json& o, GameObject* parent,
                                 GameObject* prefabRoot, const Json* instance,
                                 const std::string& instanceFile, std::string& error) {
        // The instance's value wins as a whole and is not merged with the prefab's. With a prefab
        // named \"Button\" and an instance named \"Play\" the object is called \"Play\"; without a
        // name on the instance it stays \"Button\". \"components\" and \"children\" do not go
        // through here, because the instance adds to those.
        auto get = [&](const std::string& key) -> const Json* {
            if (instance && instance->contains(key)) return &(*instance)[key];
            return o.contains(key) ? &o[key] : nullptr;
        };
        // The file a value came from, for its error: the instance's own values stand in the instance's file.
        auto fileOf = [&](const std::string& key) -> const std::string& {
            return instance && instance->contains(key) ? instanceFile : file;
        };
        const Json* name = get("name");
        if (!name || !name->is_string()) {
            error = fileOf("name") + ": an object " + (parent ? "under '" + parent->Path() + "' " : "") +
                    (name ? "has a \"name\" that is not a string" : "has no \"name\"");
            return nullptr;
        }
        ObjectHeader header;
        header.name = name->get<std::string>();
        // Worked out by hand because the object does not exist yet, and the checks below need a
        // path for their messages.
        const std::string path = parent ? parent->Path() + "/" + header.name : header.name;
        const std::string ctx = Context(file, path);
        // Unknown keys are refused before the object is created. The prefab's entry and the
        // instance's are checked separately so that each mistake is reported against the file it
        // stands in.
        for (const Json* j : {&o, instance}) {
            if (!j) continue;
            for (auto it = j->begin(); it != j->end(); ++it)
                if (!EntryKeys().count(it.key())) {
                    error = Context(j == instance ? instanceFile : file, path) + ": unknown key \"" +
                            it.key() + "\"";
                    return nullptr;
                }
        }
        bool read = true;
        // The visitor cannot be stopped midway, so after a failure `read` turns the remaining
        // members into no-ops, which keeps the first message from being overwritten. \"name\" is
        // skipped because it was read above.
        ForEachHeaderMember(header, [&](const std::string& key, void* value, const FieldType& type) {
            const Json* j = read && key != "name" ? get(key) : nullptr;
            if (!j) return;
            JsonReadContext strict; // no references or hooks in a header
            std::string why;
            read = FromJsonAs("\"" + key + "\"", *j, value, type, strict, why);
            if (!read) error = Context(fileOf(key), path) + ": " + why;
        });
        if (!read) return nullptr;
        GameObject* go = Engine::Get().CreateObject(header.name, &scene);
        if (parent) go->transform.SetParent(&parent->transform, false);
        header.Place(*go);
        go->SetActive(header.active);
        if (!prefabRoot && instance) prefabRoot = go;
        if (instance && prefabRoot != go) prefabRoot = go; // nested prefabs resolve "~/" from their own root
        // The order from here on matters: the prefab's own components and children come first,
        // then those the instance adds, and overrides last, since an override looks up its child
        // and component in what has been built by then.
        if (o.contains("components") && !AddComponents(file, o["components"], go, prefabRoot, error))
            return nullptr;
        if (o.contains("children")) {
            if (!o["children"].is_array()) return error = ctx + ": \"children\" must be an array", nullptr;
            for (const Json& c : o["children"])
                if (!BuildObject(file, c, go, prefabRoot, error)) return nullptr;
        }
        if (instance) {
            // The instance adds its own children and components, then overrides fields inside the prefab.
            const std::string ictx = Context(instanceFile, go);
            if (instance->contains("components") &&
                !AddComponents(instanceFile, (*instance)["components"], go, prefabRoot, error))
                return nullptr;
            if (instance->contains("children")) {
                if (!(*instance)["children"].is_array())
                    return error = ictx + ": \"children\" must be an array", nullptr;
                for (const Json& c : (*instance)["children"])
                    if (!BuildObject(instanceFile, c, go, nullptr, error)) return nullptr;
            }
            if (instance->contains("overrides") &&
                !ApplyOverrides(instanceFile, (*instance)["overrides"], go, error))
                return nullptr;
        }
        return go;
    }

    // Creates the components in list order and fills each one before the next is created. Used for
    // a prefab's own list and for the one on its instance, with `file` telling the messages which
    // of the two it is.
    bool AddComponents(const std::string& file, const Json& list, GameObject* go, GameObject* prefabRoot,
                       std::string& error) {
        const std::string ctx = Context(file, go);
        if (!list.is_array()) {
            error = ctx + ": \"components\" must be an array";
            return false;
        }
        for (const Json& cj : list) {
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                error = ctx + ": every component needs a \"type\"";
                return false;
            }
            const std::string type = cj["type"].get<std::string>();
            const ComponentDesc* desc = Registry::Find(type);
            if (!desc) {
                error = ctx + ": unknown component type '" + type + "'";
                return false;
            }
            // The component is attached before its fields are read, so the addresses noted for
            // references and hooks are those of the component that stays on the object.
            Component* c = go->AddComponent(desc->create());
            if (!ApplyFields(ctx + ", component " + type, cj, *c, prefabRoot, error)) return false;
        }
        return true;
    }

    // Reads the fields of one component, either from its entry or from an override. Plain values
    // are written at once; references and hooks are added to `refs` and `hooks` with the current
    // `prefabRoot`, so that \"~/\" paths are later looked up from the right prefab.
    bool ApplyFields(const std::string& ctx, const Json& fields, Component& c, GameObject* prefabRoot,
                     std::string& error) {
        JsonReadContext rc;
        rc.onRef = [&](void* ref, const FieldType& t, const std::string& path, const std::string& where,
                       std::string&) {
            refs.push_back({ref, &t, path, prefabRoot, ctx + ", field '" + where + "'"});
            return true;
        };
        rc.onHook = [&](HookBase& hook, const Json& value, const std::string& where, std::string&) {
            hooks.push_back({&hook, value, prefabRoot, ctx + ", field '" + where + "'"});
            return true;
        };
        // An override of a list replaces the prefab's: what was noted into the old elements is gone with
        // them.
        rc.onDiscard = [&](const char* begin, const char* end) {
            // The range is half open: for old elements at addresses 100 up to 148, a note at 100
            // is dropped and one at 148 is kept. Without this, Resolve would write through
            // pointers into freed list storage. std::less gives a defined order even for pointers
            // that do not belong to the same array.
            auto inside = [&](const void* p) {
                return std::less_equal<const void*>()(begin, p) && std::less<const void*>()(p, end);
            };
            std::erase_if(refs, [&](const PendingRef& r) { return inside(r.ref); });
            std::erase_if(hooks, [&](const PendingHook& h) { return inside(h.hook); });
        };
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            // \"type\" was used by the caller to choose the component, and \"comment\" is a note
            // for readers; neither is a field.
            if (it.key() == "type" || it.key() == "comment") continue;
            if (it.key() == "enabled") {
                if (!it->is_boolean()) return error = ctx + ": \"enabled\" must be true or false", false;
                c.SetEnabled(it->get<bool>());
                continue;
            }
            std::string err;
            if (!ReadComponentField(c, it.key(), *it, rc, err)) {
                error = ctx + ", " + err;
                return false;
            }
        }
        return true;
    }

    // "overrides": { "Child/Path": { "Component": { "field": value } } }, "." for the instance root.
    bool ApplyOverrides(const std::string& file, const Json& overrides, GameObject* root,
                        std::string& error) {
        const std::string ctx = Context(file, root);
        if (!overrides.is_object()) return error = ctx + ": \"overrides\" must be an object", false;
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            // `root` is the instance's own object, so child paths start below it: \"Panel/Title\"
            // means Title under Panel under the instance.
            GameObject* target = it.key() == "." ? root : nullptr;
            if (!target)
                if (Transform* t = root->transform.Find(it.key())) target = t->gameObject();
            if (!target) return error = ctx + ": override names no child '" + it.key() + "'", false;
            if (!it->is_object())
                return error = ctx + ": override of '" + it.key() + "' must be an object", false;
            for (auto ct = it->begin(); ct != it->end(); ++ct) {
                // \"active\" belongs to the object, not to a component, so it is taken before the
                // component lookup. For example, { \"Panel/Title\": { \"active\": false } }
                // switches off just that child.
                if (ct.key() == "active") {
                    if (!ct->is_boolean())
                        return error = Context(file, target) + ": \"active\" must be true or false", false;
                    target->SetActive(ct->get<bool>());
                    continue;
                }
                Component* c = nullptr;
                // The first component of that type is taken; when an object carries two of the
                // same type, the second cannot be reached by an override.
                for (auto& comp : target->Components())
                    if (comp->TypeName() == ct.key()) {
                        c = comp.get();
                        break;
                    }
                if (!c)
                    return error = Context(file, target) + ": no component " + ct.key() + " to override",
                           false;
                if (!ct->is_object())
                    return error = Context(file, target) + ": override must be an object", false;
                // Passing `root` makes \"~/\" in an overriding value start at the instance's root,
                // as it does in the prefab's own fields.
                if (!ApplyFields(Context(file, target) + ", component " + ct.key(), *ct, *c, root, error))
                    return false;
            }
        }
        return true;
    }

    // \"~/Panel/Title\" becomes \"Panel/Title\" below the prefab's root, and \"~\" alone is that
    // root. Other paths start at the roots of the scene being built; for InstantiatePrefab that is
    // the staging scene, so such a path cannot reach objects of the target scene. Returns null
    // when nothing is found.
    GameObject* Lookup(const std::string& path, GameObject* prefabRoot) const {
        if (path.rfind("~/", 0) == 0 && prefabRoot) {
            Transform* t = prefabRoot->transform.Find(path.substr(2));
            return t ? t->gameObject() : nullptr;
        }
        if (path == "~" && prefabRoot) return prefabRoot;
        return scene.Find(path);
    }

    bool ResolveRef(const PendingRef& p, std::string& error) {
        GameObject* go = Lookup(p.path, p.prefabRoot);
        // The type picks from the object what the field can hold. Null with an object present
        // means it has nothing of that kind, which gets a different message from a path that leads
        // nowhere.
        Object* target = go ? p.type->pick(go) : nullptr;
        if (!target) {
            error = p.where + ": " +
                    (go ? "object '" + p.path + "' has no component of the kind the reference needs"
                        : "reference to a missing object '" + p.path + "'");
            return false;
        }
        p.type->setRef(p.ref, target);
        return true;
    }

    // Checks each listener and appends it to the hook's persistent calls in file order. Names and
    // argument kinds are checked here, so a misspelt method stops the load with a message naming
    // the field.
    bool WireHook(const PendingHook& h, std::string& error) {
        for (const Json& l : h.listeners) {
            if (!l.is_object() || !l.contains("target") || !l["target"].is_string() ||
                !l.contains("method") || !l["method"].is_string() || !l.contains("component") ||
                !l["component"].is_string()) {
                error = h.where + ": a listener needs \"target\", \"component\" and \"method\" strings";
                return false;
            }
            PersistentCall call;
            const std::string path = l["target"].get<std::string>();
            GameObject* go = Lookup(path, h.prefabRoot);
            if (!go) return error = h.where + ": listener target '" + path + "' does not exist", false;
            call.target = Ref<GameObject>(go);
            call.component = l["component"].get<std::string>();
            call.method = l["method"].get<std::string>();
            ArgKind param = ArgKind::None;
            // GameObject is handled apart from the registry lookup that serves component types.
            // SetActive is the one method accepted for it, and it takes a bool.
            if (call.component == "GameObject") {
                if (call.method != "SetActive")
                    return error = h.where + ": GameObject has no bindable method " + call.method, false;
                param = ArgKind::Bool;
            } else {
                const ComponentDesc* d = Registry::Find(call.component);
                if (!d)
                    return error = h.where + ": listener names unknown component " + call.component, false;
                const MethodDesc* m = d->FindMethod(call.method);
                if (!m)
                    return error = h.where + ": " + call.component + " has no bindable method " + call.method,
                           false;
                // The method's declared parameter decides what the written argument must convert
                // to.
                param = m->param;
            }
            // An argument is optional. When given, it is first read as whatever kind the JSON
            // holds and then converted to the parameter's kind; failing either step fails the
            // load.
            if (l.contains("arg")) {
                Arg raw;
                if (!JsonToArg(l["arg"], raw) || !ConvertArg(raw, param, call.arg))
                    return error = h.where + ": listener " + call.component + "." + call.method +
                                   " has an argument of the wrong kind",
                           false;
                call.hasArg = true;
            }
            h.hook->persistent.push_back(std::move(call));
        }
        return true;
    }

    // Not owned; it must outlive the builder.
    Scene& scene;
    std::vector<PendingRef> refs;
    std::vector<PendingHook> hooks;
    // Names of the prefabs currently being built, used to detect one that contains itself.
    std::set<std::string> prefabStack;
    // Parsed prefab files by path. The cache lives as long as the builder, so a later build reads
    // the files afresh.
    std::map<std::string, std::shared_ptr<Document>> prefabDocs;
};

} // namespace

// Does the reading and parsing without creating objects, so a load can be split into stages. The
// result is a shared_ptr<void> so that callers can hold it without knowing Document; it still
// destroys the right type.
std::shared_ptr<void> ReadSceneDocument(const std::string& file, std::string& error) {
    return ReadDocument(file, error);
}

// `document` must be a non-null result of ReadSceneDocument, because the cast back is unchecked
// and the pointer is used straight away. On false, `scene` may hold a partly built tree, which is
// left to the caller.
bool BuildScene(const std::shared_ptr<void>& document, Scene& scene, std::string& error) {
    auto doc = std::static_pointer_cast<Document>(document);
    Builder b(scene);
    return b.BuildRoots(*doc, error) && b.Resolve(error);
}

// Returns the new root, or null with `error` set. A null `scene` means the active scene, or a
// newly created one when none is active.
GameObject* InstantiatePrefab(const std::string& prefab, Scene* scene, std::string& error) {
    Engine& engine = Engine::Get();
    if (!scene) scene = engine.ActiveScene();
    if (!scene) scene = engine.CreateScene("scene");
    // Build into a staging scene so nothing wakes before its references are set.
    Scene staging;
    Builder b(staging);
    // The empty instance overrides nothing, yet its presence marks the object as a prefab root,
    // which is what makes \"~/\" paths work.
    GameObject* root =
        b.BuildPrefabInstance(prefab, Json::object(), nullptr, prefab, "prefab " + prefab, error);
    if (root && !b.Resolve(error)) root = nullptr;
    if (!root) {
        // Loops over a copy, because destroying a root can change the list being walked. The
        // staging scene is a local, so a half-built tree has to be gone before this returns.
        for (GameObject* r : std::vector<GameObject*>(staging.Roots()))
            engine.DestroyImmediate(r);
        return nullptr;
    }
    // Straight to the target scene's roots, so it wakes with its final path and parent.
    engine.internal().MoveRoot(root, *scene);
    return root;
}

} // namespace dp
