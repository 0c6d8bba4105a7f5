#include "app/Session.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include "platform/audio/AudioSource.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/SaveFile.h"
#include "platform/engine/Serialize.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"

namespace dp {

namespace fs = std::filesystem;

Session::Session(Options o, Output output) : options(std::move(o)), out(std::move(output)) {}

Session::~Session() {
    Log::RemoveListener(logListener);
    Engine::Get().Reset();
    Prefs::Close();
    DeviceClock::UseSystemTime();
    Log::SetConsoleOutput(true);
}

bool Session::Start(std::string& error) {
    Log::SetConsoleOutput(false);
    logListener = Log::AddListener(
        [this](const LogLine& l) { out(std::string(LogLevelName(l.level)) + ": " + l.text); });

    std::error_code ec;
    if (options.dataDir.empty()) {
        std::string pattern = (fs::temp_directory_path(ec) / "droppoint-run-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            error = "cannot create a temporary data folder";
            return false;
        }
        options.dataDir = pattern;
    } else if (!fs::is_directory(options.dataDir, ec)) {
        fs::create_directories(options.dataDir, ec);
        if (ec) {
            error = "cannot create the data folder " + options.dataDir + ": " + ec.message();
            return false;
        }
    }
    auto owned = std::make_unique<HeadlessAppServices>(options.dataDir);
    services = owned.get();
    services->echo = [this](const std::string& line) { out(line); };
    AppServices::Install(std::move(owned));

    Engine& engine = Engine::Get();
    engine.Reset();
    ResetAudio();
    engine.SetContentRoot(options.contentDir.empty() ? std::string(DP_CONTENT_DIR) : options.contentDir);
    if (!options.beforeFrame) Input::SetScreenSize({1920.0f, 1080.0f});

    if (!options.now.empty()) {
        auto t = DeviceClock::Parse(options.now);
        if (!t) {
            error = "--now wants YYYY-MM-DDTHH:MM:SS, not '" + options.now + "'";
            return false;
        }
        DeviceClock::Set(*t);
    } else {
        DeviceClock::UseSystemTime();
    }
    Random::Seed(options.seed ? *options.seed : std::random_device{}());
    if (options.realClock)
        clock = std::make_unique<RealClock>();
    else
        clock = std::make_unique<ManualClock>(1.0 / 60.0);

    Prefs::Open(options.dataDir);
    std::string sceneError;
    if (!engine.LoadSceneNow("splash", &sceneError)) {
        error = "the first scene could not be loaded: " + sceneError;
        return false;
    }
    return true;
}

void Session::Frame() {
    if (quitting) return;
    if (options.beforeFrame) options.beforeFrame();
    Engine::Get().Frame(clock->NextFrame(AppServices::Get().targetFrameRate));
    if (services->quitRequested) QuitNow();
}

void Session::RunFrames(int64_t frames) {
    for (int64_t i = 0; i < frames && !quitting; ++i)
        Frame();
}

void Session::RunSeconds(double seconds) {
    RunFrames(std::llround(seconds * 60.0));
}

void Session::QuitNow() {
    if (quitting) return;
    Engine::Get().SendAppQuit();
    quitting = true;
}

// ---------------------------------------------------------------- scenario lines

bool Session::Tokenize(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                error = "unclosed double quote";
                return false;
            }
            words.push_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' &&
                   line[end] != '#')
                ++end;
            words.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

