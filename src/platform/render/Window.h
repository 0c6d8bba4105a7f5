#pragma once
#include <memory>
#include <string>
#include <glm/glm.hpp>
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"

struct SDL_Window;

namespace dp {

class Camera;
class MinimapView;
class UiRenderer;
class SceneRenderer;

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
    int Width() const { return width; }
    // Hands an address to the system's browser or store. SDL answers success even when nothing opened it, so
    // its answer is not taken as proof.
    static void OpenInBrowser(const std::string& address);
    int Height() const { return height; }
    // What the last drawn frame asked of the GL: draw calls and triangles, world, minimap and UI together.
    struct FrameStats {
        int batches = 0;
        int64_t triangles = 0;
    };
    FrameStats LastFrameStats() const { return lastStats; }

private:
    void ResizeTargets();
    static void SizeTarget(unsigned int& fb, unsigned int& color, unsigned int& depth, int w, int h);

    SDL_Window* window = nullptr;
    void* context = nullptr;
    std::unique_ptr<UiRenderer> ui;
    std::unique_ptr<SceneRenderer> scene;
    // The world is drawn at the quality's render scale into its own target, then stretched onto the frame.
    unsigned int sceneBuffer = 0, sceneColor = 0, sceneDepth = 0;
    int sceneWidth = 0, sceneHeight = 0;
    // The minimap's picture: drawn from above every few frames into a texture the overlay shows.
    unsigned int mapBuffer = 0, mapColor = 0, mapDepth = 0;
    int mapSize = 0, mapAge = 0;
    Ref<MinimapView> mapShown;
    void DrawMinimaps();
    void SizeMapTarget(int size);
    void DrawWorld(const Camera& camera);
    unsigned int frameBuffer = 0, colorBuffer = 0, depthBuffer = 0;
    int width = 0, height = 0;
    bool minimized = false;
    bool presented = false;
    FrameStats lastStats;
};

} // namespace dp
