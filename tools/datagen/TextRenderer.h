// TextRenderer: the data generators' one way to draw texts with the game's
// own fonts (the engine's font code, offscreen) onto a canvas, for the labels
// and texts baked into pictures. One at a time per process: it starts the engine and shuts
// it down again. Without a working engine Ok() is false and nothing is drawn;
// the generator then fails.
#pragma once

#include "Canvas.h"
#include "DataGen.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hge.h"
#include "hgefont.h"

// The faces the baked texts use: the game's one family and the title's script.
extern const char* const kFontRoman;  // P052 Roman
extern const char* const kFontBold;   // P052 Bold
extern const char* const kFontScript; // Dancing Script

class TextRenderer {
public:
    explicit TextRenderer(const DataGenContext& ctx);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The text on the line centred on cy, placed at cx by align (centred by
    // default), in colour col, with a soft shadow when shadow is not 0.
    void Draw(Canvas& cv, const char* fontFile, int size, const char* text, float cx, float cy, uint32_t col,
              uint32_t shadow = 0, int align = HGETEXT_CENTER);
    // How wide the text is drawn; 0 without the engine or the font.
    float Width(const char* fontFile, int size, const char* text);
    bool Ok() const { return m_ok; }

private:
    hgeFont* Font(const char* file, int size);

    const DataGenContext& m_ctx;
    HGE* m_hge = nullptr;
    bool m_ok = false;
    std::vector<std::pair<std::string, std::unique_ptr<hgeFont>>> m_fonts;
};
