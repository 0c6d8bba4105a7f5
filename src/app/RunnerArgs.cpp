/*
 * Turns a line of scenario text into words, and those words into the numbers, choices, objects and
 * components a command handler asks for. Split works on the raw line; the other methods read the
 * stored words by index. A reader reports failure through its result (false, null or -1) and
 * writes its output variable on success alone. Error text goes through Fail into the caller's
 * string, held by reference, so const methods can set it. Words are read with at(), which throws
 * on a missing index, so the argument count has to be checked first.
 */
#include "app/RunnerArgs.h"
#include <charconv>
#include <sstream>
#include "app/Session.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Serialize.h"

namespace dp {

// The class declares usage before shape, so usage is built while argShape still holds its text;
// swapping those members would read a moved-from string.
RunnerArgs::RunnerArgs(Session& s, const std::string& name, std::string argShape, std::vector<std::string> w,
                       std::string& e)
    : session(s), usage(argShape.empty() ? name : name + " " + argShape), shape(std::move(argShape)),
      words(std::move(w)), error(e) {}

bool RunnerArgs::Split(const std::string& line, std::vector<std::string>& words, std::string& error) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        if (blank(line[i])) {
            ++i;
        } else if (line[i] == '#') {
            break;
        } else if (line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string::npos) return error = "unclosed double quote", false;
            // An empty pair of quotes adds an empty word, which still counts as an argument.
            words.push_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            // A quote inside a bare word is an ordinary character, so a"b stays one word; a # ends
            // the word and, on the next pass, the line.
            size_t end = i;
            while (end < line.size() && !blank(line[end]) && line[end] != '#')
                ++end;
            words.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

void RunnerArgs::Answer(const std::string& value) const {
    session.Answer(value);
}

bool RunnerArgs::Fail(const std::string& reason) const {
    error = reason;
    return false;
}

bool RunnerArgs::NotA(size_t i, const std::string& what) const {
    return Fail("'" + words.at(i) + "' is not " + what);
}

bool RunnerArgs::Usage() const {
    return Fail("usage: " + usage);
}

bool RunnerArgs::Real(size_t i, double& value, double lo, double hi) const {
    const std::string& s = words.at(i);
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The p test refuses trailing text: "12px" parses as 12 but stops at the p.
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v) || v < lo || v > hi) return false;
    value = v;
    return true;
}

bool RunnerArgs::Real(size_t i, float& value, float lo, float hi) const {
    double v = 0;
    // 1e39 is finite as a double but too large for a float, so finiteness is tested again after
    // narrowing.
    if (!Real(i, v) || !std::isfinite(static_cast<float>(v))) return false;
    const float f = static_cast<float>(v);
    if (f < lo || f > hi) return false;
    value = f;
    return true;
}

// Both coordinates go into a local first, so a bad second number leaves the caller's point
// untouched.
bool RunnerArgs::Point(size_t i, glm::vec2& point) const {
    glm::vec2 p;
    if (!Real(i, p.x) || !Real(i + 1, p.y)) return false;
    point = p;
    return true;
}

bool RunnerArgs::Integer(size_t i, int64_t& value, int64_t lo, int64_t hi) const {
    const std::string& s = words.at(i);
    int64_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
    value = v;
    return true;
}

// With the shape "X Y down|up" and i = 2, the loop reads three shape words and stops on "down|up";
// the word "up" then gives 1.
int RunnerArgs::Choice(size_t i) const {
    std::istringstream shapeWords(shape);
    std::string place;
    for (size_t n = 0; n <= i; ++n)
        shapeWords >> place;
    std::istringstream alternatives(place);
    std::string alternative;
    for (int index = 0; std::getline(alternatives, alternative, '|'); ++index)
        if (alternative == words.at(i)) return index;
    Usage();
    return -1;
}

bool RunnerArgs::Bool(size_t i, bool& value) const {
    const int index = Choice(i);
    if (index < 0) return false;
    value = index == 0;
    return true;
}

GameObject* RunnerArgs::Object(size_t i) const {
    GameObject* go = Engine::Get().FindPath(words.at(i));
    if (!go) Fail("no object at " + Quoted(i));
    return go;
}

GameObject* RunnerArgs::ActiveObject(size_t i) const {
    GameObject* go = Object(i);
    if (go && !go->activeInHierarchy()) return Fail(Quoted(i) + " is not active"), nullptr;
    return go;
}

Component* RunnerArgs::ComponentOf(GameObject& go, size_t i) const {
    const std::string& type = words.at(i);
    const ComponentDesc* desc = Registry::Find(type);
    if (!desc) return Fail("unknown component " + type), nullptr;
    // The first match in component order wins, and a component without a descriptor is passed
    // over.
    for (auto& c : go.Components())
        if (const ComponentDesc* d = c->Desc(); d && d->IsA(desc)) return c.get();
    Fail(QuotePath(go.Path()) + " has no " + type);
    return nullptr;
}

std::string RunnerArgs::Quoted(size_t i) const {
    return QuotePath(words.at(i));
}

} // namespace dp
