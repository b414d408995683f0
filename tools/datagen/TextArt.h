// Text baked into generated pictures, drawn with the game's own font code
// through a headless engine into a render target (so labels look as the
// game's texts do), and the labelled four-frame buttons of the side screens.
// Ok() tells whether the engine for the texts started.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"
#include "hge.h"
#include "hgefont.h"

struct DataGenContext;

class TextArt {
public:
    explicit TextArt(const DataGenContext& ctx);
    ~TextArt();
    TextArt(const TextArt&) = delete;
    TextArt& operator=(const TextArt&) = delete;

    // The text centred on (cx, cy) (or aligned by align) in colour col.
    void Draw(Canvas& cv, const char* fontFile, int size, const char* text, float cx, float cy, uint32_t col,
              int align = HGETEXT_CENTER);
    bool Ok() const { return m_ok; }

private:
    hgeFont* Font(const char* file, int size);

    const DataGenContext& m_ctx;
    HGE* m_hge = nullptr;
    bool m_ok = false;
    std::vector<std::pair<std::string, std::unique_ptr<hgeFont>>> m_fonts;
};

// Colours of one four-frame button: top and bottom of the face per frame
// (normal, over, pressed, locked), the rim and the label's ink per frame.
struct ButtonStyle {
    uint32_t top[4], bottom[4], ink[4];
    uint32_t rim;
    const char* font;
    int size;
};

// A w x h button at x0 with its four frames stacked downwards one pixel apart.
void DrawButton(Canvas& cv, TextArt& text, int x0, int w, int h, const char* label, const ButtonStyle& style);
