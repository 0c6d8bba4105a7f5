#include "platform/render/UiRenderer.h"
#include "platform/render/DrawRecorder.h"
#include "platform/render/Shaders.h"
#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unistd.h>
#include <cmath>
#include <vector>
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Widgets.h"
#include "platform/packages/Minimap.h"
#include "platform/render/SdkOverlayPainter.h"
#include "platform/render/TextLayout.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace dp {

namespace {

// A white shape with soft edges, as RGBA: a rounded rectangle of the given corner radius, or a circle.
std::vector<unsigned char> Shape(int size, float radius) {
    // All channels start at 255 and just the alpha is written below, so filtering at the soft edge
    // blends white with white and leaves no dark rim.
    std::vector<unsigned char> px(size * size * 4, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // This finds the nearest point of the inner rectangle, inset by the radius. Pixels
            // along the straight sides measure their distance square to the edge, corner pixels
            // measure to the corner's centre. For a circle the inner rectangle shrinks to the
            // single point 32, 32.
            const float cx = std::clamp(x + 0.5f, radius, size - radius);
            const float cy = std::clamp(y + 0.5f, radius, size - radius);
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // Alpha falls from full to none over one pixel around the radius: with radius 20, a
            // distance of 19.5 gives 1, 20 gives 0.5 and 20.5 gives 0.
            px[(y * size + x) * 4 + 3] =
                static_cast<unsigned char>(std::clamp(radius - d + 0.5f, 0.0f, 1.0f) * 255);
        }
    return px;
}

constexpr int kShapeSize = 64;
constexpr size_t kTextBudget = 1u << 20; // bytes of text textures kept beyond those drawn this frame
// Corner radius inside the shape picture, in its own pixels. DrawImage cuts the slices at this
// radius too, so both follow from this one value.
constexpr float kRoundedRadius = 20;

} // namespace

UiRenderer::UiRenderer() : sdkOverlay(std::make_unique<SdkOverlayPainter>(*this)) {}
// Defined here because the unique_ptr needs the complete SdkOverlayPainter type to delete it.
UiRenderer::~UiRenderer() = default;

// Needs a current GL context. On failure it returns false with the reason in `error`.
bool UiRenderer::Init(std::string& error) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("fonts: ") + TTF_GetError();
        return false;
    }
    program = gl::Program(shaders::kUiVertex, shaders::kUiFragment, error);
    if (!program) return false;
    uScreen = glGetUniformLocation(program, "uScreen");
    uColor = glGetUniformLocation(program, "uColor");
    uTex = glGetUniformLocation(program, "uTex");
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Room for six vertices of position and uv, rewritten by every quad.
    glBufferData(GL_ARRAY_BUFFER, sizeof(float) * 4 * 6, nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    const unsigned char px[4] = {255, 255, 255, 255};
    // One white pixel stands in where a quad has no texture, so plain fills run through the same
    // shader as pictures.
    white = gl::Texture(1, 1, px);
    auto rounded = Shape(kShapeSize, kRoundedRadius);
    // The second value is the border: 24 units of corner before scaling, and anything above zero
    // makes DrawImage cut the sprite into nine slices. These names are entered up front, so Sprite
    // finds them without looking for a file.
    sprites["ui/rounded"] = {gl::Texture(kShapeSize, kShapeSize, rounded.data()), 24};
    auto circle = Shape(kShapeSize, kShapeSize / 2.0f);
    sprites["ui/circle"] = {gl::Texture(kShapeSize, kShapeSize, circle.data()), 0};
    // Round and framed pieces of the control overlays are drawn from the same shapes.
    sprites["ui/joystick_base"] = {gl::Texture(kShapeSize, kShapeSize, circle.data()), 0};
    sprites["ui/joystick_knob"] = {gl::Texture(kShapeSize, kShapeSize, circle.data()), 0};
    sprites["ui/minimap_frame"] = {gl::Texture(kShapeSize, kShapeSize, rounded.data()), 24};
    return true;
}

