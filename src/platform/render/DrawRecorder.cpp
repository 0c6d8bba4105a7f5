/*
 * Records the OpenGL clears, draws and blits of a number of frames in a binary file, by reading
 * back from the context the state each command depends on. Start opens the file, Clear, Draw and
 * Blit append records, EndFrame counts the frames down and closes it, and Done reports the
 * outcome. Programs, textures, renderbuffers and framebuffers are written once, ahead of the first
 * command that uses them, and buffers again whenever their bytes change. The bookkeeping lives in
 * the one global rec, so there is one recording at a time, and the three command methods need its
 * file open and the GL context current.
 */
#include "platform/render/DrawRecorder.h"
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace dp {

namespace {

// Vertex attributes 0 to 4 and texture units 0 to 3 are recorded. Both counts set the length of
// records, so a reader of the file must agree on them.
constexpr int kAttributes = 5, kUnits = 4;

// Everything about the recording under way; Start replaces it whole, so nothing carries over from
// one file to the next.
struct State {
    std::FILE* file = nullptr;
    int framesLeft = 0;
    // Empty as long as all went well; Done hands it to the caller.
    std::string error;
    // GL names already in the file; inserting one tells whether it still has to be written.
    std::set<GLuint> programs, textures, renderbuffers, framebuffers;
    struct Buffer {
        // -1 until the buffer is first written, which makes it 0; each changed copy adds one.
        int version = -1;
        // The bytes as last written, compared with the current ones to find a change.
        std::vector<unsigned char> last;
        // Set for any usage but GL_STATIC_DRAW. Only such buffers are read back again at later
        // draws.
        bool dynamic = false;
    };
    std::map<GLuint, Buffer> buffers;
    // Each program's uniforms: location, name, type and element count.
    struct Uniform {
        GLint location;
        std::string name;
        GLenum type;
        // 1 for each entry, since WriteProgram lists the elements of an array one by one.
        GLint size;
    };
    std::map<GLuint, std::vector<Uniform>> uniforms;
} rec;

// Writes exactly four characters without a terminator, so a tag must be that long.
void Tag(const char* t) {
    std::fwrite(t, 1, 4, rec.file);
}
// Numbers are narrowed to 32 bits and stored in the byte order of the machine.
void Int(int64_t v) {
    const auto w = static_cast<int32_t>(v);
    std::fwrite(&w, 4, 1, rec.file);
}
void Ints(const int32_t* v, int n) {
    std::fwrite(v, 4, static_cast<size_t>(n), rec.file);
}
// The length goes first, so an empty block is a lone 0 and a reader can step over any block.
void Bytes(const void* p, size_t n) {
    Int(static_cast<int64_t>(n));
    if (n) std::fwrite(p, 1, n, rec.file);
}
void Text(const std::string& s) {
    Bytes(s.data(), s.size());
}

// Only for state of a single value: GL_VIEWPORT, for one, would write four integers over the one
// here.
GLint Get(GLenum what) {
    GLint v = 0;
    glGetIntegerv(what, &v);
    return v;
}

// Components a texel of each recorded texture format, and its upload format; 0 for the drawn-into depth
// formats, whose pixels the replay need not have.
int TexelBytes(GLint format, GLenum& upload) {
    switch (format) {
    case GL_RGBA8:
    case GL_RGBA:
        upload = GL_RGBA;
        return 4;
    case GL_R8:
    case GL_RED:
        upload = GL_RED;
        return 1;
    default:
        upload = 0;
        return 0;
    }
}

// Writes the size, format, sampling parameters and level 0 pixels of a texture, once per name. It
// binds the texture on the active unit to read it and puts the former binding back, so the frame
// being drawn is not disturbed.
void WriteTexture(GLuint id) {
    if (!id || !rec.textures.insert(id).second) return;
    const GLint bound = Get(GL_TEXTURE_BINDING_2D);
    glBindTexture(GL_TEXTURE_2D, id);
    GLint w = 0, h = 0, format = 0, p[10] = {};
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    const GLenum params[10] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER,   GL_TEXTURE_WRAP_S,
                               GL_TEXTURE_WRAP_T,     GL_TEXTURE_COMPARE_MODE, GL_TEXTURE_COMPARE_FUNC,
                               GL_TEXTURE_SWIZZLE_R,  GL_TEXTURE_SWIZZLE_G,    GL_TEXTURE_SWIZZLE_B,
                               GL_TEXTURE_SWIZZLE_A};
    for (int i = 0; i < 10; ++i)
        glGetTexParameteriv(GL_TEXTURE_2D, params[i], &p[i]);
    GLenum upload = 0;
    // A 64 by 32 GL_RGBA8 texture takes 8192 bytes. A format that TexelBytes gives 0 for leaves
    // this empty, which skips the read and records a block of length 0.
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * TexelBytes(format, upload));
    if (!px.empty()) {
        const GLint pack = Get(GL_PACK_ALIGNMENT);
        // Rows must come tightly packed to fit px: at an alignment of 4, a one-byte texture 5 wide
        // would take 8 bytes a row and run past the end.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, upload, GL_UNSIGNED_BYTE, px.data());
        glPixelStorei(GL_PACK_ALIGNMENT, pack);
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    Tag("TEXT");
    Int(id);
    Int(w);
    Int(h);
    Int(format);
    Ints(p, 10);
    Bytes(px.data(), px.size());
}

// Records only format and size, enough to create the storage again; the contents are not read.
void WriteRenderbuffer(GLuint id) {
    if (!id || !rec.renderbuffers.insert(id).second) return;
    const GLint bound = Get(GL_RENDERBUFFER_BINDING);
    glBindRenderbuffer(GL_RENDERBUFFER, id);
    GLint w = 0, h = 0, format = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &w);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &h);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &format);
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(bound));
    Tag("RBUF");
    Int(id);
    Int(format);
    Int(w);
    Int(h);
}

