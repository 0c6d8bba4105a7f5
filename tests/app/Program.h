#pragma once
// Runs the droppoint program as a child process, as a shell or CI would.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace dp::test {

struct ProgramRun {
    int status = -1; // the exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

inline std::string FileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// `args` are shell words; `folder` receives the scenario and the captured output.
inline ProgramRun RunProgram(const std::string& args, const std::string& folder) {
    const std::string out = folder + "/stdout.txt", err = folder + "/stderr.txt";
    const std::string command =
        std::string("'") + DP_PROGRAM + "' " + args + " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    ProgramRun run;
    if (raw != -1 && WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
    run.out = FileText(out);
    run.err = FileText(err);
    return run;
}

inline std::string WriteScenario(const std::string& folder, const std::string& text) {
    const std::string path = folder + "/scenario.txt";
    std::ofstream(path) << text;
    return path;
}

} // namespace dp::test