void UiRenderer::Shutdown() {
    for (auto& [k, t] : texts)
        glDeleteTextures(1, &t.texture);
    texts.clear();
    textBytes = 0;
    for (auto& [k, s] : sprites)
        glDeleteTextures(1, &s.texture);
    sprites.clear();
    fonts.Close();
    if (white) glDeleteTextures(1, &white);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
    if (program) glDeleteProgram(program);
    white = vbo = vao = program = 0;
}

void UiRenderer::Quad(const Rect& r, GLuint texture, glm::vec4 color, glm::vec4 uv) {
    if (r.size.x <= 0 || r.size.y <= 0 || color.a <= 0) return;
    const glm::vec2 lo = r.min, hi = r.min + r.size;
    DrawCorners({lo, {hi.x, lo.y}, hi, {lo.x, hi.y}}, texture, color, uv);
}

void UiRenderer::TurnedQuad(glm::vec2 c, float size, float degrees, GLuint texture, glm::vec4 color) {
    const float a = glm::radians(-degrees), h = size / 2;
    const glm::vec2 ax(std::cos(a) * h, std::sin(a) * h), ay(-std::sin(a) * h, std::cos(a) * h);
    DrawCorners({c - ax - ay, c + ax - ay, c + ax + ay, c - ax + ay}, texture, color, {0, 0, 1, 1});
}

// Corners in turn from the one at the picture's (uv.x, uv.y), the next at (uv.z, uv.y), as two triangles.
void UiRenderer::DrawCorners(const std::array<glm::vec2, 4>& p, GLuint texture, glm::vec4 color,
                             glm::vec4 uv) {
    const float v[] = {p[0].x, p[0].y, uv.x, uv.y, p[1].x, p[1].y, uv.z, uv.y, p[2].x, p[2].y, uv.z, uv.w,
                       p[0].x, p[0].y, uv.x, uv.y, p[2].x, p[2].y, uv.z, uv.w, p[3].x, p[3].y, uv.x, uv.w};
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof v, v);
    glBindTexture(GL_TEXTURE_2D, texture ? texture : white);
    glUniform4f(uColor, color.r, color.g, color.b, color.a);
    gl::DrawArrays(GL_TRIANGLES, 0, 6);
    ++drawCalls;
}

void UiRenderer::Draw(int width, int height, bool covered) {
    ++frame;
    screen = glm::vec2(width, height);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program);
    glUniform2f(uScreen, screen.x, screen.y);
    glUniform1i(uTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);

    // Each canvas drawn depth first so later siblings cover earlier ones.
    if (covered) {
        sdkOverlay->Draw(true);
        // What lies beneath keeps its text pictures for when the overlay goes, unless they are over budget.
        EvictTexts(textBytes > kTextBudget ? 0 : INT64_MAX);
        glBindVertexArray(0);
        return;
    }
    const std::vector<Root> roots = Roots();
    visited = 0;
    for (auto& r : roots)
        DrawObject(*r.go, r.canvas->ScaleFactor(), 0);
    coverAt = -1;
    DrawOpenDropdowns(roots.empty() ? 1.0f : roots.front().canvas->ScaleFactor());
    // What the advertising and consent SDKs show lies over the whole game.
    sdkOverlay->Draw();

    // Text textures not drawn for half a second are dropped, and every one not drawn this frame once they
    // hold more than a budget: a label that types itself out makes a new one each frame.
    EvictTexts(textBytes > kTextBudget ? 0 : 30);
    glBindVertexArray(0);
}

void UiRenderer::EvictTexts(int64_t keep) {
    for (auto it = texts.begin(); it != texts.end();) {
        if (frame - it->second.lastUsed > keep) {
            glDeleteTextures(1, &it->second.texture);
            textBytes -= it->second.Bytes();
            it = texts.erase(it);
        } else {
            ++it;
        }
    }
}

