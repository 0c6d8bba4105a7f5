#include "app/RunnerTable.h"
#include <algorithm>
#include <sstream>
#include <stdexcept>
#include "app/RunnerArgs.h"

namespace dp {

namespace {

std::vector<RunnerTable::Command>& Table() {
    static std::vector<RunnerTable::Command> table;
    return table;
}

const RunnerTable::Command* Find(const std::string& name) {
    for (const RunnerTable::Command& c : Table())
        if (c.name == name) return &c;
    return nullptr;
}

bool IsFamily(const std::string& word) {
    return std::any_of(Table().begin(), Table().end(),
                       [&](const RunnerTable::Command& c) { return c.name.starts_with(word + " "); });
}

// How many arguments the shape takes: its words, the bracketed ones optional (a bracket may hold several,
// `[X Y W H]`, which the handler then takes all or none of).
bool FitsShape(const std::string& shape, size_t count) {
    std::istringstream in(shape);
    size_t required = 0, optional = 0;
    bool bracketed = false;
    for (std::string word; in >> word;) {
        if (word.starts_with("[")) bracketed = true;
        ++(bracketed ? optional : required);
        if (word.ends_with("]")) bracketed = false;
    }
    return count >= required && count <= required + optional;
}

// The command the line names and how many of its words that name takes; null with `error` when none.
const RunnerTable::Command* Named(const std::vector<std::string>& w, size_t& nameWords, std::string& error) {
    nameWords = 1;
    if (const RunnerTable::Command* c = Find(w[0])) return c;
    if (!IsFamily(w[0])) return error = "unknown command '" + w[0] + "'", nullptr;
    if (w.size() < 2) return error = "usage: " + w[0] + " WHAT ...", nullptr;
    nameWords = 2;
    const RunnerTable::Command* c = Find(w[0] + " " + w[1]);
    if (!c) error = "unknown " + w[0] + " '" + w[1] + "'";
    return c;
}

} // namespace

bool RunnerTable::Add(std::initializer_list<Command> commands) {
    for (const Command& c : commands) {
        if (Find(c.name)) throw std::logic_error("the runner command '" + c.name + "' is registered twice");
        Table().push_back(c);
    }
    return true;
}

const std::vector<RunnerTable::Command>& RunnerTable::Commands() {
    return Table();
}

std::string RunnerTable::Help() {
    // The help column starts after the usual usage; a longer usage pushes only its own line's help along.
    const size_t column = 34;
    std::vector<const Command*> sorted;
    for (const Command& c : Table())
        sorted.push_back(&c);
    std::sort(sorted.begin(), sorted.end(),
              [](const Command* a, const Command* b) { return a->name < b->name; });
    std::string text;
    for (const Command* c : sorted) {
        const std::string usage = c->Usage();
        const size_t pad = usage.size() + 2 < column ? column - usage.size() : 2;
        text += usage + std::string(pad, ' ') + c->help + "\n";
    }
    return text;
}

bool RunnerTable::Run(Session& session, const std::vector<std::string>& words, std::string& error) {
    if (words.empty()) return true;
    size_t nameWords = 0;
    const Command* c = Named(words, nameWords, error);
    if (!c) return false;
    RunnerArgs args(session, c->name, c->shape, {words.begin() + nameWords, words.end()}, error);
    if (!FitsShape(c->shape, args.Count())) return args.Usage();
    return c->handler(args);
}

} // namespace dp
