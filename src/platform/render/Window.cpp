#include "platform/render/Window.h"
#include "platform/render/DrawRecorder.h"
#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>
#include "platform/engine/AppServices.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderLevers.h"
#include "platform/render/SdkOverlayPainter.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/UiRenderer.h"
#include "platform/render/WindowEvent.h"
#include "platform/graphics/Camera.h"
#include "platform/packages/Minimap.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectLayout.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace dp {

// Both renderers exist before there is a GL context; their Init waits for Open.
Window::Window() : ui(std::make_unique<UiRenderer>()), scene(std::make_unique<SceneRenderer>()) {}

Window::~Window() {
    Close();
}

bool Window::Open(int w, int h, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    // A tap is a touch; SDL must not also turn it into mouse clicks.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Everything is drawn into targets of our own; the window's buffer only shows the finished frame.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    window = SDL_CreateWindow("Drop Point", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_SetSwapInterval(0); // the engine's clock paces the frames
    if (!ui->Init(error) || !scene->Init(error)) {
        Close();
        return false;
    }
    SDL_StartTextInput();
    FollowDrawableSize();
    Engine::Get().AddSystem(this);
    return true;
}

void Window::Close() {
    if (!window) return;
    Engine::Get().RemoveSystem(this);
    if (context) {
        ui->Shutdown();
        scene->Shutdown();
        map.Release();
        mapShown.reset();
        scaledWorld.Release();
        frame.Release();
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    SDL_DestroyWindow(window);
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// The one way the frame changes size: the window was made, resized by the runner, or resized by its user.
void Window::FollowDrawableSize() {
    int w = 1, h = 1;
    SDL_GL_GetDrawableSize(window, &w, &h);
    frame.Resize(w, h);
    Input::SetScreenSize({static_cast<float>(frame.Width()), static_cast<float>(frame.Height())});
}

bool Window::Resize(int w, int h, std::string& error) {
    if (!window) return error = "no window to resize", false;
    SDL_SetWindowSize(window, w, h);
    FollowDrawableSize();
    if (Width() == w && Height() == h) return true;
    error = "the window could not be made " + std::to_string(w) + "x" + std::to_string(h) + " (it is " +
            std::to_string(Width()) + "x" + std::to_string(Height()) + ")";
    return false;
}

void Window::PumpEvents() {
    if (!window) return;
    AppServices& app = AppServices::Get();
    if (!app.touchScreen && SDL_GetNumTouchDevices() > 0) app.touchScreen = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        glm::ivec2 units(1);
        SDL_GetWindowSize(window, &units.x, &units.y);
        Apply(TranslateEvent(e, {Width(), Height()}, units));
    }
    motion.Poll();
}

void Window::Apply(const WindowEvent& e) {
    using App = WindowEvent::App;
    Engine& engine = Engine::Get();
    switch (e.app) {
    case App::None:
        break;
    case App::Quit:
        AppServices::Get().Quit();
        break;
    case App::FocusLost:
    case App::FocusGained:
        engine.SendAppFocus(e.app == App::FocusGained);
        break;
    case App::Minimized:
        minimized = true;
        engine.SendAppPause(true);
        break;
    case App::Restored:
        if (minimized) engine.SendAppPause(false);
        minimized = false;
        break;
    case App::Resized:
        FollowDrawableSize();
        break;
    case App::Background:
    case App::Foreground:
        engine.SendAppPause(e.app == App::Background);
        break;
    }
    if (e.input) {
        if (e.input->kind == InputEvent::Kind::Touch) AppServices::Get().NoteTouch();
        Input::Queue(*e.input);
    }
    if (e.edit == WindowEvent::Edit::None) return;
    GameObject* selected = EventSystem::Selected();
    auto* field = selected ? selected->GetComponent<TextInput>() : nullptr;
    if (!field || !field->IsInteractable()) return;
    if (e.edit == WindowEvent::Edit::Append) return field->SetText(field->text + e.text);
    if (field->text.empty()) return;
    // Backspace takes away the last character, all of its UTF-8 bytes.
    std::string s = field->text;
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80)
        s.pop_back();
    if (!s.empty()) s.pop_back();
    field->SetText(s);
}

void Window::Render() {
    if (!window || minimized) return;
    const Uint64 start = SDL_GetPerformanceCounter();
    scene->stats = {};
    ui->drawCalls = 0;
    const int width = Width(), height = Height();
    // Under a full-screen advertisement nothing else shows: the world, the minimap and the canvases wait.
    const bool covered =
        RenderLevers::Get().skipCovered &&
        SdkOverlayPainter::CoversScreen({static_cast<float>(width), static_cast<float>(height)});
    // Under a panel that covers the whole screen opaquely (the loading screen), the world and the minimap
    // wait as well, and the canvases are drawn from that panel up.
    const bool panelCovers = !covered && RenderLevers::Get().skipUnderPanels && ui->FindCover(width, height);
    if (!covered && !panelCovers) {
        scene->BeginFrame();
        // The minimap's own target first, so the frame's target is bound once and the driver flushes less.
        DrawMinimaps();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, frame.Framebuffer());
    glViewport(0, 0, width, height);
    // The world covers the whole frame (cleared to its camera's colour); without one, the app's navy.
    const Camera* camera = covered || panelCovers ? nullptr : Camera::main();
    if (camera && camera->isActiveAndEnabled()) {
        DrawWorld(*camera);
    } else if (!covered && !panelCovers) {
        glClearColor(0.07f, 0.09f, 0.16f, 1.0f);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, frame.Framebuffer());
    ui->Draw(width, height, covered);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ui->Present(frame.Color(), width, height);
    lastStats = {scene->stats.drawCalls + ui->drawCalls, scene->stats.triangles + ui->drawCalls * 2};
    SDL_GL_SwapWindow(window);
    DrawRecorder::EndFrame();
    if (camera && camera->isActiveAndEnabled() && RenderLevers::Get().autoQuality) NoteFrameTime(start);
    if (!presented) {
        presented = true;
        // For the start-up benchmark: the moment the first frame reached the screen, on the monotonic clock.
        if (SDL_getenv("DROPPOINT_REPORT_FIRST_FRAME")) {
            timespec t{};
            clock_gettime(CLOCK_MONOTONIC, &t);
            std::fprintf(stderr, "first frame presented at %lld.%09ld\n", static_cast<long long>(t.tv_sec),
                         t.tv_nsec);
        }
    }
}