// The framebuffer bound for drawing, written once: its colour and depth attachments.
GLuint CurrentFramebuffer() {
    const auto fbo = static_cast<GLuint>(Get(GL_DRAW_FRAMEBUFFER_BINDING));
    // Framebuffer 0 is the window's own and gets no record, only its number in the commands.
    if (!fbo || !rec.framebuffers.insert(fbo).second) return fbo;
    GLint kind[2] = {}, name[2] = {};
    const GLenum points[2] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
    for (int i = 0; i < 2; ++i) {
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, points[i],
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &kind[i]);
        // An empty attachment point has no object name to ask for, so its name stays 0.
        if (kind[i] != GL_NONE)
            glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, points[i],
                                                  GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name[i]);
        // Attachments are written before the FBUF record below, so a reader already knows them
        // when it meets their names.
        if (kind[i] == GL_TEXTURE) WriteTexture(static_cast<GLuint>(name[i]));
        if (kind[i] == GL_RENDERBUFFER) WriteRenderbuffer(static_cast<GLuint>(name[i]));
    }
    // The file's own codes: 1 for a texture, 2 for a renderbuffer, 0 for anything else.
    auto code = [](GLint k) { return k == GL_TEXTURE ? 1 : k == GL_RENDERBUFFER ? 2 : 0; };
    Tag("FBUF");
    Int(fbo);
    Int(code(kind[0]));
    Int(name[0]);
    Int(code(kind[1]));
    Int(name[1]);
    // The draw buffer is state of the framebuffer itself, GL_NONE for one without colour output.
    Int(Get(GL_DRAW_BUFFER0));
    return fbo;
}

