// The bot's failures: a step it cannot do in time names itself and what it waited for, and a car it cannot
// drive on says where it is stuck and what blocks it, without getting round it.
#include <algorithm>
#include <csignal>
#include "app/Bot.h"
#include "app/BotLevel.h"
#include "app/BotMoves.h"
#include "app/BotPlan.h"
#include "app/BotDriver.h"
#include "app/LaunchOptions.h"
#include "core/Harness.h"

namespace dp::test {

namespace {

const volatile std::sig_atomic_t kNoStop = 0;

struct BotRun {
    TempFolder dir;
    Harness game{dir.path, [] {
                     Session::Options o;
                     o.seed = 7;
                     o.now = "2026-03-10T18:30:00";
                     return o;
                 }()};
    std::vector<std::string> errors;

    int Play(std::vector<BotStep> steps, BotCondition condition = {}) {
        Bot bot(
            *game.session, [this](const std::string& l) { game.lines.push_back(l); },
            [this](const std::string& l) { errors.push_back(l); }, kNoStop);
        return bot.Play(std::move(steps), std::move(condition));
    }
    std::string Failure() const {
        for (const auto& l : game.lines)
            if (l.find("' failed: ") != std::string::npos) return l;
        return {};
    }
};

void Append(std::vector<BotStep>& to, std::vector<BotStep> more) {
    for (auto& s : more)
        to.push_back(std::move(s));
}

} // namespace

TEST(Bot, AStepThatCannotBeDoneNamesItselfAndWhatItWaitedFor) {
    BotRun run;
    ASSERT_TRUE(run.game.started) << run.game.startError;
    std::vector<BotStep> steps = BotPlan::FirstStart();
    steps.push_back(BotMoves::Tap("tap the missing button", "Canvas/MainMenuPanel/NoSuchButton"));
    EXPECT_EQ(run.Play(std::move(steps)), 1);
    EXPECT_EQ(run.Failure(),
              "autoplay: step 'tap the missing button' failed: not done within 30.00 s, waiting "
              "for Canvas/MainMenuPanel/NoSuchButton (it is not shown)");
    EXPECT_FALSE(run.game.Logged("autoplay: reached the end"));
    ASSERT_EQ(run.errors.size(), 1u); // the wall time, kept out of the log
    EXPECT_NE(run.errors[0].find("wall time"), std::string::npos);
}

TEST(Bot, ACarBlockedOnItsRouteIsStuckAndSaysWhatBlocksIt) {
    BotRun run;
    ASSERT_TRUE(run.game.started) << run.game.startError;
    std::vector<BotStep> steps = BotPlan::FirstStart();
    std::vector<BotStep> level = BotPlan::StoryLevel();
    const auto talk = std::find_if(level.begin(), level.end(),
                                   [](const BotStep& s) { return s.name == "listen to the dispatcher"; });
    ASSERT_NE(talk, level.end());
    // A wall planted across the avenue between the car and the first parking spot, after the city's
    // navigation was built, so the way still leads through it.
    level.insert(talk + 1, {"plant a wall across the avenue", 1, [](Bot& bot) {
                                std::string error;
                                return bot.session.Execute("move City/Edge/WallEast 30 0.6 0", error);
                            }});
    Append(steps, std::move(level));
    EXPECT_EQ(run.Play(std::move(steps)), 1);
    const std::string failure = run.Failure();
    EXPECT_EQ(failure.rfind("autoplay: step 'drive to the parking spot' failed: the car is stuck at ", 0), 0u)
        << failure;
    EXPECT_NE(failure.find("blocked by City/Edge/WallEast"), std::string::npos) << failure;
    EXPECT_EQ(std::count_if(run.game.lines.begin(), run.game.lines.end(),
                            [](const std::string& l) { return l.find("backing up") != std::string::npos; }),
              3);
    // It drove into the wall and no further: the car is still on its near side.
    std::istringstream car(run.game.Ask("print position Car"));
    float x = 0;
    car >> x;
    EXPECT_LT(x, 30.0f);
}

// A condition is the runner's own lines: one the runner refuses stops the run there and is named, whether it
// comes at the start or during a step.
TEST(Bot, AConditionLineTheRunnerRefusesStopsTheRunAndIsNamed) {
    struct Case {
        BotCondition condition;
        const char* failure;
    } cases[] = {
        {{"slower", "", {"ads fill all off", "ads latency 99"}, {}, false},
         "autoplay: the condition's line 'ads latency 99' failed: ads latency takes 0 to 60 seconds"},
        {{"later", "", {}, {{1, "the network goes strange", "online sometimes"}}, false},
         "autoplay: step 'watch the splash screen' failed: the condition's line 'online sometimes' failed: "
         "usage: online on|off"},
    };
    for (Case& c : cases) {
        BotRun run;
        ASSERT_TRUE(run.game.started) << run.game.startError;
        EXPECT_EQ(run.Play(BotPlan::FirstStart(), c.condition), 1) << c.condition.name;
        EXPECT_TRUE(run.game.Logged(c.failure)) << c.condition.name;
        EXPECT_FALSE(run.game.Logged("autoplay: reached the end")) << c.condition.name;
    }
}

TEST(Bot, ItsLaunchOptionNamesAConditionAndGoesWithTheBot) {
    struct Case {
        std::vector<const char*> args;
        const char* why; // empty when the options are taken
    } cases[] = {
        {{"--autoplay", "--headless", "--condition", "offline-start"}, ""},
        {{"--autoplay", "--condition", "rain"},
         "--condition needs one of no-fill, slow-fill, fail-show, offline-start, consent-accept, "
         "consent-decline, "
         "consent-fail"},
        {{"--autoplay", "--condition"}, "--condition needs one of no-fill"},
        {{"--headless", "--condition", "no-fill"}, "--condition is what the bot plays under: add --autoplay"},
        {{"--autoplay", "--headless", "--campaign"}, ""},
        {{"--campaign"}, "--campaign is what the bot plays: add --autoplay"},
        // By touch: a steering a finger can give, and only with the bot.
        {{"--autoplay", "--headless", "--touch", "arrows"}, ""},
        {{"--autoplay", "--campaign", "--touch", "wheel"}, ""},
        {{"--autoplay", "--touch", "tilt"}, ""},
        {{"--autoplay", "--touch", "joystick"}, "--touch needs arrows, wheel or tilt"},
        {{"--autoplay", "--touch"}, "--touch needs arrows, wheel or tilt"},
        {{"--headless", "--touch", "wheel"}, "--touch is how the bot plays: add --autoplay"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"droppoint"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        LaunchOptions options;
        std::string why;
        EXPECT_EQ(options.Read(static_cast<int>(argv.size()), argv.data(), why), !*c.why) << c.args.back();
        EXPECT_TRUE(why.starts_with(c.why)) << why;
    }
}

} // namespace dp::test

namespace dp::test {

// The driver's way over the city's lanes: it turns round in the road rather than go round a block, keeps on
// where the end is ahead, and pulls over to a bay on the far kerb rather than come back round to it.
TEST(Bot, DrivesTheLanesTheShortWayTurningRoundWhereThatPays) {
    BotRun run;
    ASSERT_TRUE(run.game.started) << run.game.startError;
    std::vector<BotStep> steps = BotPlan::FirstStart();
    std::vector<BotStep> level = BotPlan::StoryLevel();
    const auto inLevel = std::find_if(level.begin(), level.end(),
                                      [](const BotStep& s) { return s.name == "wait for the level"; });
    ASSERT_NE(inLevel, level.end());
    level.erase(inLevel + 1, level.end());
    Append(steps, std::move(level));
    struct Case {
        const char* what;
        glm::vec3 at, heading, end;
        bool turnsRound;
        float most; // metres the way may take
    };
    // The avenue at z 0 runs east-west; its eastbound lanes are at z -1.5 and -4.5, the kerb lane outermost.
    const Case cases[] = {
        {"an end behind, on the same kerb", {40, 0, -4.5f}, {1, 0, 0}, {20, 0, -4.5f}, true, 60},
        {"an end ahead, on the same kerb", {20, 0, -4.5f}, {1, 0, 0}, {50, 0, -4.5f}, false, 40},
        {"an end ahead, on the far kerb", {20, 0, -4.5f}, {1, 0, 0}, {50, 0, 4.5f}, false, 45},
    };
    std::vector<std::string> seen;
    steps.push_back({"work out the ways", 1, [&](Bot&) {
                         for (const Case& c : cases) {
                             NavMeshPath way;
                             if (!BotDriver::LaneWay(c.at, c.heading, c.end, way)) {
                                 seen.push_back(std::string(c.what) + ": no way");
                                 continue;
                             }
                             const glm::vec3 first = way.corners.size() > 1 ? way.corners[1] : c.end;
                             const bool back = glm::dot(first - c.at, c.heading) < 0;
                             if (back != c.turnsRound || way.Length() > c.most)
                                 seen.push_back(std::string(c.what) + ": " +
                                                (back ? "turns round" : "keeps on") + ", " +
                                                std::to_string(way.Length()) + " m");
                         }
                         return true;
                     }});
    EXPECT_EQ(run.Play(std::move(steps)), 0) << run.Failure();
    EXPECT_TRUE(seen.empty()) << seen.front();
}

// A gate's code is noted as the dialogue says it: in digits, or spelt out, after the word "code".
TEST(Bot, ReadsAGateCodeFromTheDialogue) {
    const std::pair<const char*, const char*> cases[] = {
        {"There's a keypad beside the gate on Crown Avenue. The code is 0427.", "0427"},
        {"The code is the year of my favourite poem: one, nine, five, eight.", "1958"},
        {"The Code is Zero, three, 7, 1, and hurry.", "0371"},
        {"Zero, four, two, seven. Got it.", ""}, // no code named: the words alone are no code
        {"I forgot the code!", ""},
    };
    for (const auto& [line, code] : cases)
        EXPECT_EQ(BotLevel::CodeIn(line), code) << line;
}

} // namespace dp::test
