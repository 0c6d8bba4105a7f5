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
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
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

// ---------------------------------------------------------------- a recorded frame, replayed

// What the game recorded (DrawRecorder): its objects made here once, its commands replayed frame after frame.
struct Recorded {
    int w = 0, h = 0;
    struct Command {
        char tag[4];
        std::vector<int32_t> v;                 // the record's words as written
        std::vector<std::pair<GLint, int>> set; // DRAW: uniform location here, index of its words in v
        std::vector<std::pair<GLuint, int>> buffers;
    };
    std::vector<Command> commands;
    std::map<GLuint, GLuint> programs, textures, renderbuffers, framebuffers, arrays, buffers;
    std::map<std::pair<GLuint, int>, std::vector<unsigned char>> versions;
    std::map<GLuint, int> uploaded;
    std::map<GLuint, GLenum> usage;
    std::map<GLuint, std::vector<int32_t>> layouts; // each vertex array's layout as last set
    int32_t generic[5][4] = {};                     // the generic attribute values as last set
};

struct Reader {
    std::FILE* f;
    int32_t Int() {
        int32_t v = 0;
        if (std::fread(&v, 4, 1, f) != 1) Fail("the recording ends early");
        return v;
    }
    std::vector<unsigned char> Bytes() {
        std::vector<unsigned char> b(static_cast<size_t>(Int()));
        if (!b.empty() && std::fread(b.data(), 1, b.size(), f) != b.size()) Fail("the recording ends early");
        return b;
    }
    std::string Text() {
        const auto b = Bytes();
        return {b.begin(), b.end()};
    }
    [[noreturn]] static void Fail(const char* why) {
        std::fprintf(stderr, "plain_gl: %s\n", why);
        std::exit(1);
    }
};

GLuint Map(const std::map<GLuint, GLuint>& m, int32_t id) {
    const auto it = m.find(static_cast<GLuint>(id));
    return it == m.end() ? 0 : it->second;
}

