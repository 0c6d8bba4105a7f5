// A save that meets a full disk: a small tmpfs where this machine lets the test mount one, and always a file
// size limit (RLIMIT_FSIZE, the shell's `ulimit -f`) that stops the write the same way.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include "app/Program.h"
#include "core/Harness.h"

namespace dp::test {
namespace {

namespace fs = std::filesystem;

constexpr size_t kRoomLeft = 128 * 1024; // far more than the preferences need, far less than the new record

// Home, a name too long for the room left (set straight into the record: the game itself takes no name so
// long), and the save on the way to the background.
std::string SaveTooBig() {
    return "run 9\nset GameDataManager GameDataManager gameData.username " + std::string(3 * kRoomLeft, 'x') +
           "\napp background\n";
}

// The data folder of a player who has accepted the terms and has a saved record.
void FirstStart(const std::string& folder, const std::string& data) {
    const ProgramRun run = RunProgram(
        "--headless --data-dir " + data + " --scenario " +
            WriteScenario(folder, "ads fill all off\nrun 2.1\nclick "
                                  "Canvas/PrivacyPanel/Window/AcceptButton\nrun 7\napp background\n"),
        folder);
    ASSERT_EQ(run.status, 0) << run.err;
}

// The program with a file size limit, as `ulimit -f` gives it: a write past it fails with EFBIG (the signal
// that would otherwise stop the program is ignored, as a shell that sets the limit leaves it).
ProgramRun RunLimited(const std::string& scenario, const std::string& data, const std::string& folder,
                      rlim_t limit) {
    const std::string out = folder + "/stdout.txt", err = folder + "/stderr.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        const rlimit size{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
        ::signal(SIGXFSZ, SIG_IGN);
        ::execl(DP_PROGRAM, DP_PROGRAM, "--headless", "--scenario", scenario.c_str(), "--data-dir",
                data.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ProgramRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = FileText(out);
    run.err = FileText(err);
    return run;
}

std::vector<std::string> Problems(const std::string& log) {
    std::vector<std::string> found;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("error: ") || line.starts_with("warning: ")) found.push_back(line);
    return found;
}

// The failed save said once what stopped it, left the old file as it was and no temporary file beside it, and
// the next start reads the old record.
void ExpectOldRecordKept(const ProgramRun& run, const std::string& data, const std::string& before,
                         const std::string& why) {
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> expected = {"error: Game data could not be saved: cannot write " + data +
                                               "/gamedata.json: " + why};
    EXPECT_EQ(Problems(run.out), expected) << run.out;
    EXPECT_EQ(FileText(data + "/gamedata.json"), before);
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_EQ(entry.path().filename().string().find("gamedata.json.tmp"), std::string::npos)
            << entry.path();
}

void ExpectNextStartReadsIt(const std::string& folder, const std::string& data) {
    const ProgramRun again = RunProgram(
        "--headless --data-dir " + data + " --scenario " +
            WriteScenario(folder,
                          "frames 1\nprint field GameDataManager GameDataManager gameData.username\n"),
        folder);
    EXPECT_EQ(Problems(again.out), std::vector<std::string>{}) << again.out;
    EXPECT_NE(again.out.find("info: Game data loaded. \n"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("\n= Player0001\n"), std::string::npos) << again.out;
}

TEST(FullDisk, ASavePastAFileSizeLimitKeepsTheOldRecordAndSaysSoOnce) {
    TempFolder dir;
    const std::string data = dir.path + "/data";
    FirstStart(dir.path, data);
    const std::string before = FileText(data + "/gamedata.json");
    ASSERT_NE(before, "");
    const std::string scenario = dir.path + "/save.txt";
    std::ofstream(scenario) << SaveTooBig();
    const ProgramRun run = RunLimited(scenario, data, dir.path, 2 * kRoomLeft);
    ExpectOldRecordKept(run, data, before, std::strerror(EFBIG));
    ExpectNextStartReadsIt(dir.path, data);
}

// Unmounts when the test ends, however it ends.
struct Mounted {
    std::string at;
    ~Mounted() {
        if (!at.empty()) ::umount2(at.c_str(), MNT_DETACH);
    }
};

TEST(FullDisk, ASaveOnAFullTmpfsKeepsTheOldRecordAndSaysSoOnce) {
    TempFolder dir;
    const std::string disk = dir.path + "/disk", data = disk + "/data";
    fs::create_directory(disk);
    Mounted mounted;
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "this machine lets no test mount a tmpfs (" << std::strerror(errno)
                     << "); the file size limit test stands in";
    mounted.at = disk;
    FirstStart(dir.path, data);
    const std::string before = FileText(data + "/gamedata.json");
    ASSERT_NE(before, "");
    // Fill the disk up to the room left.
    std::ofstream filler(disk + "/filler", std::ios::binary);
    const std::string block(4096, '\0');
    while (fs::space(disk).available > kRoomLeft && filler.write(block.data(), block.size()))
        filler.flush();
    filler.close();
    ASSERT_LE(fs::space(disk).available, kRoomLeft);
    const std::string scenario = dir.path + "/save.txt";
    std::ofstream(scenario) << SaveTooBig();
    const ProgramRun run = RunProgram("--headless --scenario " + scenario + " --data-dir " + data, dir.path);
    ExpectOldRecordKept(run, data, before, std::strerror(ENOSPC));
    ExpectNextStartReadsIt(dir.path, data);
}

} // namespace
} // namespace dp::test
