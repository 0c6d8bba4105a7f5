#pragma once

namespace dp {

// A framebuffer of our own: an RGBA colour texture and a depth-stencil buffer of one size. Its GL objects are
// made on the first Resize and live until Release, which must come while the GL context is still there.
class RenderTarget {
public:
    // `smooth`: the colour is sampled with linear filtering, rather than pixel for pixel.
    explicit RenderTarget(bool smooth = true) : smooth(smooth) {}
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Makes it W x H pixels (at least 1 x 1); nothing happens when it already is. Leaves no framebuffer
    // bound.
    void Resize(int w, int h);
    void Release();
    unsigned int Framebuffer() const { return framebuffer; }
    unsigned int Color() const { return color; }
    int Width() const { return width; }
    int Height() const { return height; }

private:
    bool smooth;
    unsigned int framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
};

} // namespace dp
