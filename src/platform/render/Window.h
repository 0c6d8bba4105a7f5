#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <glm/glm.hpp>
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/render/AutoQuality.h"
#include "platform/render/MotionSensor.h"
#include "platform/render/RenderTarget.h"

struct SDL_Window;

namespace dp {

class Camera;
class MinimapView;
class UiRenderer;
class SceneRenderer;
struct WindowEvent;

// The desktop window: an SDL window with a GL 3.3 context, drawn once a frame by the engine's render pass.
// Its events become the input model and the app's focus, pause and quit notifications.
class Window : public EngineSystem {
public:
    Window();
    ~Window() override;

    // Opens the window (offscreen with SDL_VIDEODRIVER=offscreen). False with `error` when there is no
    // display.
    bool Open(int width, int height, std::string& error);
    void Close();
    bool IsOpen() const { return window != nullptr; }

    // Turns pending SDL events into input and app notifications; call before each frame.
    void PumpEvents();
    void Render() override;
    // Makes the drawn frame W x H pixels; false with `error` when the window cannot take that size.
    bool Resize(int w, int h, std::string& error);
    // Writes the last drawn frame as a PNG.
    bool SaveScreenshot(const std::string& path, std::string& error);
    // One pixel of the last drawn frame as RGBA, origin bottom left.
    glm::u8vec4 ReadPixel(int x, int y) const;
    int Width() const { return frame.Width(); }
    int Height() const { return frame.Height(); }
    // Hands an address to the system's browser or store. SDL answers success even when nothing opened it, so
    // its answer is not taken as proof.
    static void OpenInBrowser(const std::string& address);
    // What the last drawn frame asked of the GL: draw calls and triangles, world, minimap and UI together.
    struct FrameStats {
        int batches = 0;
        int64_t triangles = 0;
    };
    FrameStats LastFrameStats() const { return lastStats; }

private:
    // Takes the window's drawable size as the frame's and the input's screen size.
    void FollowDrawableSize();
    void Apply(const WindowEvent& e);
    void DrawMinimaps();
    void DrawWorld(const Camera& camera);

    SDL_Window* window = nullptr;
    void* context = nullptr;
    std::unique_ptr<UiRenderer> ui;
    std::unique_ptr<SceneRenderer> scene;
    // Everything is drawn into the frame's target first, so a screenshot reads a finished frame. Its colour
    // is shown on the window by the UI's own program: the driver's blit would first have to build shaders of
    // its own, the slowest part of the first frame on a software renderer.
    RenderTarget frame{false};
    // The world is drawn at the quality's render scale into its own target, then stretched onto the frame.
    RenderTarget scaledWorld;
    // The minimap's picture: drawn from above every few frames into a texture the overlay shows.
    RenderTarget map;
    int mapAge = 0;
    uint64_t mapDigest = 0; // of what the picture shows (SceneRenderer::TopDownDigest)
    Ref<MinimapView> mapShown;
    bool minimized = false;
    bool presented = false;
    FrameStats lastStats;
    // The quality chosen from the frame times until the player picks one (AutoQuality), per screen size.
    void NoteFrameTime(uint64_t start);
    AutoQuality autoQuality;
    std::pair<int, int> autoSize{0, 0};
    std::map<std::pair<int, int>, int> settled;
    int startLevel = -1;
    MotionSensor motion; // the tilt steering reads
};

} // namespace dp