// Reads the recording, making each object as it comes (the window is open already).
void Load(const char* path, Recorded& r, bool windowOnly) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) Reader::Fail("cannot read the recording");
    Reader in{f};
    char magic[8];
    if (std::fread(magic, 1, 8, f) != 8 || std::memcmp(magic, "DPDRAWS1", 8) != 0)
        Reader::Fail("not a draw recording");
    for (char tag[4]; std::fread(tag, 1, 4, f) == 4;) {
        const std::string t(tag, 4);
        if (t == "WIND") {
            r.w = in.Int();
            r.h = in.Int();
            if (windowOnly) break;
        } else if (t == "PROG") {
            const GLuint id = static_cast<GLuint>(in.Int());
            const std::string vs = in.Text(), fs = in.Text();
            GLuint p = glCreateProgram();
            for (auto [kind, src] : {std::pair{GL_VERTEX_SHADER, &vs}, std::pair{GL_FRAGMENT_SHADER, &fs}}) {
                GLuint s = glCreateShader(kind);
                const char* body = src->c_str();
                glShaderSource(s, 1, &body, nullptr);
                glCompileShader(s);
                glAttachShader(p, s);
            }
            glLinkProgram(p);
            GLint ok = 0;
            glGetProgramiv(p, GL_LINK_STATUS, &ok);
            if (!ok) Reader::Fail("a recorded program did not build");
            r.programs[id] = p;
        } else if (t == "TEXT") {
            const GLuint id = static_cast<GLuint>(in.Int());
            const int w = in.Int(), h = in.Int(), format = in.Int();
            int32_t p[10];
            for (auto& v : p)
                v = in.Int();
            const auto px = in.Bytes();
            GLuint tex = 0;
            glGenTextures(1, &tex);
            glBindTexture(GL_TEXTURE_2D, tex);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            const bool depth = format == GL_DEPTH_COMPONENT24 || format == GL_DEPTH_COMPONENT;
            const GLenum upload = depth ? GL_DEPTH_COMPONENT : format == GL_R8 ? GL_RED : GL_RGBA;
            glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, upload,
                         depth ? GL_UNSIGNED_INT : GL_UNSIGNED_BYTE, px.empty() ? nullptr : px.data());
            const GLenum names[6] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER,   GL_TEXTURE_WRAP_S,
                                     GL_TEXTURE_WRAP_T,     GL_TEXTURE_COMPARE_MODE, GL_TEXTURE_COMPARE_FUNC};
            for (int i = 0; i < 6; ++i)
                glTexParameteri(GL_TEXTURE_2D, names[i], p[i]);
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, p + 6);
            r.textures[id] = tex;
        } else if (t == "RBUF") {
            const GLuint id = static_cast<GLuint>(in.Int());
            const int format = in.Int(), w = in.Int(), h = in.Int();
            GLuint rb = 0;
            glGenRenderbuffers(1, &rb);
            glBindRenderbuffer(GL_RENDERBUFFER, rb);
            glRenderbufferStorage(GL_RENDERBUFFER, static_cast<GLenum>(format), w, h);
            r.renderbuffers[id] = rb;
        } else if (t == "FBUF") {
            const GLuint id = static_cast<GLuint>(in.Int());
            const int colorKind = in.Int(), color = in.Int(), depthKind = in.Int(), depth = in.Int();
            const GLenum drawBuffer = static_cast<GLenum>(in.Int());
            GLuint fbo = 0;
            glGenFramebuffers(1, &fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            if (colorKind == 1)
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                       Map(r.textures, color), 0);
            if (depthKind == 1)
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D,
                                       Map(r.textures, depth), 0);
            if (depthKind == 2)
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                          Map(r.renderbuffers, depth));
            glDrawBuffers(1, &drawBuffer);
            if (colorKind == 0) glReadBuffer(GL_NONE);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            r.framebuffers[id] = fbo;
        } else if (t == "BUFF") {
            const GLuint id = static_cast<GLuint>(in.Int());
            const int version = in.Int();
            const GLenum usage = static_cast<GLenum>(in.Int());
            r.versions[{id, version}] = in.Bytes();
            if (!r.buffers.count(id)) {
                GLuint b = 0;
                glGenBuffers(1, &b);
                r.buffers[id] = b;
                r.usage[id] = usage;
                r.uploaded[id] = -1;
            }
        } else {
            Recorded::Command c;
            std::memcpy(c.tag, tag, 4);
            auto take = [&](int n) {
                for (int i = 0; i < n; ++i)
                    c.v.push_back(in.Int());
            };
            if (t == "VARR") {
                take(2 + 11 * 5);
            } else if (t == "CLER") {
                take(1 + 4 + 5 + 1 + 5);
            } else if (t == "BLIT") {
                take(12);
            } else if (t == "DRAW") {
                take(1 + 4 + 5 + 1 + 13 + 4 + 1);
                const int n = in.Int();
                for (int i = 0; i < n; ++i) {
                    const GLuint id = static_cast<GLuint>(in.Int());
                    c.buffers.emplace_back(id, in.Int());
                }
                take(6);
                const GLuint program = Map(r.programs, c.v[10]);
                const int uniforms = in.Int();
                for (int i = 0; i < uniforms; ++i) {
                    const std::string name = in.Text();
                    c.v.push_back(in.Int()); // type
                    const int words = in.Int();
                    c.v.push_back(words);
                    c.set.emplace_back(glGetUniformLocation(program, name.c_str()),
                                       static_cast<int>(c.v.size()) - 2);
                    take(words);
                }
            } else if (t != "ENDF") {
                Reader::Fail("an unknown record in the recording");
            }
            r.commands.push_back(std::move(c));
        }
    }
    std::fclose(f);
    // Each vertex array as the game had it, made once; the layouts a vertex array takes later are set when
    // the replay reaches them.
    for (const auto& c : r.commands)
        if (!std::memcmp(c.tag, "VARR", 4) && !r.arrays.count(static_cast<GLuint>(c.v[0]))) {
            GLuint a = 0;
            glGenVertexArrays(1, &a);
            r.arrays[static_cast<GLuint>(c.v[0])] = a;
        }
}

void Upload(Recorded& r, GLuint id, int version) {
    if (r.uploaded[id] == version) return;
    const auto& data = r.versions.at({id, version});
    glBindBuffer(GL_COPY_WRITE_BUFFER, Map(r.buffers, static_cast<int32_t>(id)));
    // A buffer the game fills anew keeps its size and takes the new contents, as the game's quads do.
    if (r.uploaded[id] >= 0 && r.usage[id] != GL_STATIC_DRAW)
        glBufferSubData(GL_COPY_WRITE_BUFFER, 0, GLsizeiptr(data.size()), data.data());
    else
        glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(data.size()), data.data(), r.usage[id]);
    r.uploaded[id] = version;
}

void Enable(GLenum cap, int32_t on) {
    on ? glEnable(cap) : glDisable(cap);
}

// Viewport and scissor from v[at..at+8].
void Area(const std::vector<int32_t>& v, size_t at) {
    glViewport(v[at], v[at + 1], v[at + 2], v[at + 3]);
    Enable(GL_SCISSOR_TEST, v[at + 4]);
    glScissor(v[at + 5], v[at + 6], v[at + 7], v[at + 8]);
}