// Fills the whole target with one texture. Blending is off, so the picture's alpha does not let
// the old contents through, and the scissor test is off, so no earlier clip cuts it.
void UiRenderer::Present(GLuint texture, int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(program);
    glUniform2f(uScreen, static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    Quad(Rect{{0, 0}, {static_cast<float>(width), static_cast<float>(height)}}, texture, glm::vec4(1));
    glBindVertexArray(0);
}

glm::vec4 UiRenderer::Tint(const Graphic& g) const {
    glm::vec4 c = g.color;
    // The state tint applies just to the graphic its nearest selectable names as target, so a
    // label on a button keeps its colour when the background is the target. A control that is not
    // interactable looks dimmed even while pressed.
    if (auto* s = g.gameObject()->GetComponentInParent<Selectable>(); s && s->targetGraphic.get() == &g) {
        if (!s->IsInteractable())
            c *= glm::vec4(0.55f, 0.55f, 0.58f, 0.75f);
        else if (EventSystem::Pressed() == s)
            c *= glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
    }
    return c;
}

std::vector<UiRenderer::Root> UiRenderer::Roots() const {
    std::vector<Root> roots;
    auto collect = [&](Scene* s) {
        for (GameObject* go : s->Roots())
            if (go->activeInHierarchy())
                if (auto* c = go->GetComponentInChildren<Canvas>()) roots.push_back({c->gameObject(), c});
    };
    for (Scene* s : Engine::Get().LoadedScenes())
        collect(s);
    collect(Engine::Get().KeptScene());
    std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    });
    return roots;
}

bool UiRenderer::FindCover(int width, int height) {
    visited = 0;
    coverAt = -1;
    const Rect screen{{0, 0}, {static_cast<float>(width), static_cast<float>(height)}};
    for (const Root& r : Roots())
        FindCoverIn(*r.go, 0, false, screen);
    return coverAt >= 0;
}

// Walks as DrawObject draws: a plain opaque image, whole and unclipped, over every pixel of the screen.
void UiRenderer::FindCoverIn(GameObject& go, int depth, bool clipped, const Rect& screen) {
    if (!go.activeInHierarchy() || depth > 64) return;
    const int order = visited++;
    if (auto* image = go.GetComponent<Image>(); image && image->isActiveAndEnabled() && !clipped &&
                                                image->sprite.empty() && go.GetComponent<RectLayout>()) {
        const Rect a = image->ScreenArea();
        const bool whole = image->fillMethod == Image::FillMethod::None || image->fillAmount >= 1.0f;
        if (whole && Tint(*image).a >= 1.0f && a.min.x <= screen.min.x && a.min.y <= screen.min.y &&
            a.min.x + a.size.x >= screen.size.x && a.min.y + a.size.y >= screen.size.y)
            coverAt = order;
    }
    clipped = clipped || go.GetComponent<ScrollList>();
    for (Transform* child : go.transform.children())
        FindCoverIn(*child->gameObject(), depth + 1, clipped, screen);
}

