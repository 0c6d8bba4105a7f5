#pragma once
// Screen rectangles that must keep apart: none leaves the screen, none covers another.
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "platform/engine/Engine.h"
#include "platform/ui/RectLayout.h"

namespace dp::test {

struct Shown {
    GameObject* object;
    Rect rect;
};

// The common part of two rectangles; none when they only touch.
inline std::optional<Rect> Intersection(const Rect& a, const Rect& b) {
    const glm::vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max(), b.max());
    if (hi.x - lo.x <= 0.5f || hi.y - lo.y <= 0.5f) return std::nullopt;
    return Rect{lo, hi - lo};
}

inline std::string Describe(const Shown& s) {
    std::ostringstream o;
    o << s.object->Path() << " [" << s.rect.min.x << "," << s.rect.min.y << " " << s.rect.size.x << "x"
      << s.rect.size.y << "]";
    return o.str();
}

// Every rectangle inside the screen and off every other, except the pairs `related` lets overlap.
inline void ExpectApart(const std::vector<Shown>& shown, glm::vec2 screen, const std::string& view,
                        const std::function<bool(const Shown&, const Shown&)>& related = {}) {
    const Rect whole{{0, 0}, screen};
    for (size_t i = 0; i < shown.size(); ++i) {
        const Shown& a = shown[i];
        EXPECT_TRUE(whole.Contains(a.rect.min) && whole.Contains(a.rect.max()))
            << view << ": off screen " << Describe(a);
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Shown& b = shown[j];
            if (related && related(a, b)) continue;
            EXPECT_FALSE(Intersection(a.rect, b.rect))
                << view << ": " << Describe(a) << " overlaps " << Describe(b);
        }
    }
}

} // namespace dp::test
