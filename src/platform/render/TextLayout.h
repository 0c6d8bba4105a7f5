#pragma once
#include <map>
#include <string>
#include <vector>
#include <glm/glm.hpp>

struct _TTF_Font;

namespace dp {

class Label;
struct Rect;

// One piece of a label's line in one style.
struct TextRun {
    std::string text;
    glm::vec4 color;
    bool bold;
    float size;
};

// A label's text as it is drawn: plain text is one run that wraps to the label's width; rich text (with
// tags) and text with line breaks go line by line, each line unwrapped so that it keeps the alignment.
struct LabelLines {
    std::vector<std::vector<TextRun>> lines;
    bool wraps = false;
};
LabelLines SplitLabel(const Label& label, glm::vec4 color);

// A run's height in screen pixels at a canvas scale, never below 6.
int PixelSize(float size, float scale);
// The height of a line with nothing on it.
float EmptyLineHeight(const Label& label, float scale);

// The game's two faces (DejaVu Sans, regular and bold): one face a weight, set to each size as it is asked
// for, since a face of its own for every size would each hold the font's tables.
class Fonts {
public:
    Fonts() = default;
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    ~Fonts() { Close(); }
    // None when the face cannot be opened (logged).
    _TTF_Font* Get(int pixelSize, bool bold);
    void Close();

private:
    std::map<int, _TTF_Font*> faces;
};

// How much room a label's text takes when it is drawn in `box` (screen pixels) at a canvas scale, measured
// with the faces it is drawn with; a word too wide for a wrapped label's box is named, as the font breaks it
// in two.
struct TextExtent {
    glm::vec2 size{0.0f};
    std::string brokenWord;
};
TextExtent MeasureLabel(Fonts& fonts, const Label& label, const Rect& box, float scale);

} // namespace dp
