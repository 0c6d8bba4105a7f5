#pragma once
#include <cstdlib>
#include <cstring>

namespace dp {

// The savings the renderer makes, each one switchable so that the drawing benchmark can time frames with and
// without it in the same rounds. All are on; DROPPOINT_RENDER_OFF (a comma list of the names below) turns
// some off from the start.
struct RenderLevers {
    bool skipCovered = true;     // "cover": nothing under a full-screen opaque advertisement or inspector
    bool skipUnderPanels = true; // "panel": nothing under a panel whose image covers the screen opaquely
    bool minimapWhenChanged =
        true; // "minimap": the map's picture is drawn again only when something in it moved
    bool autoQuality =
        true; // "autoquality": the quality lowered while frames run slow, until the player picks

    static RenderLevers& Get() {
        static RenderLevers levers = FromEnvironment();
        return levers;
    }

private:
    static RenderLevers FromEnvironment() {
        RenderLevers l;
        const char* off = std::getenv("DROPPOINT_RENDER_OFF");
        if (!off) return l;
        auto has = [off](const char* name) {
            const size_t n = std::strlen(name);
            for (const char* p = off; (p = std::strstr(p, name)); p += n)
                if ((p == off || p[-1] == ',') && (p[n] == ',' || p[n] == '\0')) return true;
            return false;
        };
        l.skipCovered = !has("cover");
        l.skipUnderPanels = !has("panel");
        l.minimapWhenChanged = !has("minimap");
        l.autoQuality = !has("autoquality");
        return l;
    }
};

} // namespace dp
