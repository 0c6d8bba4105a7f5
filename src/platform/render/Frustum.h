#pragma once
#include <glm/glm.hpp>

namespace dp {

// The six planes of a view's clip volume, for throwing away what lies wholly outside it.
struct Frustum {
    glm::vec4 planes[6];

    explicit Frustum(const glm::mat4& viewProjection) {
        const glm::mat4 m = glm::transpose(viewProjection);
        planes[0] = m[3] + m[0];
        planes[1] = m[3] - m[0];
        planes[2] = m[3] + m[1];
        planes[3] = m[3] - m[1];
        planes[4] = m[3] + m[2];
        planes[5] = m[3] - m[2];
    }
    // False only when the box lies wholly behind one plane.
    bool MayShow(const glm::vec3& lo, const glm::vec3& hi) const {
        for (const glm::vec4& p : planes) {
            const glm::vec3 far(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
            if (glm::dot(glm::vec3(p), far) + p.w < 0) return false;
        }
        return true;
    }
    // The world box around a local box carried by `toWorld`.
    static void WorldBox(const glm::mat4& toWorld, const glm::vec3& lo, const glm::vec3& hi, glm::vec3& outLo,
                         glm::vec3& outHi) {
        const glm::vec3 centre = glm::vec3(toWorld * glm::vec4((lo + hi) * 0.5f, 1.0f));
        const glm::vec3 half = (hi - lo) * 0.5f;
        glm::vec3 extent(0.0f);
        for (int c = 0; c < 3; ++c)
            extent += glm::abs(glm::vec3(toWorld[c])) * half[c];
        outLo = centre - extent;
        outHi = centre + extent;
    }
};

} // namespace dp
