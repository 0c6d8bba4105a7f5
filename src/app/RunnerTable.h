#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace dp {

class RunnerArgs;
class Session;

// Every scenario command, registered at start-up by each subsystem's runner file. A command's name is one
// word, or two for a family read by its first word (`print scene`, `print audio`): a later file extends a
// family by registering another two-word name.
class RunnerTable {
public:
    // Answers through `args` and returns false with the error set for a bad line.
    using Handler = std::function<bool(RunnerArgs& args)>;
    struct Command {
        std::string name;
        // The arguments as the usage shows them: `PATH X Y Z`, `on|off`, a trailing `[ARG]` optional.
        std::string shape;
        std::string help; // one line
        Handler handler;

        std::string Usage() const { return shape.empty() ? name : name + " " + shape; }
    };

    // Adds commands; a name registered twice is a programming error and stops the program at start-up.
    // Returns true, to initialise a file's registration flag.
    static bool Add(std::initializer_list<Command> commands);
    static const std::vector<Command>& Commands();
    // One line a command, usage and help, in name order.
    static std::string Help();

    // Runs the command named by `words` (the whole line split); false with `error` for a bad line.
    static bool Run(Session& session, const std::vector<std::string>& words, std::string& error);
};

} // namespace dp
