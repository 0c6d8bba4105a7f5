#pragma once
#include <algorithm>
#include <vector>

namespace dp {

// The quality the game draws at until the player picks one: lowered a level at a time (a smaller render
// scale first of all) while the drawn frames run slower than the budget, so that a wide phone screen holds
// 60 frames a second. Only frames that draw the world count; it never raises the level again, so the picture
// does not change back and forth.
class AutoQuality {
public:
    static constexpr int kFrames = 90;        // frames a verdict is taken over
    static constexpr double kBudgetMs = 13.0; // of a 16.7 ms frame, the rest left to the game itself
    static constexpr double kShare = 0.9;     // the frame below which this share of them lie

    // The level to draw the next frame at, after a world frame of `ms` drawn at `level`.
    int Note(double ms, int level, bool chosen) {
        if (chosen || level <= 0) {
            times.clear();
            return level;
        }
        times.push_back(ms);
        if (static_cast<int>(times.size()) < kFrames) return level;
        std::vector<double> sorted = times;
        times.clear();
        std::sort(sorted.begin(), sorted.end());
        const double slow = sorted[static_cast<size_t>(kShare * (kFrames - 1))];
        return slow > kBudgetMs ? level - 1 : level;
    }

private:
    std::vector<double> times;
};

} // namespace dp
