// The yardstick of the game's drawn frame: a plain GL program of our own with a window like the game's, the
// world's own shader and texture sampling, and each frame a given number of draw calls that together cover a
// given number of pixels. Each frame is timed with glFinish, so the rasterisation is inside the timing.
//   plain_gl WIDTH HEIGHT BATCHES PIXELS FRAMES
// Prints "median_ms X", and on standard error the moment its first frame was presented; its peak memory is
// read by the launcher that starts it.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>
#include "platform/render/Shaders.h"

namespace {

GLuint Compile(GLenum kind, const char* body) {
    const char* parts[] = {"#version 330 core\n", body};
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::fprintf(stderr, "plain_gl: a shader did not compile\n");
        std::exit(1);
    }
    return s;
}

GLuint Program() {
    GLuint p = glCreateProgram();
    glAttachShader(p, Compile(GL_VERTEX_SHADER, dp::shaders::kMeshVertex));
    glAttachShader(p, Compile(GL_FRAGMENT_SHADER, dp::shaders::kMeshFragment));
    glLinkProgram(p);
    return p;
}

// As the game reports it, for the start-up figure: the moment the first frame reached the window.
void ReportFirstFrame() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    std::fprintf(stderr, "first frame presented at %lld.%09ld\n", static_cast<long long>(t.tv_sec),
                 t.tv_nsec);
}

// One quad in the xy plane, facing +z, with normals and uvs as the world's meshes have them.
void MakeQuad(GLuint& vao) {
    const float v[] = {-0.5f, -0.5f, 0, 0, 0, 1, 0, 0, 0.5f,  -0.5f, 0, 0, 0, 1, 1, 0,
                       0.5f,  0.5f,  0, 0, 0, 1, 1, 1, -0.5f, 0.5f,  0, 0, 0, 1, 0, 1};
    const unsigned int idx[] = {0, 1, 2, 0, 2, 3};
    GLuint vbo = 0, ibo = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof idx, idx, GL_STATIC_DRAW);
    for (int a = 0; a < 3; ++a)
        glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
}

GLuint MakeTexture() {
    std::vector<unsigned char> px(64 * 64 * 4);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<unsigned char>(i % 4 == 3 ? 255 : 160 + (i * 37) % 90);
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return t;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: plain_gl WIDTH HEIGHT BATCHES PIXELS FRAMES\n");
        return 2;
    }
    const int w = std::atoi(argv[1]), h = std::atoi(argv[2]), batches = std::max(1, std::atoi(argv[3]));
    const double pixels = std::atof(argv[4]);
    const int frames = std::max(1, std::atoi(argv[5]));
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::fprintf(stderr, "plain_gl: %s\n", SDL_GetError()), 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("plain", 0, 0, w, h, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) return std::fprintf(stderr, "plain_gl: %s\n", SDL_GetError()), 1;
    SDL_GL_SetSwapInterval(0);
    const GLuint program = Program();
    GLuint quad = 0;
    MakeQuad(quad);
    const GLuint texture = MakeTexture();
    glUseProgram(program);
    auto loc = [&](const char* n) { return glGetUniformLocation(program, n); };
    glUniform4f(loc("uTexST"), 4, 4, 0, 0);
    glUniform3f(loc("uSunDir"), -0.3f, -0.5f, -0.8f);
    glUniform3f(loc("uSunColor"), 0.85f, 0.85f, 0.85f);
    glUniform3f(loc("uAmbient"), 0.38f, 0.42f, 0.5f);
    glUniform1f(loc("uDetail"), 1.0f);
    glUniform2f(loc("uFogRange"), 100.0f, 200.0f);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glUniformMatrix4fv(loc("uViewProj"), 1, GL_FALSE, identity);
    const GLint model = loc("uModel"), color = loc("uColor");
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(quad);

    // Each batch a rectangle of the screen's shape covering its share of the pixels, spread over the screen.
    const double share = std::min(1.0, pixels / batches / (double(w) * h));
    const float sx = static_cast<float>(2.0 * std::sqrt(share)), sy = sx;
    auto draw = [&](int f) {
        glViewport(0, 0, w, h);
        glClearColor(0.5f, 0.7f, 0.9f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        for (int b = 0; b < batches; ++b) {
            const float cx = std::fmod(b * 0.618f + f * 0.01f, 1.0f) * (2 - sx) - (1 - sx / 2);
            const float cy = std::fmod(b * 0.382f, 1.0f) * (2 - sy) - (1 - sy / 2);
            const float m[16] = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, cx, cy, 0.5f - b * 0.5f / batches, 1};
            glUniformMatrix4fv(model, 1, GL_FALSE, m);
            glUniform4f(color, 0.4f + (b % 5) * 0.1f, 0.6f, 0.7f, 1);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        }
    };
    // Two plain ways: straight to the window, and to a target of our own shown by one copy (on the software
    // driver the window's own buffer is the slower one to draw into). The faster is the yardstick.
    GLuint target = 0, buffers[2] = {0, 0};
    glGenFramebuffers(1, &target);
    glGenRenderbuffers(2, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    double best = 1e9;
    for (const bool viaTarget : {false, true}) {
        std::vector<double> times;
        for (int f = 0; f < frames + 20; ++f) {
            const auto t0 = std::chrono::steady_clock::now();
            glBindFramebuffer(GL_FRAMEBUFFER, viaTarget ? target : 0);
            draw(f);
            if (viaTarget) {
                glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
                glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            }
            SDL_GL_SwapWindow(window);
            if (f == 0 && !viaTarget) ReportFirstFrame();
            glFinish();
            const auto t1 = std::chrono::steady_clock::now();
            if (f >= 20) times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        std::sort(times.begin(), times.end());
        best = std::min(best, times[times.size() / 2]);
    }
    std::printf("median_ms %.4f\n", best);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