float Float(int32_t w) {
    float f;
    std::memcpy(&f, &w, 4);
    return f;
}

// One recorded frame: the commands from `at` to its end; returns where the next frame begins.
size_t ReplayFrame(Recorded& r, size_t at) {
    for (; at < r.commands.size(); ++at) {
        Recorded::Command& c = r.commands[at];
        const std::vector<int32_t>& v = c.v;
        const std::string t(c.tag, 4);
        if (t == "ENDF") return at + 1;
        if (t == "VARR") {
            // Set only where it differs from what the vertex array or the context holds already, as the game
            // leaves a vertex array's layout alone once made.
            glBindVertexArray(Map(r.arrays, v[0]));
            std::vector<int32_t>& had = r.layouts[static_cast<GLuint>(v[0])];
            bool same = had.size() == v.size() && v[1] == had[1];
            for (int a = 0; same && a < 5; ++a)
                same = std::equal(&v[2 + a * 11], &v[2 + a * 11 + 7], &had[2 + a * 11]);
            if (v[1])
                Upload(r, static_cast<GLuint>(v[1]), std::max(0, r.uploaded[static_cast<GLuint>(v[1])]));
            if (!same && v[1]) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, Map(r.buffers, v[1]));
            for (GLuint a = 0; a < 5; ++a) {
                const int32_t* p = &v[2 + a * 11];
                if (p[0] && p[1]) {
                    Upload(r, static_cast<GLuint>(p[1]), std::max(0, r.uploaded[static_cast<GLuint>(p[1])]));
                    if (same) continue;
                    glBindBuffer(GL_ARRAY_BUFFER, Map(r.buffers, p[1]));
                    glVertexAttribPointer(a, p[2], static_cast<GLenum>(p[3]), static_cast<GLboolean>(p[4]),
                                          p[5], reinterpret_cast<const void*>(static_cast<intptr_t>(p[6])));
                    glEnableVertexAttribArray(a);
                } else {
                    if (!same) glDisableVertexAttribArray(a);
                    // What the game set for an attribute its vertices leave out: the context's, not the
                    // array's.
                    if (!std::equal(p + 7, p + 11, r.generic[a])) {
                        std::copy(p + 7, p + 11, r.generic[a]);
                        glVertexAttrib4f(a, Float(p[7]), Float(p[8]), Float(p[9]), Float(p[10]));
                    }
                }
            }
            had = v;
        } else if (t == "CLER") {
            glBindFramebuffer(GL_FRAMEBUFFER, Map(r.framebuffers, v[0]));
            Area(v, 1);
            glClearColor(Float(v[11]), Float(v[12]), Float(v[13]), Float(v[14]));
            glClearDepth(Float(v[15]));
            glDepthMask(GL_TRUE);
            glClear(static_cast<GLbitfield>(v[10]));
        } else if (t == "BLIT") {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, Map(r.framebuffers, v[0]));
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, Map(r.framebuffers, v[1]));
            glDisable(GL_SCISSOR_TEST);
            glBlitFramebuffer(v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], static_cast<GLbitfield>(v[10]),
                              static_cast<GLenum>(v[11]));
        } else if (t == "DRAW") {
            glBindFramebuffer(GL_FRAMEBUFFER, Map(r.framebuffers, v[0]));
            Area(v, 1);
            const GLuint program = Map(r.programs, v[10]);
            glUseProgram(program);
            const int32_t* s = &v[11];
            Enable(GL_BLEND, s[0]);
            glBlendFuncSeparate(static_cast<GLenum>(s[1]), static_cast<GLenum>(s[2]),
                                static_cast<GLenum>(s[3]), static_cast<GLenum>(s[4]));
            Enable(GL_DEPTH_TEST, s[5]);
            glDepthFunc(static_cast<GLenum>(s[6]));
            glDepthMask(static_cast<GLboolean>(s[7]));
            Enable(GL_CULL_FACE, s[8]);
            glCullFace(static_cast<GLenum>(s[9]));
            Enable(GL_POLYGON_OFFSET_FILL, s[10]);
            glPolygonOffset(Float(s[11]), Float(s[12]));
            for (int u = 0; u < 4; ++u) {
                glActiveTexture(GL_TEXTURE0 + u);
                glBindTexture(GL_TEXTURE_2D, Map(r.textures, v[24 + u]));
            }
            glActiveTexture(GL_TEXTURE0);
            const GLuint vao = Map(r.arrays, v[28]);
            glBindVertexArray(vao);
            for (auto [id, version] : c.buffers)
                Upload(r, id, version);
            for (const auto& [loc, i] : c.set) {
                const GLenum type = static_cast<GLenum>(v[i]);
                const int32_t* w = &v[i + 2];
                const float* f = reinterpret_cast<const float*>(w);
                switch (type) {
                case GL_FLOAT:
                    glUniform1fv(loc, 1, f);
                    break;
                case GL_FLOAT_VEC2:
                    glUniform2fv(loc, 1, f);
                    break;
                case GL_FLOAT_VEC3:
                    glUniform3fv(loc, 1, f);
                    break;
                case GL_FLOAT_VEC4:
                    glUniform4fv(loc, 1, f);
                    break;
                case GL_FLOAT_MAT3:
                    glUniformMatrix3fv(loc, 1, GL_FALSE, f);
                    break;
                case GL_FLOAT_MAT4:
                    glUniformMatrix4fv(loc, 1, GL_FALSE, f);
                    break;
                default:
                    glUniform1i(loc, w[0]);
                    break;
                }
            }
            const size_t d = 29;
            if (v[d + 5])
                glDrawElements(static_cast<GLenum>(v[d]), v[d + 2], static_cast<GLenum>(v[d + 3]),
                               reinterpret_cast<const void*>(static_cast<intptr_t>(v[d + 4])));
            else
                glDrawArrays(static_cast<GLenum>(v[d]), v[d + 1], v[d + 2]);
        }
    }
    return 0;
}

