/*
 * Rounds the shadow map size to one that can be drawn, warns at creation about shadow and fog
 * settings that will not be used as written, and lists the fields for reflection; the stored
 * values themselves are never changed.
 */
#include "platform/graphics/Environment.h"
#include <algorithm>
#include <bit>
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace dp {

int Environment::ShadowResolution() const {
    // Clamping comes first, so a negative size becomes 256 before the unsigned cast. Both limits
    // are powers of two, so rounding down stays in range: 3000 gives 2048.
    const int side = std::clamp(static_cast<int>(shadowResolution), 256, 4096);
    return static_cast<int>(std::bit_floor(static_cast<unsigned>(side)));
}

void Environment::OnCreate() {
    const std::string where = TypeName() + " on '" + gameObject()->Path() + "'";
    if (ShadowResolution() != shadowResolution)
        Log::Warning(where + ": shadowResolution " + std::to_string(shadowResolution) + " is drawn as " +
                     std::to_string(ShadowResolution()) + " (a power of two, 256 to 4096)");
    // FogEnd() then puts the end at fogStart + 1: 90 and 90 draw as 90 to 91.
    if (fogEnd <= fogStart)
        Log::Warning(where + ": fogEnd " + std::to_string(fogEnd) + " is not beyond fogStart " +
                     std::to_string(fogStart));
}

void Environment::Describe(TypeInfo<Environment>& t) {
    t.Field("zenithColor", &Environment::zenithColor);
    t.Field("horizonColor", &Environment::horizonColor);
    t.Field("sunGlow", &Environment::sunGlow);
    t.Field("fogColor", &Environment::fogColor);
    t.Field("fogStart", &Environment::fogStart);
    t.Field("fogEnd", &Environment::fogEnd);
    t.Field("shadowDistance", &Environment::shadowDistance);
    t.Field("shadowResolution", &Environment::shadowResolution);
}

DP_COMPONENT(Environment);

} // namespace dp
