// The quality the window draws at until the player picks one.
#include <gtest/gtest.h>
#include "platform/render/AutoQuality.h"

namespace dp::test {
namespace {

// Feeds `frames` frames of `ms` each at `level` and returns the level it ends at.
int Feed(AutoQuality& q, int level, double ms, int frames, bool chosen = false) {
    for (int i = 0; i < frames; ++i)
        level = q.Note(ms, level, chosen);
    return level;
}

TEST(AutoQuality, LowersALevelAtATimeWhileFramesRunSlowAndNeverPastTheLowest) {
    struct Case {
        double ms;
        int frames, from, expected;
        const char* why;
    } cases[] = {
        {8.0, 900, 2, 2, "fast frames keep the level"},
        {20.0, AutoQuality::kFrames - 1, 2, 2, "no verdict before a whole sample"},
        {20.0, AutoQuality::kFrames, 2, 1, "one slow sample lowers one level"},
        {20.0, 2 * AutoQuality::kFrames, 2, 0, "each level is measured afresh"},
        {40.0, 20 * AutoQuality::kFrames, 2, 0, "never below the lowest"},
        {AutoQuality::kBudgetMs, 900, 2, 2, "at the budget is within it"},
    };
    for (const Case& c : cases) {
        AutoQuality q;
        EXPECT_EQ(Feed(q, c.from, c.ms, c.frames), c.expected) << c.why;
    }
}

TEST(AutoQuality, AFewSlowFramesInASampleDoNotLowerItButMoreDo) {
    AutoQuality q;
    // A scene's arrival: a handful of long frames among quick ones.
    int level = Feed(q, 2, 60.0, 5);
    level = Feed(q, level, 8.0, AutoQuality::kFrames - 5);
    EXPECT_EQ(level, 2);
    level = Feed(q, level, 30.0, AutoQuality::kFrames / 5);
    level = Feed(q, level, 8.0, AutoQuality::kFrames - AutoQuality::kFrames / 5);
    EXPECT_EQ(level, 1) << "a fifth of the frames slow is past the 90th percentile";
}

TEST(AutoQuality, APlayersPickIsNeverLowered) {
    AutoQuality q;
    EXPECT_EQ(Feed(q, 2, 50.0, 10 * AutoQuality::kFrames, true), 2);
    // Slow frames before the pick do not count after it.
    AutoQuality r;
    int level = Feed(r, 2, 50.0, AutoQuality::kFrames - 1);
    level = Feed(r, level, 50.0, 1, true);
    EXPECT_EQ(Feed(r, level, 8.0, AutoQuality::kFrames), 2);
}

} // namespace
} // namespace dp::test
