/*
 * Owns the application's SDL window and its OpenGL context, turns SDL events into engine input,
 * and composes each frame. Open creates both, prepares the UI and scene renderers and registers
 * with the engine; Close undoes that and leaves the object closed. PumpEvents feeds pointers,
 * touches, keys and typed text onward and keeps the render targets at the window's size. Render
 * draws the minimap, the world and the UI into an off-screen framebuffer, then shows its colour
 * texture on the window. Screenshots and pixel reads take that same framebuffer, so they still
 * work after the swap.
 */
#include "platform/render/Window.h"
#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <vector>
#include "platform/engine/AppServices.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/UiRenderer.h"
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

// Each failure fills `error` and releases what was made so far. The engine learns of the window
// last, so a failed Open never leaves it registered.
bool Window::Open(int w, int h, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    // A tap is a touch; SDL must not also turn it into mouse clicks.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // SDL reads these attributes when the window and context are created, so they must be set
    // before both.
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
        // The error text is copied before the subsystems are shut down, since later SDL calls may
        // replace it.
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
    // Needs the context just created, which SDL has made current on this thread.
    if (!ui->Init(error) || !scene->Init(error)) {
        Close();
        return false;
    }
    // SDL_TEXTINPUT events, which PumpEvents appends to the selected text field, arrive only while
    // text input is started.
    SDL_StartTextInput();
    ResizeTargets();
    Engine::Get().AddSystem(this);
    return true;
}