// Writes the sources of a program and lists its uniforms in rec.uniforms, where each later Draw
// looks up which values to read. It relies on the shaders still being attached.
void WriteProgram(GLuint program) {
    if (!program || !rec.programs.insert(program).second) return;
    GLuint shaders[2] = {};
    GLsizei n = 0;
    glGetAttachedShaders(program, 2, &n, shaders);
    std::string source[2];
    for (int i = 0; i < n; ++i) {
        GLint kind = 0, length = 0;
        glGetShaderiv(shaders[i], GL_SHADER_TYPE, &kind);
        glGetShaderiv(shaders[i], GL_SHADER_SOURCE_LENGTH, &length);
        // GL counts the terminator in the length, so 20 characters report 21; a shader without
        // source reports 0, and one byte keeps the string usable.
        std::string s(static_cast<size_t>(std::max(length, 1)), '\0');
        glGetShaderSource(shaders[i], length, nullptr, s.data());
        // Drops the terminator, which would otherwise be stored as part of the source.
        s.resize(std::strlen(s.c_str()));
        source[kind == GL_VERTEX_SHADER ? 0 : 1] = s;
    }
    // Recording goes on, but the message makes Done return false in the end.
    if (source[0].empty() || source[1].empty()) rec.error = "a program's shaders could not be read back";
    Tag("PROG");
    Int(program);
    Text(source[0]);
    Text(source[1]);
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    auto& list = rec.uniforms[program];
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        std::string base = name;
        // GL reports an array under its first element, such as m[0] with size 3. Cutting at the
        // bracket gives m, from which the loop builds m[0], m[1] and m[2], each with a location of
        // its own.
        if (const size_t b = base.find('['); b != std::string::npos) base.resize(b);
        for (GLint e = 0; e < size; ++e) {
            const std::string element = size > 1 ? base + "[" + std::to_string(e) + "]" : base;
            const GLint location = glGetUniformLocation(program, element.c_str());
            // A uniform without a location, such as a member of a uniform block, cannot be read
            // with glGetUniform.
            if (location >= 0) list.push_back({location, element, type, 1});
        }
    }
}

// 32-bit words a uniform of `type` holds, and whether they are integers.
int Words(GLenum type, bool& integer) {
    integer = false;
    switch (type) {
    case GL_FLOAT:
        return 1;
    case GL_FLOAT_VEC2:
        return 2;
    case GL_FLOAT_VEC3:
        return 3;
    case GL_FLOAT_VEC4:
    case GL_FLOAT_MAT2:
        return 4;
    case GL_FLOAT_MAT3:
        return 9;
    case GL_FLOAT_MAT4:
        return 16;
    default:
        integer = true;
        return 1; // int, bool and the samplers
    }
}

// A buffer's contents, written again only when they changed since they were last written.
int BufferVersion(GLuint id) {
    auto& b = rec.buffers[id];
    if (b.version >= 0 && !b.dynamic) return b.version;
    // The copy-read target is used because binding there leaves the vertex array alone; the
    // element array target would change the one bound.
    const GLint bound = Get(GL_COPY_READ_BUFFER_BINDING);
    glBindBuffer(GL_COPY_READ_BUFFER, id);
    GLint size = 0, usage = 0;
    glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &size);
    glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_USAGE, &usage);
    std::vector<unsigned char> data(static_cast<size_t>(size));
    if (size > 0) glGetBufferSubData(GL_COPY_READ_BUFFER, 0, size, data.data());
    glBindBuffer(GL_COPY_READ_BUFFER, static_cast<GLuint>(bound));
    // Unchanged bytes keep their version and write nothing.
    if (b.version >= 0 && data == b.last) return b.version;
    b.dynamic = usage != GL_STATIC_DRAW;
    ++b.version;
    Tag("BUFF");
    Int(id);
    Int(b.version);
    Int(usage);
    Bytes(data.data(), data.size());
    // Moved only after the bytes are written, since data is left without them.
    b.last = std::move(data);
    return b.version;
}

// Adds nine integers to the record being written: the viewport, whether the scissor test is on,
// and the scissor box, which is stored even when the test is off.
void Viewport() {
    GLint v[4] = {};
    glGetIntegerv(GL_VIEWPORT, v);
    Ints(v, 4);
    GLint s[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, s);
    Int(glIsEnabled(GL_SCISSOR_TEST));
    Ints(s, 4);
}

// Does nothing without an open file, so it can be called again. Closing writes out what is still
// buffered, so a full disk may show only here; an earlier error is kept as the likelier cause.
void Finish() {
    if (!rec.file) return;
    if (std::fclose(rec.file) != 0 && rec.error.empty()) rec.error = "the recording could not be written";
    rec.file = nullptr;
}

} // namespace

