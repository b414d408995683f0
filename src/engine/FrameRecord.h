// CFrameRecord: everything one frame drew on the screen, in order, as the
// engine's batches left it: clears and textured triangles with their
// texture, blend mode, filtering and clipping rectangle. A record that
// begins by covering the whole screen (a clear, or an opaque picture over
// all of it) is the whole picture: drawn from nothing it gives the frame.
// The engine keeps such a record of the frame on screen and records the
// next one beside it; when the two are the same (and no texture changed in
// between) the new frame would show the very same picture, so it is
// neither drawn nor presented. Owned by CEngine; the textures belong to the
// engine.
//
// The two drawing calls are also the engine's immediate way of drawing, so
// a recorded frame and one drawn at once come out the same.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

class CFrameRecord {
public:
    // Fills the target (or only the clipping rectangle) with one colour.
    static void DrawClear(SDL_Renderer* r, uint32_t argb, const SDL_Rect* clip);
    // Triangles of one texture (null: untextured), blend mode and filtering.
    static void DrawGeometry(SDL_Renderer* r, SDL_Texture* tex, SDL_BlendMode mode, SDL_ScaleMode scale,
                             const SDL_Vertex* v, int vertices, const int* indices, int count);

    // An upright box on the screen: its left, top, right and bottom.
    struct Box {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    // The first quad of these triangles (corners 0, 1, 2 and 3, as the
    // engine's batches make them) is an upright box, which it fills: true,
    // with the box.
    static bool FirstQuadIsBox(const SDL_Vertex* v, const int* indices, int count, Box* box);

    void Clear();
    void AddClear(uint32_t argb, const SDL_Rect* clip);
    // covers: these triangles replace every pixel of the screen.
    void AddGeometry(SDL_Texture* tex, SDL_BlendMode mode, SDL_ScaleMode scale, const SDL_Rect* clip,
                     const SDL_Vertex* v, int vertices, const int* indices, int count, bool covers);
    bool Empty() const { return m_Commands.empty(); }
    // The vertices of every command.
    size_t Vertices() const { return m_Vertices.size(); }
    // The first command covers the whole screen: the record is the whole
    // picture, whatever was there before.
    bool Whole() const { return m_bWhole; }

    // Leaves out what a later command replaces anyway: a command whose rows
    // a later opaque one (a clear, an unblended upright quad) covers across
    // the whole width of a width x height screen is dropped, or clipped to
    // the rows still seen when they are one run. The picture stays the same
    // pixel for pixel, for less drawing.
    void DropHidden(int width, int height);

    // A command of the record draws with the texture.
    bool Uses(const SDL_Texture* tex) const;
    // The same drawing, command for command and vertex for vertex.
    bool SameAs(const CFrameRecord& other) const;
    // Draws the whole record (from its command first on) into the renderer's
    // current target; the clipping rectangle is left as the last command had it.
    void Replay(SDL_Renderer* r, size_t first = 0) const;

    // One command as it stands: a clear (its colour, under its clipping)
    // or triangles of one texture (null: untextured). The pointers are the
    // record's own, good until it changes.
    struct View {
        bool clear = false;
        bool clipping = false;
        SDL_Rect clip{0, 0, 0, 0};
        SDL_Texture* tex = nullptr;
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        SDL_ScaleMode scale = SDL_ScaleModeLinear;
        uint32_t argb = 0;
        const SDL_Vertex* v = nullptr;
        int vertices = 0;
        const int* indices = nullptr;
        int count = 0;
    };
    size_t Commands() const { return m_Commands.size(); }
    View At(size_t k) const;
    // Appends a command: the record becomes whole when it is the first one
    // and covers the whole screen.
    void Add(const View& c, bool covers);
    // One command drawn alone, under its own clipping.
    void ReplayCommand(SDL_Renderer* r, size_t k) const;

    // The engine's count of texture changes when the record was finished,
    // and whether it holds a whole frame that was drawn.
    uint64_t generation = 0;
    bool complete = false;

private:
    struct Command {
        bool clear = false;
        bool clipping = false;
        SDL_ScaleMode scale = SDL_ScaleModeLinear;
        SDL_Rect clip{0, 0, 0, 0};
        SDL_Texture* tex = nullptr;
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        uint32_t argb = 0;
        uint32_t vertex0 = 0, vertices = 0, index0 = 0, indices = 0;
        bool operator==(const Command& o) const;
    };
    static void SetClip(Command& c, const SDL_Rect* clip);

    std::vector<Command> m_Commands;
    bool m_bWhole = false;
    std::vector<SDL_Vertex> m_Vertices;
    std::vector<int> m_Indices;
};
