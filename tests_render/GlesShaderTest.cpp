/*
 * Compiles both sources of each pair in shaders::kAll as GLES 3 shaders, without linking or
 * drawing anything. A hidden window supplies the ES context, through which the GL functions are
 * looked up; each source is then compiled behind a common header and its status checked. SDL's GL
 * attributes and current context are shared by the whole process, so the test sets them back when
 * it is done.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include "platform/render/Shaders.h"

namespace dp::test {
namespace {

using CreateShader = unsigned (*)(unsigned);
using ShaderSource = void (*)(unsigned, int, const char* const*, const int*);
using CompileShader = void (*)(unsigned);
using GetShaderiv = void (*)(unsigned, unsigned, int*);
using GetShaderInfoLog = void (*)(unsigned, int, int*, char*);
using DeleteShader = void (*)(unsigned);

// Phones run GLES 3: every shader body must build there too, under the ES version line and a precision line.
TEST(GlesShaders, EveryShaderBuildsUnderGles3) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Creating a context makes it current, so the one in use is noted first.
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("gles", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_TRUE(window) << SDL_GetError();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    ASSERT_TRUE(context) << "no GLES 3 context: " << SDL_GetError();
    auto create = reinterpret_cast<CreateShader>(SDL_GL_GetProcAddress("glCreateShader"));
    auto source = reinterpret_cast<ShaderSource>(SDL_GL_GetProcAddress("glShaderSource"));
    auto compile = reinterpret_cast<CompileShader>(SDL_GL_GetProcAddress("glCompileShader"));
    auto status = reinterpret_cast<GetShaderiv>(SDL_GL_GetProcAddress("glGetShaderiv"));
    auto infoLog = reinterpret_cast<GetShaderInfoLog>(SDL_GL_GetProcAddress("glGetShaderInfoLog"));
    auto remove = reinterpret_cast<DeleteShader>(SDL_GL_GetProcAddress("glDeleteShader"));
    ASSERT_TRUE(create && source && compile && status && infoLog && remove);
    // GLSL needs the version line first, and ES fragment shaders have no default precision for
    // floats.
    const char* header = "#version 300 es\nprecision highp float;\n";
    constexpr unsigned kVertex = 0x8B31, kFragment = 0x8B30, kCompileStatus = 0x8B81;
    for (const auto& pair : shaders::kAll)
        for (int stage = 0; stage < 2; ++stage) {
            const unsigned s = create(stage == 0 ? kVertex : kFragment);
            const char* parts[] = {header, pair[stage]};
            // GL joins the two strings into one source; null lengths mean both end at their
            // terminator. Line numbers in the log may therefore count the two header lines.
            source(s, 2, parts, nullptr);
            compile(s);
            int ok = 0;
            status(s, kCompileStatus, &ok);
            char log[1024] = {};
            if (!ok) infoLog(s, sizeof log, nullptr, log);
            // A failure does not end the loop, so one run reports every shader that fails.
            EXPECT_TRUE(ok) << (stage == 0 ? "vertex" : "fragment") << " shader:\n"
                            << pair[stage] << "\n"
                            << log;
            remove(s);
        }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    // Attributes outlive the context, and a later one would otherwise ask for ES too.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    if (previous) SDL_GL_MakeCurrent(previousWindow, previous);
    // SDL counts subsystem users, so this undoes only this test's own start of video.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
} // namespace dp::test