bool DrawRecorder::Start(const std::string& path, int frames, int width, int height, std::string& error) {
    // Closes a recording still open before the next line wipes its file handle.
    Finish();
    rec = State{};
    rec.file = std::fopen(path.c_str(), "wb");
    if (!rec.file) {
        error = "cannot write " + path;
        return false;
    }
    // Eight bytes that mark the format, ahead of the first record.
    std::fwrite("DPDRAWS1", 1, 8, rec.file);
    Tag("WIND");
    Int(width);
    Int(height);
    rec.framesLeft = frames;
    // With zero or fewer frames the file holds just its header, is closed at once, and the start
    // still counts as a success.
    recording = frames > 0;
    if (!recording) Finish();
    return true;
}

// Gives true only when recording has ended without an error; error is overwritten either way, with
// an empty text on success.
bool DrawRecorder::Done(std::string& error) {
    if (recording)
        error = "the recording is still going on";
    else
        error = rec.error;
    return !recording && rec.error.empty();
}

void DrawRecorder::Clear(GLbitfield mask) {
    // Comes before the tag because it may write records of its own, which must not land inside
    // this one.
    const GLuint fbo = CurrentFramebuffer();
    GLfloat c[4] = {};
    GLfloat depth = 1;
    glGetFloatv(GL_COLOR_CLEAR_VALUE, c);
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);
    Tag("CLER");
    Int(fbo);
    // The scissor box limits a clear as well, so it belongs to the record.
    Viewport();
    Int(mask);
    std::fwrite(c, 4, 4, rec.file);
    std::fwrite(&depth, 4, 1, rec.file);
}

