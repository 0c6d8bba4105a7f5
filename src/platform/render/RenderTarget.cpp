/*
 * Keeps an offscreen framebuffer at a wanted size: the framebuffer and depth buffer names are made
 * once, while the colour texture is replaced at each change of size.
 */
#include "platform/render/RenderTarget.h"
#include <algorithm>
#include "platform/render/Gl.h"

namespace dp {

void RenderTarget::Resize(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (framebuffer && w == width && h == height) return;
    if (!framebuffer) {
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &depth);
    }
    // The colour is a texture so that it can be shown or sampled as well as read back and blitted.
    if (color) glDeleteTextures(1, &color);
    // A Color() fetched before a change of size names a deleted texture, so it must be asked for
    // again.
    color = gl::Texture(w, h, nullptr, smooth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    width = w;
    height = h;
}

void RenderTarget::Release() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    // Zeroed names let a later Resize start afresh and a second Release do nothing.
    framebuffer = color = depth = 0;
    width = height = 0;
}

} // namespace dp