void UiRenderer::DrawObject(GameObject& go, float scale, int depth) {
    if (!go.activeInHierarchy() || depth > 64) return;
    auto* layout = go.GetComponent<RectLayout>();
    // Hidden under the covering image, but what lies over it may be among its children.
    if (visited++ < coverAt) layout = nullptr;
    if (layout) {
        const Rect r = layout->ScreenRect();
        const auto* outline = go.GetComponent<Outline>();
        if (auto* image = go.GetComponent<Image>(); image && image->isActiveAndEnabled()) {
            const Rect area = image->ScreenArea();
            glm::vec4 c = Tint(*image);
            if (outline && outline->isActiveAndEnabled()) {
                const glm::vec2 d = glm::abs(outline->effectDistance) * scale;
                DrawImage(*image, Rect{area.min - d, area.size + 2.0f * d},
                          outline->effectColor * glm::vec4(1, 1, 1, c.a), scale);
            }
            DrawImage(*image, area, c, scale);
        }
        if (auto* label = go.GetComponent<Label>(); label && label->isActiveAndEnabled()) {
            glm::vec4 c = Tint(*label);
            if (outline && outline->isActiveAndEnabled()) {
                const glm::vec2 d = outline->effectDistance * scale;
                for (glm::vec2 o :
                     {glm::vec2(d.x, d.y), glm::vec2(-d.x, d.y), glm::vec2(d.x, -d.y), glm::vec2(-d.x, -d.y)})
                    DrawLabel(*label, r, outline->effectColor * glm::vec4(1, 1, 1, c.a), scale, o);
            }
            DrawLabel(*label, r, c, scale);
        }
    }
    if (auto* map = go.GetComponent<MinimapView>();
        map && layout && map->isActiveAndEnabled() && map->IsShowing()) {
        if (auto it = minimapPictures.find(map); it != minimapPictures.end())
            Quad(layout->ScreenRect(), it->second, glm::vec4(1), {0, 0, 1, 1});
        for (const MinimapView::Marker& m : map->Markers()) {
            const std::string& icon = m.item->icon;
            const GLuint tex = icon.empty() ? Sprite("ui/circle").texture : Sprite(icon).texture;
            TurnedQuad(m.screen, m.item->size * scale, m.angle, tex, m.item->color);
        }
    }
    auto* scroll = go.GetComponent<ScrollList>();
    if (scroll && layout) {
        const Rect r = layout->ScreenRect();
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<int>(r.min.x), static_cast<int>(r.min.y), static_cast<int>(r.size.x),
                  static_cast<int>(r.size.y));
    }
    for (Transform* child : go.transform.children())
        DrawObject(*child->gameObject(), scale, depth + 1);
    if (scroll && layout) glDisable(GL_SCISSOR_TEST);
}

// Returns the cached sprite or loads it from the content folder. A failed load is stored too, with
// texture 0, so the warning comes once and the image shows as a plain tinted rectangle.
const UiRenderer::SpriteTex& UiRenderer::Sprite(const std::string& name) {
    auto it = sprites.find(name);
    if (it != sprites.end()) return it->second;
    SpriteTex s;
    // Map icons without a picture of their own are round dots in their marker's colour.
    if (name.rfind("map/", 0) == 0 && name != "map/") {
        const std::string file = Engine::Get().ContentRoot() + "/textures/" + name + ".png";
        // The new entry takes over the circle's texture name, not a copy of its pixels. Testing
        // for the file first also avoids the warning below.
        if (access(file.c_str(), R_OK) != 0) return sprites[name] = sprites["ui/circle"];
    }
    const std::string file = Engine::Get().ContentRoot() + "/textures/" + name + ".png";
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file has, which the row length below
    // relies on.
    if (unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4)) {
        // Files run top row first; quads take v = 0 at their bottom edge.
        const size_t row = static_cast<size_t>(w) * 4;
        // Rows are swapped from the outside in. With an odd height the middle row stays: five rows
        // swap 0 with 4 and 1 with 3.
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(px + y * row, px + (y + 1) * row, px + (h - 1 - y) * row);
        s.texture = gl::Texture(w, h, px);
        stbi_image_free(px);
    } else {
        Log::Warning("No picture " + name + " (looked for " + file + ")");
    }
    return sprites[name] = s;
}