// Captures a draw in dependency order: framebuffer, program, textures and buffers first, then the
// vertex layout, then the DRAW record that refers to them by name. Any of the earlier steps may
// write whole records, so all of them finish before the first tag here.
void DrawRecorder::Draw(GLenum mode, GLint first, GLsizei count, GLenum indexType, const void* offset,
                        bool elements) {
    const GLuint fbo = CurrentFramebuffer();
    const auto program = static_cast<GLuint>(Get(GL_CURRENT_PROGRAM));
    WriteProgram(program);
    GLint units[kUnits] = {};
    const GLint active = Get(GL_ACTIVE_TEXTURE);
    for (int i = 0; i < kUnits; ++i) {
        // A texture binding belongs to the active unit, so each unit has to be made active to be
        // asked.
        glActiveTexture(GL_TEXTURE0 + i);
        units[i] = Get(GL_TEXTURE_BINDING_2D);
    }
    glActiveTexture(static_cast<GLenum>(active));
    for (GLint t : units)
        WriteTexture(static_cast<GLuint>(t));

    // The vertex layout and the buffers it reads.
    const auto vao = static_cast<GLuint>(Get(GL_VERTEX_ARRAY_BINDING));
    std::vector<int32_t> layout;
    std::vector<GLuint> used;
    // Taken as 0 for a draw without indices, so that an element buffer it does not read is neither
    // named nor written.
    const GLint element = elements ? Get(GL_ELEMENT_ARRAY_BUFFER_BINDING) : 0;
    layout.push_back(element);
    if (element) used.push_back(static_cast<GLuint>(element));
    for (GLuint a = 0; a < kAttributes; ++a) {
        GLint on = 0, buffer = 0, size = 0, type = 0, norm = 0, stride = 0;
        glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
        glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
        glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
        glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &norm);
        glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
        void* pointer = nullptr;
        glGetVertexAttribPointerv(a, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        GLfloat current[4] = {};
        glGetVertexAttribfv(a, GL_CURRENT_VERTEX_ATTRIB, current);
        // The bits of the floats are copied unchanged, so they can sit in the integer layout
        // without rounding.
        int32_t words[4];
        std::memcpy(words, current, sizeof words);
        // Seven integers here and four below make eleven for each attribute; with the element
        // buffer in front, the layout is 1 + 5 * 11 = 56 integers.
        layout.insert(layout.end(), {on, buffer, size, type, norm, stride,
                                     static_cast<int32_t>(reinterpret_cast<intptr_t>(pointer))});
        layout.insert(layout.end(), words, words + 4);
        // Interleaved attributes add the same buffer more than once; the repeats get the same
        // version, as its bytes do not change in between.
        if (on && buffer) used.push_back(static_cast<GLuint>(buffer));
    }
    std::vector<std::pair<GLuint, int>> versions;
    for (GLuint b : used)
        versions.emplace_back(b, BufferVersion(b));
    // Written before every draw: the generic values of the attributes left off are the context's, and the
    // renderer sets them between draws of one vertex array.
    Tag("VARR");
    Int(vao);
    Ints(layout.data(), static_cast<int>(layout.size()));

    Tag("DRAW");
    Int(fbo);
    Viewport();
    Int(program);
    GLint blendFunc[4] = {Get(GL_BLEND_SRC_RGB), Get(GL_BLEND_DST_RGB), Get(GL_BLEND_SRC_ALPHA),
                          Get(GL_BLEND_DST_ALPHA)};
    GLfloat offsetFactor = 0, offsetUnits = 0;
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &offsetFactor);
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &offsetUnits);
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    const int32_t state[12] = {glIsEnabled(GL_BLEND),
                               blendFunc[0],
                               blendFunc[1],
                               blendFunc[2],
                               blendFunc[3],
                               glIsEnabled(GL_DEPTH_TEST),
                               Get(GL_DEPTH_FUNC),
                               depthMask,
                               glIsEnabled(GL_CULL_FACE),
                               Get(GL_CULL_FACE_MODE),
                               glIsEnabled(GL_POLYGON_OFFSET_FILL),
                               0};
    Ints(state, 11);
    std::fwrite(&offsetFactor, 4, 1, rec.file);
    std::fwrite(&offsetUnits, 4, 1, rec.file);
    Ints(units, kUnits);
    Int(vao);
    Int(static_cast<int64_t>(versions.size()));
    for (auto [b, v] : versions) {
        Int(b);
        Int(v);
    }
    Int(mode);
    Int(first);
    Int(count);
    Int(indexType);
    Int(static_cast<int64_t>(reinterpret_cast<intptr_t>(offset)));
    Int(elements);
    const auto& list = rec.uniforms[program];
    Int(static_cast<int64_t>(list.size()));
    for (const auto& u : list) {
        bool integer = false;
        const int n = Words(u.type, integer);
        // Sixteen words hold the largest type that Words knows, a 4 by 4 matrix.
        int32_t words[16] = {};
        if (integer)
            glGetUniformiv(program, u.location, words);
        else
            glGetUniformfv(program, u.location, reinterpret_cast<GLfloat*>(words));
        // Uniforms go by name, since their locations may differ once the program is linked again.
        Text(u.name);
        Int(u.type);
        Int(n);
        Ints(words, n);
    }
}

void DrawRecorder::Blit(GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1,
                        GLint dy1, GLbitfield mask, GLenum filter) {
    const GLuint draw = CurrentFramebuffer();
    const auto read = static_cast<GLuint>(Get(GL_READ_FRAMEBUFFER_BINDING));
    // The read framebuffer needs a record too, but CurrentFramebuffer looks only at the draw
    // binding. The test skips the rebinding when the record already exists.
    if (read && !rec.framebuffers.count(read)) {
        // Written as the draw framebuffer it is, for a moment.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, read);
        CurrentFramebuffer();
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw);
    }
    Tag("BLIT");
    Int(read);
    Int(draw);
    const int32_t r[8] = {sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1};
    Ints(r, 8);
    Int(mask);
    Int(filter);
}

void DrawRecorder::EndFrame() {
    if (!recording) return;
    Tag("ENDF");
    // Counts after the end mark is written, so the last frame is closed like the others: with 2
    // frames the first call leaves 1 and the second reaches 0 and closes the file.
    if (--rec.framesLeft <= 0) {
        recording = false;
        Finish();
    }
}

} // namespace dp
