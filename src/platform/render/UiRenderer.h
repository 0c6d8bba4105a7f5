#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <glm/glm.hpp>
#include "platform/render/Gl.h"
#include "platform/render/TextLayout.h"

struct SDL_Surface;

namespace dp {

class GameObject;
class Graphic;
class Image;
class Label;
struct Rect;

// Draws every canvas of the loaded scenes in hierarchy order: images, labels, control looks, outlines and
// open option lists, on top of the 3D view.
class SdkOverlayPainter;
class Canvas;

class UiRenderer {
public:
    bool Init(std::string& error);
    void Shutdown();
    // covered: a full-screen opaque overlay hides everything else, so only that overlay is drawn.
    void Draw(int width, int height, bool covered = false);
    // Finds the last image drawn this frame that covers the whole screen opaquely (a loading screen, say):
    // what would be drawn before it, the world included, is hidden. Call before Draw; Draw then starts there.
    bool FindCover(int width, int height);
    // Shows a finished frame's picture on the framebuffer bound now, pixel for pixel.
    void Present(GLuint texture, int width, int height);
    // Draws a textured quad in screen pixels (origin bottom left).
    void Quad(const Rect& r, GLuint texture, glm::vec4 color, glm::vec4 uv = {0, 0, 1, 1});
    // A line of text in screen pixels, centred in `r`, `pixelSize` high.
    void DrawText(const std::string& text, const Rect& r, float pixelSize, glm::vec4 color, bool bold);
    // A rounded box in screen pixels; `corner` is the rounding in pixels.
    void DrawRoundedBox(const Rect& r, glm::vec4 color, float corner);
    // The picture of the map drawn for a minimap view this frame, shown in the view's rect with its markers.
    void SetMinimapPicture(const void* view, GLuint texture) { minimapPictures[view] = texture; }
    int drawCalls = 0; // since the last reset, for the benchmarks

private:
    struct SpriteTex {
        GLuint texture = 0;
        float border = 0; // nine-slice border in canvas units
    };
    struct TextTex {
        GLuint texture = 0;
        int w = 0, h = 0;
        int64_t lastUsed = 0;
        size_t Bytes() const { return static_cast<size_t>(w) * h; }
    };

    void DrawObject(GameObject& go, float scale, int depth);
    struct Root {
        GameObject* go;
        Canvas* canvas;
    };
    // The canvases in drawing order: scene order, then by sorting order.
    std::vector<Root> Roots() const;
    void FindCoverIn(GameObject& go, int depth, bool clipped, const Rect& screen);
    // Objects in drawing order this frame, and the one whose image covers the screen (-1 for none).
    int visited = 0, coverAt = -1;
    void DrawImage(const Image& image, const Rect& r, glm::vec4 color, float scale);
    void DrawLabel(const Label& label, const Rect& r, glm::vec4 color, float scale,
                   glm::vec2 offset = {0, 0});
    void DrawOpenDropdowns(float scale);
    glm::vec4 Tint(const Graphic& g) const;
    const SpriteTex& Sprite(const std::string& name);
    // align: how the lines of a wrapped text sit in its width (SDL_ttf's wrapped alignment).
    const TextTex& Text(const std::string& text, int pixelSize, bool bold, int wrapWidth, int align = 0);
    static GLuint CoverageTexture(const SDL_Surface& rgba);

    GLuint program = 0, vao = 0, vbo = 0, white = 0;
    GLint uScreen = -1, uColor = -1, uTex = -1;
    glm::vec2 screen{0};
    std::map<std::string, SpriteTex> sprites;
    std::map<std::string, TextTex> texts;
    size_t textBytes = 0; // of every texture in `texts`, kept as they come and go
    Fonts fonts;
    std::map<const void*, GLuint> minimapPictures;
    // Drops the text pictures not drawn in the last `keep` frames.
    void EvictTexts(int64_t keep);
    void TurnedQuad(glm::vec2 centre, float size, float degrees, GLuint texture, glm::vec4 color);
    void DrawCorners(const std::array<glm::vec2, 4>& corners, GLuint texture, glm::vec4 color, glm::vec4 uv);
    int64_t frame = 0;
    std::unique_ptr<SdkOverlayPainter> sdkOverlay;

public:
    UiRenderer();
    ~UiRenderer();
};

} // namespace dp