// A window with a GL 3.3 core context set up as the game's: the window's buffer only shows the finished
// frame, and nothing waits for the display.
struct GlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    bool Open(int w, int h) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            return std::fprintf(stderr, "plain_gl: %s\n", SDL_GetError()), false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        window = SDL_CreateWindow("plain", 0, 0, w, h, SDL_WINDOW_OPENGL);
        context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (!context) return std::fprintf(stderr, "plain_gl: %s\n", SDL_GetError()), false;
        SDL_GL_SetSwapInterval(0);
        return true;
    }
    // Prints the frames' times (their median first) and closes the window; the program's exit status.
    int Finish(const std::vector<double>& times) {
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
};

int Replay(const char* path, int frames, const char* picture);

int main(int argc, char** argv) {
    if ((argc == 4 || argc == 5) && std::string(argv[1]) == "--replay")
        return Replay(argv[2], std::max(1, std::atoi(argv[3])), argc == 5 ? argv[4] : nullptr);
    if (argc != 6 && argc != 7) {
        std::fprintf(stderr, "usage: plain_gl WIDTH HEIGHT BATCHES PIXELS FRAMES [TRIANGLES]\n");
        return 2;
    }
    const int w = std::atoi(argv[1]), h = std::atoi(argv[2]), batches = std::max(1, std::atoi(argv[3]));
    const double pixels = std::atof(argv[4]);
    const int frames = std::max(1, std::atoi(argv[5]));
    const double triangles = argc == 7 ? std::atof(argv[6]) : 2.0 * batches;
    GlWindow gl;
    if (!gl.Open(w, h)) return 1;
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
        SDL_GL_SwapWindow(gl.window);
        if (f == 0) ReportFirstFrame();
        glFinish();
        const auto t1 = std::chrono::steady_clock::now();
        if (f >= 20) times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return gl.Finish(times);
}

// The game's recorded frames replayed in turn, FRAMES of them after 20 to warm up, each timed with glFinish;
// with PICTURE, the last recorded frame's window is written there as raw RGBA rows, bottom row first.
int Replay(const char* path, int frames, const char* picture) {
    Recorded r;
    Load(path, r, true);
    GlWindow gl;
    if (!gl.Open(r.w, r.h)) return 1;
    Load(path, r, false);
    if (r.commands.empty()) Reader::Fail("the recording holds no frame");
    std::vector<double> times;
    size_t at = 0;
    for (int f = 0; f < frames + 20; ++f) {
        const auto t0 = std::chrono::steady_clock::now();
        at = ReplayFrame(r, at);
        if (at >= r.commands.size()) at = 0;
        SDL_GL_SwapWindow(gl.window);
        glFinish();
        const auto t1 = std::chrono::steady_clock::now();
        if (f >= 20) times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    if (picture) {
        // Up to the last recorded frame's end, read before its buffers are swapped.
        at = 0;
        for (size_t next; (next = ReplayFrame(r, at)) != 0 && next < r.commands.size();)
            at = next;
        std::vector<unsigned char> px(static_cast<size_t>(r.w) * r.h * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, r.w, r.h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        std::FILE* out = std::fopen(picture, "wb");
        if (!out || std::fwrite(px.data(), 1, px.size(), out) != px.size() || std::fclose(out) != 0)
            Reader::Fail("cannot write the picture");
    }
    return gl.Finish(times);
}
