#pragma once
#include <string>
#include "platform/render/Gl.h"

namespace dp {

// Writes the GL work of a few frames to a file, as it reaches the driver: every clear, draw and blit with the
// state it ran under (target, viewport, program and its uniforms, textures, vertex layout, blending, depth,
// culling, scissor), the buffers' contents each time they changed, the textures' pixels and the shaders'
// source. The plain GL yardstick replays the file, so that it does the game's own work and nothing else.
//
// File: "DPDRAWS1", then records, each a 4-byte tag and its fields, integers little-endian 32-bit:
//   WIND w h                     the window's size
//   PROG id vsLen vs fsLen fs    a program's two shader sources
//   TEXT id w h format minF magF wrapS wrapT compareMode compareFunc swizzleRGBA bytes data
//   RBUF id format w h
//   FBUF id colorKind colorId depthKind depthId drawBuffer   (kind: 0 none, 1 texture, 2 renderbuffer)
//   BUFF id version usage bytes data
//   VARR id elementBuffer then 5 attributes of enabled buffer size type normalized stride offset x y z w
//   CLER fbo viewport[4] scissor[5] mask r g b a depth
//   DRAW fbo viewport[4] scissor[5] program state[13] textures[4] vao buffers n (id version)*n mode first
//        count indexType offset elements uniforms n (name type words values)*n
//   (a VARR comes before every DRAW: the generic attribute values are the context's, not the array's)
//   BLIT readFbo drawFbo src[4] dst[4] mask filter
//   ENDF                          a frame's end (its buffers swapped)
class DrawRecorder {
public:
    // Records the next `frames` frames of a window of the given size into `path`.
    static bool Start(const std::string& path, int frames, int width, int height, std::string& error);
    static bool Recording() { return recording; }
    // Whether the last recording is complete, and what went wrong if it is not.
    static bool Done(std::string& error);

    static void Draw(GLenum mode, GLint first, GLsizei count, GLenum indexType, const void* offset,
                     bool elements);
    static void Clear(GLbitfield mask);
    static void Blit(GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1, GLint dy1,
                     GLbitfield mask, GLenum filter);
    static void EndFrame();

private:
    static inline bool recording = false;
};

namespace gl {
// The GL's draws, clears and blits as the renderer issues them: recorded as well while DrawRecorder records.
inline void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* offset) {
    if (DrawRecorder::Recording()) DrawRecorder::Draw(mode, 0, count, type, offset, true);
    glDrawElements(mode, count, type, offset);
}
inline void DrawArrays(GLenum mode, GLint first, GLsizei count) {
    if (DrawRecorder::Recording()) DrawRecorder::Draw(mode, first, count, 0, nullptr, false);
    glDrawArrays(mode, first, count);
}
inline void Clear(GLbitfield mask) {
    if (DrawRecorder::Recording()) DrawRecorder::Clear(mask);
    glClear(mask);
}
inline void Blit(GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1, GLint dy1,
                 GLbitfield mask, GLenum filter) {
    if (DrawRecorder::Recording()) DrawRecorder::Blit(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter);
    glBlitFramebuffer(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter);
}
} // namespace gl

} // namespace dp
