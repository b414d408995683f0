// CStillLayers: what stays the same from frame to frame drawn once, into a
// picture of its own.
//
// A frame on the screen is a list of commands (CFrameRecord). A command
// that a run of frames drew the very same way (texture, blending,
// filtering, clipping, vertices) is still. The still commands of a frame,
// drawn in their order into a picture of the screen's size, make the still
// picture; the frame is then drawn as that picture, copied unblended, with
// the commands that move drawn over it. Where a moving command lies under a
// still one that comes later in the frame, those places (tiles of kTile
// pixels) are drawn again from the frame's first command on: the still
// commands cut to the tiles, the moving ones whole. So the frame comes out
// pixel for pixel as it was drawn before (but for the rounding of vertex
// colours where a triangle is cut), for the copy of one picture where the
// still layers cost their own drawing.
//
// The picture is made when it saves drawing, again when one of its
// commands leaves the frame or a texture it draws with changes (or when
// more of the frame has settled and it would save more), and goes with the
// device. Owned by CEngine, which hands it every whole frame.
#pragma once

#include "FrameRecord.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class CStillLayers {
public:
    // Frames a command must come back unchanged before it counts as still.
    static constexpr int kSettleFrames = 30;
    // The side of the squares the places to draw again are made of.
    static constexpr int kTile = 16;

    CStillLayers() = default;
    ~CStillLayers();
    CStillLayers(const CStillLayers&) = delete;
    CStillLayers& operator=(const CStillLayers&) = delete;

    // The screen's size, the picture's.
    void SetSize(int width, int height);
    // Where the pixels of a texture are read (ARGB, row by row), to know
    // where a still picture hides what lies under it: null when unknown.
    using TexelSource = std::function<const uint32_t*(const SDL_Texture*, int* width, int* height)>;
    void SetTexelSource(TexelSource source) { m_Texels = std::move(source); }
    // A way of putting the picture on the renderer's target whole that costs
    // less than drawing it (true when it did), and the pixel format the
    // picture must have for it; none: the picture is drawn.
    using Copier = std::function<bool(SDL_Renderer*, SDL_Texture* picture)>;
    void SetCopier(Copier copy, uint32_t pictureFormat);
    // Forgets the picture and every frame seen (before the renderer goes,
    // or when the device lost what was drawn).
    void Drop();

    // Each whole frame that reaches the screen, drawn or not: how long each
    // of its commands has stayed. same: it is the frame observed last,
    // command for command.
    void Observe(const CFrameRecord& frame, bool same);
    // A frame seen that is not whole: the next one starts afresh.
    void Interrupt();
    // How to draw the frame last observed: through the still picture (made
    // first when needed; the renderer's target is left as it was), or the
    // frame itself.
    const CFrameRecord& ToDraw(SDL_Renderer* r, const CFrameRecord& frame);
    // The last ToDraw again while its picture holds, else the frame itself.
    const CFrameRecord& Again(const CFrameRecord& frame) const;
    // Draws what ToDraw or Again gave into the renderer's target, the
    // picture through the copier when there is one.
    void Replay(SDL_Renderer* r, const CFrameRecord& drawn) const;
    // The frame last drawn is gone (the screen's picture is drawn otherwise).
    void Detach() { m_bOutValid = false; }
    // A texture is about to change or go: a picture drawn with it is void.
    void TextureChanging(const SDL_Texture* t);

    // For tests and the benchmark: the last ToDraw went through the picture,
    // and how many pictures were made.
    bool Used() const { return m_bOutValid; }
    // The last Replay put the picture on by the copier.
    bool Copied() const { return m_bCopied; }
    int Bakes() const { return m_nBakes; }

private:
    using Mask = std::vector<uint64_t>; // a bit a tile, row by row

    struct Plan {
        std::vector<uint8_t> still; // per command: drawn into the picture
        double cost = 0;            // estimated, in pixels drawn
    };

    void EnsureGrid();
    void MarkCommand(const CFrameRecord::View& c, Mask& m) const;
    void MarkTriangle(const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& c, const SDL_Rect* clip,
                      Mask& m) const;
    int CountTiles(const Mask& m) const;
    // The tiles a command covers so that nothing under them shows.
    const Mask& Hiding(size_t k, const CFrameRecord::View& c);
    // Per texture: which of its squares of kTexelSquare x kTexelSquare
    // texels hold one that is not opaque, a bit a square, row by row (a
    // 2048th of the texture's own pixels).
    static constexpr int kTexelSquare = 8;
    struct SeeThroughSquares {
        int width = 0, height = 0, words = 0; // the texture's size; words a row
        std::vector<uint64_t> bits;
    };
    // The texture's squares and its texels (null when unknown).
    const SeeThroughSquares* SeeThrough(const SDL_Texture* t, const uint32_t** texels);
    // Every texel of the rectangle from (x0, y0) to (x1, y1), both
    // included, is opaque.
    static bool Opaque(const SeeThroughSquares& squares, const uint32_t* texels, int x0, int y0, int x1, int y1);
    // For a choice of still commands: the places drawn again from the
    // frame's start (m_Redrawn), and those the still picture is copied
    // back to at its end (m_Restored).
    void Weigh(const CFrameRecord& frame, const std::vector<uint8_t>& still);
    double Cost(const CFrameRecord& frame, const std::vector<uint8_t>& still);
    bool Bake(SDL_Renderer* r, const CFrameRecord& frame, const std::vector<uint8_t>& still);
    void Build(const CFrameRecord& frame, const std::vector<uint8_t>& still);
    // The picture's commands found in the frame, in order: true with the
    // flags of those commands.
    bool Find(const CFrameRecord& frame, std::vector<uint8_t>& still) const;

    int m_nWidth = 0, m_nHeight = 0;
    int m_nCols = 0, m_nRows = 0, m_nWords = 0; // the tile grid; words a row
    SDL_Texture* m_pPicture = nullptr;
    uint32_t m_nPictureFormat = SDL_PIXELFORMAT_ARGB8888;
    Copier m_Copy;
    mutable bool m_bCopied = false;
    SDL_Renderer* m_pRenderer = nullptr; // that made the picture
    bool m_bPicture = false;             // the picture holds m_Baked
    CFrameRecord m_Baked;                // the commands drawn into it
    std::vector<uint64_t> m_BakedHashes;
    std::vector<const SDL_Texture*> m_BakedTextures;
    int m_nSinceBake = 0;
    int m_nWeighLater = 0; // frames until a frame found not worth a picture is weighed again
    int m_nBakes = 0;

    // The frame last observed: its commands' hashes and ages.
    std::vector<uint64_t> m_Hashes, m_PrevHashes;
    std::vector<int> m_Ages, m_PrevAges;

    CFrameRecord m_Out;
    bool m_bOutValid = false;
    // Per command of the frame being planned (scratch).
    std::vector<Mask> m_Masks;
    std::vector<double> m_Costs;
    TexelSource m_Texels;
    // Each texture's squares go with it (TextureChanging): what this holds
    // is bounded by the textures alive, a 2048th of their pixels.
    std::unordered_map<const SDL_Texture*, SeeThroughSquares> m_SeeThrough;
    std::unordered_map<uint64_t, Mask> m_Hiding; // by command hash
    Mask m_Redrawn, m_Restored;
};