// Each screen size keeps the level its frames settled at; a size not seen yet starts from the level the game
// began with (a window turned or resized is another screen).
void Window::NoteFrameTime(uint64_t start) {
    AppServices& app = AppServices::Get();
    const int width = Width(), height = Height();
    if (app.qualityChosen) return;
    if (startLevel < 0) startLevel = app.qualityLevel;
    const std::pair<int, int> size{width, height};
    if (size != autoSize) {
        autoSize = size;
        autoQuality = AutoQuality();
        const auto it = settled.find(size);
        app.qualityLevel = it != settled.end() ? it->second : startLevel;
    }
    const double ms = 1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - start) /
                      static_cast<double>(SDL_GetPerformanceFrequency());
    const int level = autoQuality.Note(ms, app.qualityLevel, false);
    if (level == app.qualityLevel) return;
    Log::Info("Frames run slow at " + std::to_string(width) + "x" + std::to_string(height) +
              ": drawn at quality " + std::to_string(level) + " until a quality is picked");
    app.qualityLevel = level;
    settled[size] = level;
}

// At full scale the world goes straight into the frame; scaled, into its own target stretched onto it.
void Window::DrawWorld(const Camera& camera) {
    const SceneRenderer::Quality q = SceneRenderer::QualityFor(AppServices::Get().qualityLevel);
    const int width = Width(), height = Height();
    const int sw = std::max(1, static_cast<int>(width * q.renderScale));
    const int sh = std::max(1, static_cast<int>(height * q.renderScale));
    if (sw == width && sh == height) {
        scene->Draw(camera, {sw, sh}, q);
        return;
    }
    scaledWorld.Resize(sw, sh);
    glBindFramebuffer(GL_FRAMEBUFFER, scaledWorld.Framebuffer());
    scene->Draw(camera, {sw, sh}, q);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scaledWorld.Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame.Framebuffer());
    gl::Blit(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
}

// The map from above changes little from one frame to the next: it is drawn every few frames, at the size it
// is shown (at most kMapSize, half that at the lowest quality); the markers over it move every frame.
void Window::DrawMinimaps() {
    constexpr int kMapSize = 256, kEvery = 4;
    MinimapView* view = nullptr;
    for (MinimapView* v : scene->Minimaps())
        if (v->IsShowing()) {
            view = v; // one minimap on screen at a time
            break;
        }
    if (!view) {
        mapShown.reset();
        return;
    }
    const auto* layout = view->GetComponent<RectLayout>();
    const float shown =
        layout ? std::max(layout->ScreenRect().size.x, layout->ScreenRect().size.y) : kMapSize;
    const float quality = AppServices::Get().qualityLevel <= 0 ? 0.5f : 1.0f;
    const int size = std::clamp(static_cast<int>(std::ceil(shown * quality)), 32, kMapSize);
    // While nothing in its picture changes (the car stands, the game is paused), the picture is kept.
    const uint64_t digest =
        RenderLevers::Get().minimapWhenChanged ? scene->TopDownDigest(*view->minimapCamera, {size, size}) : 0;
    if (mapShown.get() == view && size == map.Width()) {
        if (++mapAge < kEvery) return;
        if (RenderLevers::Get().minimapWhenChanged && digest == mapDigest) return;
    }
    map.Resize(size, size);
    mapShown = Ref<MinimapView>(view);
    mapAge = 0;
    mapDigest = digest;
    glBindFramebuffer(GL_FRAMEBUFFER, map.Framebuffer());
    scene->DrawTopDown(*view->minimapCamera, {size, size});
    ui->SetMinimapPicture(view, map.Color());
}

// A failure is only logged; the caller gets no result.
void Window::OpenInBrowser(const std::string& address) {
    if (SDL_OpenURL(address.c_str()) != 0) Log::Warning("Could not open " + address + ": " + SDL_GetError());
}

glm::u8vec4 Window::ReadPixel(int x, int y) const {
    glm::u8vec4 p(0);
    if (!window) return p;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.Framebuffer());
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return p;
}

bool Window::SaveScreenshot(const std::string& path, std::string& error) {
    if (!window) {
        error = "no window to take a screenshot of";
        return false;
    }
    const int width = Width(), height = Height();
    std::vector<unsigned char> px(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.Framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    for (size_t i = 3; i < px.size(); i += 4)
        px[i] = 255;
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), width, height, 4, px.data(), width * 4)) {
        error = "could not write " + path;
        return false;
    }
    return true;
}

} // namespace dp