void UiRenderer::DrawImage(const Image& image, const Rect& rect, glm::vec4 color, float scale) {
    Rect r = rect;
    glm::vec4 uv(0, 0, 1, 1);
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    switch (image.fillMethod) {
    case Image::FillMethod::Horizontal:
    case Image::FillMethod::Radial:
        r.size.x *= fill;
        uv.z = fill;
        break;
    case Image::FillMethod::Vertical:
        r.size.y *= fill;
        uv.w = fill;
        break;
    case Image::FillMethod::None:
        break;
    }
    const SpriteTex& s = image.sprite.empty() ? SpriteTex{} : Sprite(image.sprite);
    // A picture turned in the screen's plane (the on-screen steering wheel) turns round its middle.
    // (The painters' own boxes belong to no object.)
    const glm::quat turn = image.gameObject() ? image.transform().localRotation : glm::quat(1, 0, 0, 0);
    const float degrees = glm::degrees(2.0f * std::atan2(turn.z, turn.w));
    if (std::abs(degrees) > 0.01f && s.border <= 0 && image.fillMethod == Image::FillMethod::None &&
        r.size.x > 0 && r.size.y > 0 && color.a > 0) {
        const float a = glm::radians(degrees);
        const glm::vec2 c = r.center(), h = r.size * 0.5f;
        const glm::vec2 ax = glm::vec2(std::cos(a), std::sin(a)) * h.x,
                        ay = glm::vec2(-std::sin(a), std::cos(a)) * h.y;
        return DrawCorners({c - ax - ay, c + ax - ay, c + ax + ay, c - ax + ay}, s.texture, color, uv);
    }
    if (s.border <= 0 || !s.texture) return Quad(r, s.texture, color, uv);
    // Nine slices: the corners keep their size, the edges and the middle stretch.
    const float b = std::min({s.border * scale, r.size.x / 2, r.size.y / 2});
    const float u = kRoundedRadius / kShapeSize;
    const float xs[] = {r.min.x, r.min.x + b, r.min.x + r.size.x - b, r.min.x + r.size.x};
    const float ys[] = {r.min.y, r.min.y + b, r.min.y + r.size.y - b, r.min.y + r.size.y};
    const float us[] = {0, u, 1 - u, 1};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            Quad(Rect{{xs[x], ys[y]}, {xs[x + 1] - xs[x], ys[y + 1] - ys[y]}}, s.texture, color,
                 {us[x], us[y], us[x + 1], us[y + 1]});
}

// Text is white: only its coverage is kept, a quarter of the colour picture, and read back as white with that
// alpha.
GLuint UiRenderer::CoverageTexture(const SDL_Surface& rgba) {
    std::vector<unsigned char> alpha(static_cast<size_t>(rgba.w) * rgba.h);
    for (int y = 0; y < rgba.h; ++y) {
        // Rows are found by the surface's pitch, which may be larger than four bytes a pixel times
        // the width.
        const auto* row = static_cast<const unsigned char*>(rgba.pixels) + y * rgba.pitch;
        for (int x = 0; x < rgba.w; ++x)
            alpha[static_cast<size_t>(y) * rgba.w + x] = row[x * 4 + 3];
    }
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows are packed one byte a pixel. The default alignment of 4 would expect padding and shear
    // any text whose width is no multiple of four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, rgba.w, rgba.h, 0, GL_RED, GL_UNSIGNED_BYTE, alpha.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The shader reads white with the stored byte as alpha, so text and colour pictures share one
    // fragment shader.
    const GLint white[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, white);
    return t;
}

const UiRenderer::TextTex& UiRenderer::Text(const std::string& text, int px, bool bold, int wrap, int align) {
    const std::string key = std::to_string(px) + (bold ? "b" : "r") + std::to_string(wrap) + "a" +
                            std::to_string(align) + "|" + text;
    auto it = texts.find(key);
    if (it != texts.end()) {
        it->second.lastUsed = frame;
        return it->second;
    }
    TextTex t;
    t.lastUsed = frame;
    if (TTF_Font* f = fonts.Get(px, bold)) {
        // A wrapped text is one surface as wide as the rect; its lines take the label's alignment inside it.
        if (wrap > 0) TTF_SetFontWrappedAlign(f, align);
        SDL_Surface* s =
            wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, wrap)
                     : TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (s) {
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(s);
            if (rgba) {
                t.texture = CoverageTexture(*rgba);
                t.w = rgba->w;
                t.h = rgba->h;
                SDL_FreeSurface(rgba);
            }
        }
    }
    textBytes += t.Bytes();
    return texts[key] = t;
}

namespace {
int WrappedAlign(Label::Align a) {
    return a == Label::Align::Center  ? TTF_WRAPPED_ALIGN_CENTER
           : a == Label::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                      : TTF_WRAPPED_ALIGN_LEFT;
}
} // namespace