// `window` doubles as the open flag: a second call, such as the destructor's after an explicit
// Close, returns at once.
void Window::Close() {
    if (!window) return;
    Engine::Get().RemoveSystem(this);
    // GL objects have to go while their context still exists. When context creation failed there
    // are none, and this whole block is skipped.
    if (context) {
        ui->Shutdown();
        scene->Shutdown();
        if (mapBuffer) glDeleteFramebuffers(1, &mapBuffer);
        if (mapColor) glDeleteTextures(1, &mapColor);
        if (mapDepth) glDeleteRenderbuffers(1, &mapDepth);
        // A zero name means "not made yet" to the sizing functions, so clearing the names lets a
        // later Open create them again. With mapSize at 0, the next minimap size also counts as a
        // change.
        mapBuffer = mapColor = mapDepth = 0;
        mapSize = 0;
        mapShown.reset();
        if (sceneBuffer) glDeleteFramebuffers(1, &sceneBuffer);
        if (sceneColor) glDeleteRenderbuffers(1, &sceneColor);
        if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
        sceneBuffer = sceneColor = sceneDepth = 0;
        if (frameBuffer) glDeleteFramebuffers(1, &frameBuffer);
        if (colorBuffer) glDeleteTextures(1, &colorBuffer);
        if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
        frameBuffer = colorBuffer = depthBuffer = 0;
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    SDL_DestroyWindow(window);
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Everything is drawn into an off-screen target first, so a screenshot reads a finished frame.
void Window::ResizeTargets() {
    // The drawable size is in pixels and can exceed the window size on a high-density display.
    SDL_GL_GetDrawableSize(window, &width, &height);
    // A side of 0 would leave the framebuffer incomplete, so each is at least one pixel.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Input hears the size actually obtained. PumpEvents compares against this value, so a request
    // the system refuses is overwritten here and not repeated on every pump.
    Input::SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    // The frame's colour is a texture, shown on the window by the UI's own program: the driver's blit would
    // first have to build shaders of its own, the slowest part of the first frame on a software renderer.
    if (!frameBuffer) {
        glGenFramebuffers(1, &frameBuffer);
        glGenRenderbuffers(1, &depthBuffer);
    }
    // The texture is replaced at each resize, while the depth renderbuffer keeps its name and only
    // gets new storage. The new texture must therefore be attached again below.
    if (colorBuffer) glDeleteTextures(1, &colorBuffer);
    colorBuffer = gl::Texture(width, height, nullptr, false);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorBuffer, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Success means the drawable area came out at exactly w by h pixels. On a mismatch the targets
// already follow the size that was obtained, so drawing can go on after a false return.
bool Window::Resize(int w, int h, std::string& error) {
    if (!window) return error = "no window to resize", false;
    SDL_SetWindowSize(window, w, h);
    ResizeTargets();
    if (width == w && height == h) return true;
    error = "the window could not be made " + std::to_string(w) + "x" + std::to_string(h) + " (it is " +
            std::to_string(width) + "x" + std::to_string(height) + ")";
    return false;
}

// A colour and depth target of the given size, made on first use.
void Window::SizeTarget(unsigned int& fb, unsigned int& color, unsigned int& depth, int w, int h) {
    // The framebuffer's name stands for all three: they are created together and zeroed together
    // in Close.
    if (!fb) {
        glGenFramebuffers(1, &fb);
        glGenRenderbuffers(1, &color);
        glGenRenderbuffers(1, &depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    // `fb` stays bound on return, so callers bind the target they want next.
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
}

namespace {
// SDL's key name in lower case, so "Left Shift" becomes "left shift". A key SDL has no name for
// gives an empty string.
std::string KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // the bytes of a non-ASCII name can be.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}
} // namespace

void Window::PumpEvents() {
    if (!window) return;
    Engine& engine = Engine::Get();
    SDL_Event e;
    AppServices& app = AppServices::Get();
    // The flag is only ever raised here; once it is set, the device query is skipped.
    if (!app.touchScreen && SDL_GetNumTouchDevices() > 0) app.touchScreen = true;
    // The runner's screen command sets the layout's size: the window takes it.
    if (const glm::vec2 asked = Input::ScreenSize(); asked != glm::vec2(width, height)) {
        SDL_SetWindowSize(window, static_cast<int>(asked.x), static_cast<int>(asked.y));
        ResizeTargets();
    }
    const float h = static_cast<float>(height);
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    // SDL reports the mouse in window units from the top left; the engine wants pixels from the
    // bottom left. With an 800x600 window and a 1600x1200 drawable the factor is 2, so mouse (100,
    // 50) becomes (200, 1100). The max keeps a zero window size from dividing.
    const glm::vec2 toPixels(static_cast<float>(width) / std::max(ww, 1),
                             static_cast<float>(height) / std::max(wh, 1));
    auto mouse = [&](int x, int y) { return glm::vec2(x * toPixels.x, h - y * toPixels.y); };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            AppServices::Get().Quit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                engine.SendAppFocus(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                engine.SendAppFocus(true);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimized = true;
                engine.SendAppPause(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                // SDL also sends RESTORED when a maximized window goes back to normal; only a
                // return from minimized ends the pause.
                if (minimized) engine.SendAppPause(false);
                minimized = false;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                ResizeTargets();
                break;
            default:
                break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            engine.SendAppPause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            engine.SendAppPause(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Events SDL synthesizes from touches are dropped, because the finger cases below
            // already queue them.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                Input::QueuePointer(mouse(e.button.x, e.button.y), e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                Input::QueuePointer(mouse(e.motion.x, e.motion.y), (e.motion.state & SDL_BUTTON_LMASK) != 0);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
            // Finger positions are fractions of the window from 0 to 1, so they scale by the pixel
            // size directly. On a 1000x500 target, (0.25, 0.2) becomes (250, 400).
            const glm::vec2 p(e.tfinger.x * width, h - e.tfinger.y * h);
            app.NoteTouch();
            Input::QueueTouch(static_cast<int>(e.tfinger.fingerId), p, phase);
            break;
        }
        case SDL_KEYDOWN:
            // A held key is queued once, while the backspace code below also runs on repeats, so
            // holding it keeps deleting.
            if (!e.key.repeat) Input::QueueKeyDown(KeyName(e.key.keysym.sym));
            if (e.key.keysym.sym == SDLK_BACKSPACE)
                if (GameObject* sel = EventSystem::Selected())
                    if (auto* t = sel->GetComponent<TextInput>();
                        t && t->IsInteractable() && !t->text.empty()) {
                        std::string s = t->text;
                        // Removes one whole UTF-8 code point: first the continuation bytes
                        // (10xxxxxx), then the lead byte. For "é", stored as C3 A9, A9 goes in the
                        // loop and C3 after it. Cutting a single byte would leave invalid text
                        // behind.
                        while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80)
                            s.pop_back();
                        if (!s.empty()) s.pop_back();
                        t->SetText(s);
                    }
            break;
        case SDL_KEYUP:
            Input::QueueKeyUp(KeyName(e.key.keysym.sym));
            break;
        case SDL_TEXTINPUT:
            if (GameObject* sel = EventSystem::Selected())
                if (auto* t = sel->GetComponent<TextInput>(); t && t->IsInteractable())
                    t->SetText(t->text + e.text.text);
            break;
        default:
            break;
        }
    }
}

void Window::Render() {
    if (!window || minimized) return;
    // Counters are cleared before the minimap pass, so its draws count towards this frame's stats.
    scene->stats = {};
    ui->drawCalls = 0;
    scene->BeginFrame();
    // The minimap's own target first, so the frame's target is bound once and the driver flushes less.
    DrawMinimaps();
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glViewport(0, 0, width, height);
    // The world covers the whole frame (cleared to its camera's colour); without one, the app's navy.
    if (const Camera* camera = Camera::main(); camera && camera->isActiveAndEnabled()) {
        DrawWorld(*camera);
    } else {
        glClearColor(0.07f, 0.09f, 0.16f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // DrawWorld may leave the scaled target bound for reading, so both binding points are set back
    // to the frame before the UI goes on top.
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    ui->Draw(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ui->Present(colorBuffer, width, height);
    // Each UI draw call is counted as one quad, two triangles: 40 scene calls with 9000 triangles
    // plus 25 UI calls report 65 and 9050.
    lastStats = {scene->stats.drawCalls + ui->drawCalls, scene->stats.triangles + ui->drawCalls * 2};
    SDL_GL_SwapWindow(window);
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

// At full scale the world goes straight into the frame; scaled, into its own target stretched onto it.
void Window::DrawWorld(const Camera& camera) {
    const SceneRenderer::Quality q = SceneRenderer::QualityFor(AppServices::Get().qualityLevel);
    // A 1280x720 frame at a render scale of 0.5 gives a 640x360 world. The max keeps very small
    // windows from producing an empty target.
    const int sw = std::max(1, static_cast<int>(width * q.renderScale));
    const int sh = std::max(1, static_cast<int>(height * q.renderScale));
    if (sw == width && sh == height) {
        scene->Draw(camera, {sw, sh}, q);
        return;
    }
    // Storage is reallocated only when the scaled size changes, through a resize or another
    // quality level.
    if (sw != sceneWidth || sh != sceneHeight) {
        SizeTarget(sceneBuffer, sceneColor, sceneDepth, sw, sh);
        sceneWidth = sw;
        sceneHeight = sh;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sceneBuffer);
    scene->Draw(camera, {sw, sh}, q);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameBuffer);
    // Colour only: GL rejects linear filtering when depth or stencil is part of a blit.
    glBlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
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
        // Forgetting the view makes the map redraw at once when one shows again, whatever its age.
        mapShown.reset();
        return;
    }
    const auto* layout = view->GetComponent<RectLayout>();
    // The target is square, so the longer side of the view's rect decides; a view without a layout
    // gets the full size.
    const float shown =
        layout ? std::max(layout->ScreenRect().size.x, layout->ScreenRect().size.y) : kMapSize;
    const float quality = AppServices::Get().qualityLevel <= 0 ? 0.5f : 1.0f;
    // A 200 pixel view gives 200, or 100 at the lowest quality. A 50 pixel view at the lowest
    // quality would give 25 and is raised to 32.
    const int size = std::clamp(static_cast<int>(std::ceil(shown * quality)), 32, kMapSize);
    // mapAge advances only while view and size stay the same. It is 0 after a draw, the next three
    // frames return at 1, 2 and 3, and the fourth draws again.
    if (mapShown.get() == view && size == mapSize && ++mapAge < kEvery) return;
    if (size != mapSize) SizeMapTarget(size);
    mapShown = Ref<MinimapView>(view);
    mapAge = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, mapBuffer);
    scene->DrawTopDown(*view->minimapCamera, {size, size});
    // SizeMapTarget may have replaced the texture, so the UI is given the current name after each
    // redraw.
    ui->SetMinimapPicture(view, mapColor);
}

void Window::SizeMapTarget(int size) {
    if (!mapBuffer) {
        glGenFramebuffers(1, &mapBuffer);
        glGenRenderbuffers(1, &mapDepth);
    }
    // As in ResizeTargets, a new size means a new texture, attached again below; the depth buffer
    // is resized in place.
    if (mapColor) glDeleteTextures(1, &mapColor);
    mapColor = gl::Texture(size, size, nullptr);
    glBindRenderbuffer(GL_RENDERBUFFER, mapDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size, size);
    glBindFramebuffer(GL_FRAMEBUFFER, mapBuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mapColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mapDepth);
    mapSize = size;
}

// A failure is only logged; the caller gets no result.
void Window::OpenInBrowser(const std::string& address) {
    if (SDL_OpenURL(address.c_str()) != 0) Log::Warning("Could not open " + address + ": " + SDL_GetError());
}

// Coordinates count from the bottom left, as GL does. Without a window the result is all zeros.
glm::u8vec4 Window::ReadPixel(int x, int y) const {
    glm::u8vec4 p(0);
    if (!window) return p;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return p;
}

bool Window::SaveScreenshot(const std::string& path, std::string& error) {
    if (!window) {
        error = "no window to take a screenshot of";
        return false;
    }
    // The cast makes the product size_t from the start, so a large window cannot overflow int.
    // 1280x720 needs 3,686,400 bytes.
    std::vector<unsigned char> px(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Alpha sits at bytes 3, 7, 11 and so on. Blending can leave values below 255 there, which
    // would make the PNG see-through, so each pixel is made opaque.
    for (size_t i = 3; i < px.size(); i += 4)
        px[i] = 255;
    // GL returns the bottom row first and PNG stores the top row first. The setting is global to
    // stb_image_write and stays on afterwards.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), width, height, 4, px.data(), width * 4)) {
        error = "could not write " + path;
        return false;
    }
    return true;
}

} // namespace dp
