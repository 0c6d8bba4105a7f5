// The yardstick of the game's drawn frame: a plain GL program of our own with a window like the game's, doing
// the game's work the plain way: the world's own shader and texture sampling, the game's number of draw calls
// and of triangles (each batch a grid of them) covering its number of pixels, the minimap's target switch
// every fourth frame (a 256-pixel square of its own with a share of the batches), and the game's present pass
// (the frame drawn into a target of its own, then shown by one textured quad). Each frame is timed with
// glFinish, so the rasterisation is inside the timing.
//   plain_gl WIDTH HEIGHT BATCHES PIXELS FRAMES [TRIANGLES]
// Prints "median_ms X" and "frames_ms A B C ...", and on standard error the moment its first frame was
// presented; its peak memory is read by the launcher that starts it.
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

// A grid of quads in the xy plane (-0.5..0.5), facing +z, with normals and uvs as the world's meshes have
// them: `cells` a side, so 2 * cells * cells triangles. Returns the index count.
GLsizei MakeGrid(GLuint& vao, int cells) {
    std::vector<float> v;
    std::vector<unsigned int> idx;
    for (int y = 0; y <= cells; ++y)
        for (int x = 0; x <= cells; ++x) {
            const float u = float(x) / cells, t = float(y) / cells;
            v.insert(v.end(), {u - 0.5f, t - 0.5f, 0, 0, 0, 1, u, t});
        }
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x) {
            const unsigned a = y * (cells + 1) + x, b = a + 1, c = a + cells + 1, d = c + 1;
            idx.insert(idx.end(), {a, b, d, a, d, c});
        }
    GLuint vbo = 0, ibo = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(unsigned)), idx.data(),
                 GL_STATIC_DRAW);
    for (int a = 0; a < 3; ++a)
        glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
    return static_cast<GLsizei>(idx.size());
}

GLuint UiProgram() {
    GLuint p = glCreateProgram();
    glAttachShader(p, Compile(GL_VERTEX_SHADER, dp::shaders::kUiVertex));
    glAttachShader(p, Compile(GL_FRAGMENT_SHADER, dp::shaders::kUiFragment));
    glLinkProgram(p);
    return p;
}

// A colour and depth target of its own, its colour a texture as the game's frame is.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
};

Target MakeTarget(int w, int h) {
    Target t;
    glGenFramebuffers(1, &t.fbo);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    return t;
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
    if (argc != 6 && argc != 7) {
        std::fprintf(stderr, "usage: plain_gl WIDTH HEIGHT BATCHES PIXELS FRAMES [TRIANGLES]\n");
        return 2;
    }
    const int w = std::atoi(argv[1]), h = std::atoi(argv[2]), batches = std::max(1, std::atoi(argv[3]));
    const double pixels = std::atof(argv[4]);
    const int frames = std::max(1, std::atoi(argv[5]));
    const double triangles = argc == 7 ? std::atof(argv[6]) : 2.0 * batches;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::fprintf(stderr, "plain_gl: %s\n", SDL_GetError()), 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // As the game's: the window's buffer only shows the finished frame.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow("plain", 0, 0, w, h, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) return std::fprintf(stderr, "plain_gl: %s\n", SDL_GetError()), 1;
    SDL_GL_SetSwapInterval(0);
    const GLuint program = Program(), present = UiProgram();
    // Each batch as many triangles as the game's batches have on average.
    const int cells = std::max(1, static_cast<int>(std::lround(std::sqrt(triangles / batches / 2.0))));
    GLuint grid = 0;
    const GLsizei count = MakeGrid(grid, cells);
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
    glVertexAttrib4f(3, 1, 1, 1, 1);
    glVertexAttrib1f(4, 0);

    // Each batch a rectangle of the screen's shape covering its share of the pixels, spread over the screen.
    const double share = std::min(1.0, pixels / batches / (double(w) * h));
    const float sx = static_cast<float>(2.0 * std::sqrt(share)), sy = sx;
    auto draw = [&](int f, int tw, int th, int n) {
        glUseProgram(program);
        glViewport(0, 0, tw, th);
        glClearColor(0.5f, 0.7f, 0.9f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindVertexArray(grid);
        for (int b = 0; b < n; ++b) {
            const float cx = std::fmod(b * 0.618f + f * 0.01f, 1.0f) * (2 - sx) - (1 - sx / 2);
            const float cy = std::fmod(b * 0.382f, 1.0f) * (2 - sy) - (1 - sy / 2);
            const float m[16] = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, cx, cy, 0.5f - b * 0.5f / n, 1};
            glUniformMatrix4fv(model, 1, GL_FALSE, m);
            glUniform4f(color, 0.4f + (b % 5) * 0.1f, 0.6f, 0.7f, 1);
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
        }
        glDisable(GL_DEPTH_TEST);
    };
    const Target frame = MakeTarget(w, h), map = MakeTarget(256, 256);
    // The present pass as the game's: one quad of the frame's picture over the window, without blending.
    GLuint quad = 0, quadVbo = 0;
    const float fw = float(w), fh = float(h);
    const float q[] = {0, 0, 0, 0, fw, 0, 1, 0, fw, fh, 1, 1, 0, 0, 0, 0, fw, fh, 1, 1, 0, fh, 0, 1};
    glGenVertexArrays(1, &quad);
    glGenBuffers(1, &quadVbo);
    glBindVertexArray(quad);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof q, q, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
    glUseProgram(present);
    glUniform2f(glGetUniformLocation(present, "uScreen"), fw, fh);
    glUniform4f(glGetUniformLocation(present, "uColor"), 1, 1, 1, 1);
    glUniform1i(glGetUniformLocation(present, "uTex"), 0);

    std::vector<double> times;
    for (int f = 0; f < frames + 20; ++f) {
        const auto t0 = std::chrono::steady_clock::now();
        if (f % 4 == 0) {
            glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
            draw(f, 256, 256, std::max(1, batches / 4));
        }
        glBindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
        draw(f, w, h, batches);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glUseProgram(present);
        glBindTexture(GL_TEXTURE_2D, frame.color);
        glBindVertexArray(quad);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        SDL_GL_SwapWindow(window);
        if (f == 0) ReportFirstFrame();
        glFinish();
        const auto t1 = std::chrono::steady_clock::now();
        if (f >= 20) times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    std::printf("median_ms %.4f\nframes_ms", sorted[sorted.size() / 2]);
    for (double t : times)
        std::printf(" %.4f", t);
    std::printf("\n");
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