void UiRenderer::DrawLabel(const Label& label, const Rect& r, glm::vec4 color, float scale,
                           glm::vec2 offset) {
    if (label.text.empty()) return;
    const LabelLines split = SplitLabel(label, color);
    const auto& lines = split.lines;
    struct Placed {
        const TextTex* tex;
        glm::vec4 color;
    };
    std::vector<std::vector<Placed>> placed;
    float totalH = 0;
    std::vector<float> lineW, lineH;
    for (auto& line : lines) {
        placed.emplace_back();
        float w = 0, h = 0;
        for (auto& run : line) {
            const TextTex& tex = Text(run.text, PixelSize(run.size, scale), run.bold,
                                      split.wraps ? std::max(1, static_cast<int>(r.size.x)) : 0,
                                      WrappedAlign(label.alignment));
            placed.back().push_back({&tex, run.color});
            w += tex.w;
            h = std::max<float>(h, tex.h);
        }
        if (line.empty()) h = EmptyLineHeight(label, scale);
        lineW.push_back(w);
        lineH.push_back(h);
        totalH += h;
    }
    float y = r.min.y + r.size.y / 2 + totalH / 2 + offset.y;
    for (size_t l = 0; l < placed.size(); ++l) {
        y -= lineH[l];
        float x = r.min.x + offset.x;
        if (label.alignment == Label::Align::Center)
            x += (r.size.x - lineW[l]) / 2;
        else if (label.alignment == Label::Align::Right)
            x += r.size.x - lineW[l];
        for (auto& p : placed[l]) {
            if (p.tex->texture)
                Quad(Rect{{std::round(x), std::round(y + lineH[l] - p.tex->h)},
                          {float(p.tex->w), float(p.tex->h)}},
                     p.tex->texture, p.color, {0, 1, 1, 0});
            x += p.tex->w;
        }
    }
}

// Builds a temporary label that belongs to no object, which works because DrawLabel reads just its
// text and style fields. The size is already in pixels, so the scale is 1. Tags are drawn as
// written, while line breaks still split the text.
void UiRenderer::DrawText(const std::string& text, const Rect& r, float pixelSize, glm::vec4 color,
                          bool bold) {
    Label l;
    l.text = text;
    l.fontSize = pixelSize;
    l.bold = bold;
    l.richText = false;
    l.alignment = Label::Align::Center;
    DrawLabel(l, r, color, 1.0f);
}

void UiRenderer::DrawRoundedBox(const Rect& r, glm::vec4 color, float corner) {
    Image box;
    box.sprite = "ui/rounded";
    // DrawImage multiplies the border by the scale, so dividing by it here gives exactly `corner`
    // pixels: 12 / 24 = 0.5, and 24 * 0.5 = 12.
    DrawImage(box, r, color, corner / Sprite("ui/rounded").border);
}

void UiRenderer::DrawOpenDropdowns(float scale) {
    for (Dropdown* d : Engine::Get().FindAll<Dropdown>()) {
        if (!d->expanded) continue;
        for (int i = 0; i < static_cast<int>(d->options.size()); ++i) {
            const Rect row = d->OptionRect(i);
            const bool current = i == d->value;
            Quad(row, 0, current ? glm::vec4(1.0f, 0.55f, 0.1f, 1) : glm::vec4(0.16f, 0.19f, 0.3f, 0.98f));
            // A dividing line along the row's bottom edge, at least one pixel thick so that small
            // scales do not lose it.
            Quad(Rect{row.min, {row.size.x, std::max(1.0f, scale * 2)}}, 0,
                 glm::vec4(0.07f, 0.09f, 0.16f, 1));
            Label l;
            l.text = d->options[i];
            l.fontSize = 36;
            l.alignment = Label::Align::Center;
            DrawLabel(l, row, glm::vec4(1), scale);
        }
    }
}

} // namespace dp