namespace {

bool ParseDouble(const std::string& s, double& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(v);
}

bool ParseInt(const std::string& s, int64_t& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

GameObject* ObjectAt(const std::string& path, std::string& error) {
    GameObject* go = Engine::Get().FindPath(path);
    if (!go) error = "no object at " + QuotePath(path);
    return go;
}

Component* ComponentOn(GameObject& go, const std::string& type, std::string& error) {
    const ComponentDesc* desc = Registry::Find(type);
    if (!desc) {
        error = "unknown component " + type;
        return nullptr;
    }
    for (auto& c : go.Components())
        if (const ComponentDesc* d = c->Desc(); d && d->IsA(desc)) return c.get();
    error = QuotePath(go.Path()) + " has no " + type;
    return nullptr;
}

std::string ComponentList(const GameObject& go) {
    std::string s;
    for (auto& c : go.Components())
        s += " " + c->TypeName();
    return s;
}

} // namespace

namespace {
std::map<std::string, Session::Command>& Commands() {
    static std::map<std::string, Session::Command> commands;
    return commands;
}
std::map<std::string, Session::Command>& Prints() {
    static std::map<std::string, Session::Command> prints;
    return prints;
}
} // namespace

void Session::AddCommand(const std::string& name, Command handler) {
    Commands()[name] = std::move(handler);
}
void Session::AddPrint(const std::string& what, Command handler) {
    Prints()[what] = std::move(handler);
}

bool Session::Execute(const std::string& line, std::string& error) {
    std::vector<std::string> w;
    if (!Tokenize(line, w, error)) return false;
    if (w.empty()) return true;
    const std::string& cmd = w[0];
    auto args = [&](size_t n, const char* usage) {
        if (w.size() == n + 1) return true;
        error = std::string("usage: ") + usage;
        return false;
    };
    Engine& engine = Engine::Get();

    if (cmd == "run") {
        double s = 0;
        if (!args(1, "run SECONDS")) return false;
        if (!ParseDouble(w[1], s) || s < 0) return error = "'" + w[1] + "' is not a number of seconds", false;
        RunSeconds(s);
    } else if (cmd == "frames") {
        int64_t n = 0;
        if (!args(1, "frames N")) return false;
        if (!ParseInt(w[1], n) || n < 0) return error = "'" + w[1] + "' is not a number of frames", false;
        RunFrames(n);
    } else if (cmd == "click") {
        if (!args(1, "click PATH")) return false;
        GameObject* go = ObjectAt(w[1], error);
        if (!go) return false;
        if (!go->activeInHierarchy()) return error = QuotePath(w[1]) + " is not active", false;
        auto* s = go->GetComponent<Selectable>();
        if (!s) return error = QuotePath(w[1]) + " is not a button", false;
        if (!s->IsInteractable()) return Answer("not interactable"), true;
        if (auto* b = dynamic_cast<Button*>(s))
            b->Press();
        else if (auto* t = dynamic_cast<Toggle*>(s))
            t->Press();
        else
            return error = QuotePath(w[1]) + " is not a button", false;
    } else if (cmd == "call") {
        if (w.size() != 4 && w.size() != 5) return error = "usage: call PATH COMPONENT METHOD [ARG]", false;
        GameObject* go = ObjectAt(w[1], error);
        Component* c = go ? ComponentOn(*go, w[2], error) : nullptr;
        if (!c) return false;
        const MethodDesc* m = c->Desc()->FindMethod(w[3]);
        if (!m) return error = w[2] + " has no bindable method " + w[3], false;
        Arg arg;
        if (m->param == ArgKind::None && w.size() == 5)
            return error = w[2] + "." + w[3] + " takes no argument", false;
        if (m->param != ArgKind::None) {
            if (w.size() != 5) return error = w[2] + "." + w[3] + " needs an argument", false;
            if (!ParseArg(w[4], m->param, arg))
                return error = "'" + w[4] + "' does not fit " + w[2] + "." + w[3], false;
        }
        Engine::Guard((w[2] + "." + w[3]).c_str(), [&] { m->call(*c, arg); });
    } else if (cmd == "set") {
        if (!args(4, "set PATH COMPONENT FIELD VALUE")) return false;
        GameObject* go = ObjectAt(w[1], error);
        Component* c = go ? ComponentOn(*go, w[2], error) : nullptr;
        if (!c) return false;
        FieldRef f = FindField(*c, w[3], error);
        if (!f || !FieldFromText(f, w[4], error)) return false;
    } else if (cmd == "key") {
        if (!args(1, "key NAME")) return false;
        Input::QueueKeyTap(w[1]);
    } else if (cmd == "touch") {
        double x = 0, y = 0;
        if (!args(2, "touch X Y")) return false;
        if (!ParseDouble(w[1], x) || !ParseDouble(w[2], y))
            return error = "touch wants two pixel coordinates", false;
        Input::QueueTap({static_cast<float>(x), static_cast<float>(y)});
    } else if (cmd == "online") {
        if (!args(1, "online on|off")) return false;
        if (w[1] != "on" && w[1] != "off") return error = "usage: online on|off", false;
        services->reachability =
            w[1] == "on" ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
    } else if (cmd == "app") {
        if (!args(1, "app background|foreground|focus-lost|focus-gained|quit")) return false;
        if (w[1] == "background")
            engine.SendAppPause(true);
        else if (w[1] == "foreground")
            engine.SendAppPause(false);
        else if (w[1] == "focus-lost")
            engine.SendAppFocus(false);
        else if (w[1] == "focus-gained")
            engine.SendAppFocus(true);
        else if (w[1] == "quit")
            QuitNow();
        else
            return error = "usage: app background|foreground|focus-lost|focus-gained|quit", false;
    } else if (cmd == "load") {
        if (!args(1, "load SCENE")) return false;
        if (!fs::exists(engine.SceneFile(w[1]))) return error = "no scene named " + w[1], false;
        auto loaders = engine.FindAll<Component>();
        const MethodDesc* load = nullptr;
        Component* loader = nullptr;
        if (const ComponentDesc* d = Registry::Find("LoadingManager"))
            for (Component* c : loaders)
                if (c->Desc() == d) {
                    loader = c;
                    load = d->FindMethod("LoadScene");
                }
        if (!loader || !load) return error = "no scene loader in the loaded scenes", false;
        load->call(*loader, Arg{w[1]});
    } else if (cmd == "clock") {
        if (!args(1, "clock YYYY-MM-DDTHH:MM:SS")) return false;
        auto t = DeviceClock::Parse(w[1]);
        if (!t) return error = "'" + w[1] + "' is not a date and time YYYY-MM-DDTHH:MM:SS", false;
        DeviceClock::Set(*t);
    } else if (cmd == "move") {
        double x = 0, y = 0, z = 0;
        if (!args(4, "move PATH X Y Z")) return false;
        GameObject* go = ObjectAt(w[1], error);
        if (!go) return false;
        if (!ParseDouble(w[2], x) || !ParseDouble(w[3], y) || !ParseDouble(w[4], z))
            return error = "move wants three coordinates", false;
        go->transform.SetPosition(glm::vec3(x, y, z));
    } else if (cmd == "activate") {
        if (!args(2, "activate PATH true|false")) return false;
        GameObject* go = ObjectAt(w[1], error);
        if (!go) return false;
        if (w[2] != "true" && w[2] != "false") return error = "usage: activate PATH true|false", false;
        go->SetActive(w[2] == "true");
    } else if (cmd == "timescale") {
        double v = 0;
        if (!args(1, "timescale VALUE")) return false;
        if (!ParseDouble(w[1], v) || v < 0) return error = "'" + w[1] + "' is not a time scale", false;
        Time::timeScale = static_cast<float>(v);
    } else if (cmd == "print") {
        return Print(w, error);
    } else if (auto it = Commands().find(cmd); it != Commands().end()) {
        return it->second(
            *this, w, [this](const std::string& v) { Answer(v); }, error);
    } else {
        error = "unknown command '" + cmd + "'";
        return false;
    }
    return true;
}

bool Session::Print(const std::vector<std::string>& w, std::string& error) {
    if (w.size() < 2) return error = "usage: print WHAT ...", false;
    const std::string& what = w[1];
    Engine& engine = Engine::Get();
    auto args = [&](size_t n, const char* usage) {
        if (w.size() == n + 2) return true;
        error = std::string("usage: print ") + usage;
        return false;
    };
    if (what == "scene") {
        if (!args(0, "scene")) return false;
        std::string names;
        for (Scene* s : engine.LoadedScenes())
            names += (names.empty() ? "" : " ") + s->name;
        Answer(names);
    } else if (what == "active") {
        if (!args(1, "active PATH")) return false;
        GameObject* go = ObjectAt(w[2], error);
        if (!go) return false;
        Answer(go->activeInHierarchy() ? "true" : "false");
    } else if (what == "text") {
        if (!args(1, "text PATH")) return false;
        GameObject* go = ObjectAt(w[2], error);
        if (!go) return false;
        if (auto* l = go->GetComponent<Label>())
            Answer(l->text);
        else if (auto* t = go->GetComponent<TextInput>())
            Answer(t->text);
        else
            return error = QuotePath(w[2]) + " has no text label", false;
    } else if (what == "field") {
        if (!args(3, "field PATH COMPONENT FIELD")) return false;
        GameObject* go = ObjectAt(w[2], error);
        Component* c = go ? ComponentOn(*go, w[3], error) : nullptr;
        if (!c) return false;
        FieldRef f = FindField(*c, w[4], error);
        if (!f) return false;
        Answer(FieldToText(f));
    } else if (what == "pref") {
        if (!args(1, "pref KEY")) return false;
        Answer(Prefs::Describe(w[2]));
    } else if (what == "timescale") {
        if (!args(0, "timescale")) return false;
        Answer(FloatText(Time::timeScale));
    } else if (what == "file") {
        if (!args(1, "file NAME")) return false;
        // Only files directly in the data folder: a name must not reach outside it.
        if (w[2].empty() || w[2].find('/') != std::string::npos || w[2].find('\\') != std::string::npos ||
            w[2] == "." || w[2] == "..")
            return error = "'" + w[2] + "' is not a file name in the data folder", false;
        auto text = ReadFile(JoinPath(options.dataDir, w[2]));
        if (!text)
            Answer("absent");
        else
            Answer(!text->empty() && text->back() == '\n' ? text->substr(0, text->size() - 1) : *text);
    } else if (what == "tree") {
        if (w.size() != 2 && w.size() != 3) return error = "usage: print tree [PATH]", false;
        auto line = [&](GameObject& go) {
            Answer(QuotePath(go.Path()) + (go.activeInHierarchy() ? " active" : " inactive") +
                   ComponentList(go));
        };
        if (w.size() == 3) {
            GameObject* root = ObjectAt(w[2], error);
            if (!root) return false;
            auto walk = [&](auto& self, GameObject& go) -> void {
                line(go);
                for (Transform* c : go.transform.children())
                    self(self, *c->gameObject());
            };
            walk(walk, *root);
        } else {
            engine.ForEachObject(line);
        }
    } else if (what == "find") {
        if (!args(1, "find COMPONENT")) return false;
        const ComponentDesc* desc = Registry::Find(w[2]);
        if (!desc) return error = "unknown component " + w[2], false;
        // In load order: objects kept from earlier scenes were made before the current scene's.
        std::vector<GameObject*> found;
        engine.ForEachObject([&](GameObject& go) {
            for (auto& c : go.Components())
                if (const ComponentDesc* d = c->Desc(); d && d->IsA(desc)) {
                    found.push_back(&go);
                    return;
                }
        });
        std::stable_sort(found.begin(), found.end(),
                         [](GameObject* a, GameObject* b) { return a->CreationIndex() < b->CreationIndex(); });
        for (GameObject* go : found) Answer(QuotePath(go->Path()));
    } else if (auto it = Prints().find(what); it != Prints().end()) {
        return it->second(
            *this, w, [this](const std::string& v) { Answer(v); }, error);
    } else {
        error = "unknown print '" + what + "'";
        return false;
    }
    return true;
}

int Session::RunScenario(std::istream& in, const std::function<void(const std::string&)>& err) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string error;
        if (!Execute(line, error)) {
            err("scenario:" + std::to_string(number) + ": " + error);
            return 2;
        }
    }
    return 0;
}

} // namespace dp
