#include "platform/render/TextLayout.h"
#include <SDL_ttf.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include "platform/engine/Log.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Widgets.h"

namespace dp {

namespace {

glm::vec4 ParseColor(const std::string& v, glm::vec4 fallback) {
    static const std::map<std::string, glm::vec4> named = {
        {"white", {1, 1, 1, 1}},          {"black", {0, 0, 0, 1}},         {"red", {0.95f, 0.26f, 0.21f, 1}},
        {"green", {0.3f, 0.8f, 0.4f, 1}}, {"yellow", {1, 0.85f, 0.2f, 1}}, {"orange", {1, 0.55f, 0.1f, 1}},
        {"blue", {0.3f, 0.6f, 1, 1}},     {"grey", {0.6f, 0.6f, 0.6f, 1}}};
    if (auto it = named.find(v); it != named.end()) return it->second;
    if (v.size() != 7 && v.size() != 9) return fallback;
    if (v[0] != '#') return fallback;
    unsigned int n = 0;
    for (size_t i = 1; i < v.size(); ++i) {
        const char c = static_cast<char>(std::tolower(v[i]));
        if (!std::isxdigit(static_cast<unsigned char>(c))) return fallback;
        n = n * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'a' + 10);
    }
    if (v.size() == 7) n = (n << 8) | 0xff;
    return glm::vec4((n >> 24) & 255, (n >> 16) & 255, (n >> 8) & 255, n & 255) / 255.0f;
}

glm::ivec2 RunSize(TTF_Font* f, const std::string& text) {
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return {0, 0};
    return {w, h};
}

// A wrapped text is measured as the renderer makes it: one surface, its lines broken by the font.
glm::ivec2 WrappedSize(TTF_Font* f, const std::string& text, int wrap) {
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
    if (!s) return {0, 0};
    const glm::ivec2 size(std::min(RunSize(f, text).x, s->w), s->h);
    SDL_FreeSurface(s);
    return size;
}

std::string WiderWord(TTF_Font* f, const std::string& text, int wrap) {
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find_first_of(" \t\n", start), text.size());
        const std::string word = text.substr(start, end - start);
        if (!word.empty() && RunSize(f, word).x > wrap) return word;
        start = end + 1;
    }
    return {};
}

} // namespace

int PixelSize(float size, float scale) {
    return std::max(6, static_cast<int>(std::lround(size * scale)));
}

float EmptyLineHeight(const Label& label, float scale) {
    return label.fontSize * scale * 1.17f;
}

LabelLines SplitLabel(const Label& label, glm::vec4 color) {
    LabelLines out;
    out.lines.emplace_back();
    // Explicit line breaks take the line-by-line path too, so that each line keeps the label's alignment.
    const bool rich = (label.richText && label.text.find('<') != std::string::npos) ||
                      label.text.find('\n') != std::string::npos;
    if (!rich) {
        out.wraps = true;
        out.lines[0].push_back({label.text, color, label.bold, label.fontSize});
        return out;
    }
    std::vector<glm::vec4> colors{color};
    std::vector<float> sizes{label.fontSize};
    int boldDepth = label.bold ? 1 : 0;
    std::string cur;
    auto flush = [&] {
        if (!cur.empty()) out.lines.back().push_back({cur, colors.back(), boldDepth > 0, sizes.back()});
        cur.clear();
    };
    const std::string& t = label.text;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\n') {
            flush();
            out.lines.emplace_back();
            continue;
        }
        if (label.richText && t[i] == '<') {
            const size_t close = t.find('>', i);
            if (close != std::string::npos) {
                const std::string tag = t.substr(i + 1, close - i - 1);
                bool known = true;
                flush();
                if (tag == "b")
                    ++boldDepth;
                else if (tag == "/b")
                    boldDepth = std::max(0, boldDepth - 1);
                else if (tag.rfind("color=", 0) == 0)
                    colors.push_back(ParseColor(tag.substr(6), colors.back()) * glm::vec4(1, 1, 1, color.a));
                else if (tag == "/color") {
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag.rfind("size=", 0) == 0)
                    sizes.push_back(std::max(4.0f, std::strtof(tag.c_str() + 5, nullptr)));
                else if (tag == "/size") {
                    if (sizes.size() > 1) sizes.pop_back();
                } else if (tag == "i" || tag == "/i") {
                } else
                    known = false;
                if (known) {
                    i = close;
                    continue;
                }
            }
        }
        cur += t[i];
    }
    flush();
    return out;
}

_TTF_Font* Fonts::Get(int px, bool bold) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("Fonts: ") + TTF_GetError());
        return nullptr;
    }
    TTF_Font*& f = faces[bold ? 1 : 0];
    if (!f) {
        const std::string file =
            std::string(DP_FONT_DIR) + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
        f = TTF_OpenFont(file.c_str(), px);
        if (!f) {
            Log::Error("Font " + file + " could not be opened: " + TTF_GetError());
            return nullptr;
        }
    } else if (TTF_SetFontSize(f, px) != 0) {
        return nullptr;
    }
    return f;
}

void Fonts::Close() {
    for (auto& [k, f] : faces)
        if (f) TTF_CloseFont(f);
    faces.clear();
}

TextExtent MeasureLabel(Fonts& fonts, const Label& label, const Rect& box, float scale) {
    TextExtent e;
    if (label.text.empty()) return e;
    const LabelLines split = SplitLabel(label, label.color);
    const int wrap = std::max(1, static_cast<int>(box.size.x));
    for (const auto& line : split.lines) {
        float w = 0, h = 0;
        for (const TextRun& run : line) {
            TTF_Font* f = fonts.Get(PixelSize(run.size, scale), run.bold);
            if (!f) continue;
            if (split.wraps && e.brokenWord.empty()) e.brokenWord = WiderWord(f, run.text, wrap);
            const glm::ivec2 s = split.wraps ? WrappedSize(f, run.text, wrap) : RunSize(f, run.text);
            w += static_cast<float>(s.x);
            h = std::max(h, static_cast<float>(s.y));
        }
        if (line.empty()) h = EmptyLineHeight(label, scale);
        e.size.x = std::max(e.size.x, w);
        e.size.y += h;
    }
    return e;
}

} // namespace dp
