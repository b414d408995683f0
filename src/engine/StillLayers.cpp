// CStillLayers: matching frames, choosing the still commands, the still
// picture and the drawing through it.
#include "StillLayers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using View = CFrameRecord::View;

// What drawing costs, in pixels of a linear-filtered blended picture: a
// pixel of an opaque picture copied as it is, of an untextured fill, of a
// clear; a triangle; a command (a draw call with its state).
constexpr double kOpaquePixel = 0.6, kFillPixel = 0.3, kClearPixel = 0.1;
// In these units one draw call weighs as much as 1000 opaque pixels (1000 * 0.6 = 600), so cutting
// a picture into many small pieces can cost more than it saves.
constexpr double kTriangle = 64, kCommand = 600;
// A pixel of the picture put on the screen by the copier.
constexpr double kCopiedPixel = 0.35;
// The picture is used when it costs at most this share of the frame drawn
// as it is, and made again for more settled commands when that saves more
// than the rest of this share.
constexpr double kWorthUsing = 0.85, kWorthRemaking = 0.95;

// Folds one word into a running hash. The shifted copies of h make the order of the words count,
// and the multiplier is odd, so the multiplication modulo 2^64 maps no two values to the same one.
uint64_t Mix(uint64_t h, uint64_t w)
{
    h ^= w + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDull;
}

uint64_t HashBytes(uint64_t h, const void* p, size_t n)
{
    const auto* b = static_cast<const uint8_t*>(p);
    size_t i = 0;
    // Words are read through memcpy because the bytes need not be aligned. One SDL_Vertex of 20
    // bytes gives two words and a tail of 4 bytes, padded with zeros and mixed with the length.
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, b + i, 8);
        h = Mix(h, w);
    }
    uint64_t tail = 0;
    if (n > i) // (none left: the pointer may be null, a command without indices)
        std::memcpy(&tail, b + i, n - i);
    return Mix(h, tail ^ n);
}

// The texture enters as its address, not its contents, so a changed texture leaves the hash as it
// was; TextureChanging has to report such a change.
uint64_t Hash(const View& c)
{
    uint64_t h = 0x84222325CBF29CE4ull;
    // Each field has bits of its own in the word: clear at 0, clipping at 1, mode from 8, scale
    // from 40. The clip rectangle is hashed only while clipping is on, as Same compares it, so a
    // leftover rectangle makes no difference.
    h = Mix(h, uint64_t(c.clear) | uint64_t(c.clipping) << 1 | uint64_t(c.mode) << 8 | uint64_t(c.scale) << 40);
    h = Mix(h, reinterpret_cast<uintptr_t>(c.tex));
    h = Mix(h, uint64_t(c.argb));
    if (c.clipping)
        h = HashBytes(h, &c.clip, sizeof c.clip);
    h = HashBytes(h, c.v, size_t(c.vertices) * sizeof(SDL_Vertex));
    return HashBytes(h, c.indices, size_t(c.count) * sizeof(int));
}

// The exact comparison behind an equal hash. Vertices are compared as bytes, so 0.0 and -0.0 count
// as different, which at worst loses a reuse. memcmp is skipped for zero counts, where the
// pointers may be null.
bool Same(const View& a, const View& b)
{
    if (a.clear != b.clear || a.clipping != b.clipping || a.tex != b.tex || a.mode != b.mode || a.scale != b.scale ||
        a.argb != b.argb || a.vertices != b.vertices || a.count != b.count)
        return false;
    if (a.clipping && (a.clip.x != b.clip.x || a.clip.y != b.clip.y || a.clip.w != b.clip.w || a.clip.h != b.clip.h))
        return false;
    return (a.vertices == 0 || std::memcmp(a.v, b.v, size_t(a.vertices) * sizeof(SDL_Vertex)) == 0) &&
           (a.count == 0 || std::memcmp(a.indices, b.indices, size_t(a.count) * sizeof(int)) == 0);
}

double TriangleArea(const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& c)
{
    // Half the cross product of two edges, without its sign so that either winding works: (0,0),
    // (4,0), (0,3) gives |4 * 3 - 0 * 0| / 2 = 6.
    return std::fabs(double(b.x - a.x) * double(c.y - a.y) - double(c.x - a.x) * double(b.y - a.y)) / 2;
}

double Cost(const View& c, int width, int height)
{
    const double screen = double(width) * height;
    const double clipArea = c.clipping ? double(c.clip.w) * c.clip.h : screen;
    if (c.clear)
        return clipArea * kClearPixel + kCommand;
    double area = 0;
    for (int i = 0; i + 2 < c.count; i += 3)
        area +=
            TriangleArea(c.v[c.indices[i]].position, c.v[c.indices[i + 1]].position, c.v[c.indices[i + 2]].position);
    // Overlapping or off-screen triangles can add up to more than can be drawn, so the area is
    // capped. A blended 100 x 100 picture of two triangles comes to 10000 + 2 * 64 + 600 = 10728.
    area = std::min(area, clipArea);
    const double pixel = !c.tex                                                            ? kFillPixel
                         : c.mode == SDL_BLENDMODE_NONE && c.scale == SDL_ScaleModeNearest ? kOpaquePixel
                                                                                           : 1.0;
    return area * pixel + kTriangle * (c.count / 3) + kCommand;
}

// The part of a convex polygon on one side of an axis-parallel line:
// coordinate axis (0 x, 1 y) at least (keep > 0) or at most (keep < 0) at.
template <class Point, class Coord, class Lerp>
void ClipSide(std::vector<Point>& poly, std::vector<Point>& scratch, Coord coord, float at, int keep, Lerp lerp)
{
    // Walks the edges p to q and keeps the corners inside, adding a point where an edge crosses
    // the line. Multiplying by keep makes "inside" mean a distance of 0 or more for both
    // directions.
    scratch.clear();
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const Point& p = poly[i];
        const Point& q = poly[(i + 1) % n];
        const float dp = (coord(p) - at) * float(keep), dq = (coord(q) - at) * float(keep);
        if (dp >= 0)
            scratch.push_back(p);
        // The signs differ here, so dp - dq is not zero. With at 8, keep 1, p at 4 and q at 12, dp
        // is -4 and dq is 4: the point lies at -4 / -8 = 0.5 of the edge, which is 8.
        if ((dp >= 0) != (dq >= 0))
            scratch.push_back(lerp(p, q, dp / (dp - dq)));
    }
    poly.swap(scratch);
}

// Each row's runs of tiles as rectangles of pixels, runs of the same
// columns in rows one under the other taken together.
std::vector<SDL_Rect> Rectangles(const std::vector<uint64_t>& mask, int cols, int rows, int words, int tile, int width,
                                 int height)
{
    // The result covers exactly the set tiles, without overlap, which matters because blended
    // pieces drawn twice would show. With tiles of 16 and a width of 40, a run over columns 1 and
    // 2 becomes x 16 to min(40, 48) = 40.
    std::vector<SDL_Rect> out;
    std::vector<size_t> open, next; // rectangles ending at the row above
    auto bit = [&](int x, int y) { return (mask[size_t(y) * size_t(words) + size_t(x / 64)] >> (x % 64)) & 1u; };
    for (int y = 0; y < rows; ++y) {
        next.clear();
        for (int x = 0; x < cols;) {
            if (!bit(x, y)) {
                ++x;
                continue;
            }
            int e = x;
            while (e < cols && bit(e, y))
                ++e;
            const int x0 = x * tile, x1 = std::min(width, e * tile);
            const int y0 = y * tile, y1 = std::min(height, (y + 1) * tile);
            bool grown = false;
            // Only rectangles that reached the row above are candidates, and only with the same
            // left edge and width; a run that is wider or narrower starts a rectangle of its own.
            for (size_t i : open) {
                SDL_Rect& r = out[i];
                if (r.x == x0 && r.w == x1 - x0 && r.y + r.h == y0) {
                    r.h = y1 - r.y;
                    next.push_back(i);
                    grown = true;
                    break;
                }
            }
            if (!grown) {
                out.push_back(SDL_Rect{x0, y0, x1 - x0, y1 - y0});
                next.push_back(out.size() - 1);
            }
            x = e;
        }
        // Rectangles that did not grow in this row drop out of the candidates here, so a gap of
        // one row ends them.
        open.swap(next);
    }
    return out;
}

// Rectangles that merely touch do not meet, and then out is left alone. The result is worked out
// before it is stored, so out may point at one of the two inputs, as MarkCommand and Hiding use
// it.
bool Meet(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect* out)
{
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0)
        return false;
    *out = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

// Nearest sampling that takes each pixel's texel at its centre: every
// triangle maps a pixel to a texel one to one (mirrored or not), pixel
// centres on texel centres. A picture cut anywhere then samples the same
// texels; any other nearest sampling may take the neighbour where a pixel's
// centre falls on a texel's edge.
bool TexelCentred(const View& c)
{
    // Needs a texture; AppendCut asks only after testing c.tex. When the size cannot be read the
    // answer is no, which leads to the clipped drawing that works for any sampling.
    int w = 0, h = 0;
    if (SDL_QueryTexture(c.tex, nullptr, nullptr, &w, &h) != 0 || w <= 0 || h <= 0)
        return false;
    constexpr double kEps = 1e-3;
    auto whole = [](double v) { return std::fabs(v - std::round(v)) <= kEps; };
    for (int i = 0; i + 2 < c.count; i += 3) {
        const SDL_Vertex &a = c.v[c.indices[i]], &b = c.v[c.indices[i + 1]], &d = c.v[c.indices[i + 2]];
        const double x1 = double(b.position.x) - a.position.x, y1 = double(b.position.y) - a.position.y;
        const double x2 = double(d.position.x) - a.position.x, y2 = double(d.position.y) - a.position.y;
        const double det = x1 * y2 - x2 * y1;
        if (std::fabs(det) < 1e-6)
            continue; // covers no pixel
        // Per axis: the texel coordinate's slopes along x and y, and where
        // it stands at the pixel grid's origin.
        for (int axis = 0; axis < 2; ++axis) {
            const int size = axis ? h : w;
            auto tc = [axis](const SDL_Vertex& v) { return double(axis ? v.tex_coord.y : v.tex_coord.x); };
            // t1 and t2 are the texel steps along the triangle's two edges; dividing by det turns
            // them into steps per pixel in x and in y.
            const double t1 = (tc(b) - tc(a)) * size, t2 = (tc(d) - tc(a)) * size;
            const double gx = (t1 * y2 - t2 * y1) / det, gy = (x1 * t2 - x2 * t1) / det;
            const double along = axis ? gy : gx, across = axis ? gx : gy;
            if (std::fabs(std::fabs(along) - 1) > kEps || std::fabs(across) > kEps)
                return false;
            // With a slope of 1 or -1 the offset must be whole for centres to fall on centres. A
            // 64-texel picture drawn 64 pixels wide at x = 10 has slope 1 and offset -10 and
            // passes; at x = 10.5 the offset is not whole, and drawn 128 wide the slope is 0.5.
            if (!whole(tc(a) * size - along * (axis ? a.position.y : a.position.x)))
                return false;
        }
    }
    return true;
}

// Every triangle pair of the command is an upright rectangle (corners 0,
// 1, 2, 3 as the engine's batches make them) over which the texture
// coordinates and colours change evenly (a parallelogram of values): a
// part of such a rectangle, drawn as a rectangle of its own, gives the
// very pixels it gave.
bool UprightRectangles(const View& c)
{
    if (c.count == 0 || c.count % 6 != 0)
        return false;
    for (int i = 0; i < c.count; i += 6) {
        const int* q = c.indices + i;
        const int b = q[0];
        // Each group of six indices must be b, b+1, b+2, b, b+2, b+3, the order AppendCut's own
        // rectangles use, with all four corners inside the vertex array.
        if (q[1] != b + 1 || q[2] != b + 2 || q[3] != b || q[4] != b + 2 || q[5] != b + 3 || b + 3 >= c.vertices)
            return false;
        const SDL_Vertex* v = c.v + b;
        // The edge from corner 0 to corner 1 may run horizontally (across) or vertically (down, a
        // picture turned by a quarter); mirrored ones pass too, since no direction is asked for.
        const bool across = v[0].position.y == v[1].position.y && v[2].position.y == v[3].position.y &&
                            v[0].position.x == v[3].position.x && v[1].position.x == v[2].position.x;
        const bool down = v[0].position.x == v[1].position.x && v[2].position.x == v[3].position.x &&
                          v[0].position.y == v[3].position.y && v[1].position.y == v[2].position.y;
        if (!across && !down)
            return false;
        // Opposite corners must have equal sums; then corner 2 follows from 0, 1 and 3, which are
        // the only ones AppendCut interpolates from. The comparison is exact, and a near miss only
        // means that the command is cut by clipping instead.
        if (v[0].tex_coord.x + v[2].tex_coord.x != v[1].tex_coord.x + v[3].tex_coord.x ||
            v[0].tex_coord.y + v[2].tex_coord.y != v[1].tex_coord.y + v[3].tex_coord.y)
            return false;
        auto even = [&](Uint8 SDL_Color::*ch) {
            return int(v[0].color.*ch) + v[2].color.*ch == int(v[1].color.*ch) + v[3].color.*ch;
        };
        if (!even(&SDL_Color::r) || !even(&SDL_Color::g) || !even(&SDL_Color::b) || !even(&SDL_Color::a))
            return false;
    }
    return true;
}

// The command cut to the rectangles (under its own clipping), appended to
// out: a clear as untextured unblended quads, upright rectangles as their
// parts, anything else drawn whole under each rectangle's clipping, which
// cuts it without moving an edge.
void AppendCut(const View& c, const std::vector<SDL_Rect>& rects, CFrameRecord& out, int width, int height)
{
    const SDL_Rect all{0, 0, width, height};
    std::vector<SDL_Vertex> vs;
    std::vector<int> is;
    // Sends the gathered rectangles as one command with the state of like. Without any it adds
    // nothing, so a cut that misses every rectangle leaves no empty draw behind.
    auto add = [&](const View& like) {
        if (is.empty())
            return;
        View q = like;
        q.v = vs.data();
        q.vertices = int(vs.size());
        q.indices = is.data();
        q.count = int(is.size());
        out.Add(q, false);
    };
    auto rectangle = [&](float x0, float y0, float x1, float y1, auto value) {
        const int base = int(vs.size());
        for (const auto& [x, y] : {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x1, y1}, std::pair{x0, y1}})
            vs.push_back(value(x, y));
        for (int k : {0, 1, 2, 0, 2, 3})
            is.push_back(base + k);
    };
    if (c.clear) {
        const SDL_Color col{Uint8(c.argb >> 16), Uint8(c.argb >> 8), Uint8(c.argb), Uint8(c.argb >> 24)};
        for (const SDL_Rect& r : rects) {
            SDL_Rect m;
            if (Meet(r, c.clipping ? c.clip : all, &m))
                rectangle(float(m.x), float(m.y), float(m.x + m.w), float(m.y + m.h), [&](float x, float y) {
                    return SDL_Vertex{{x, y}, col, {0, 0}};
                });
        }
        View q;
        q.mode = SDL_BLENDMODE_NONE;
        add(q);
        return;
    }
    // The bounds of all the vertices, used below to pass over rectangles the command cannot reach.
    float bx0 = 1e30f, by0 = 1e30f, bx1 = -1e30f, by1 = -1e30f;
    for (int i = 0; i < c.vertices; ++i) {
        bx0 = std::min(bx0, c.v[i].position.x), bx1 = std::max(bx1, c.v[i].position.x);
        by0 = std::min(by0, c.v[i].position.y), by1 = std::max(by1, c.v[i].position.y);
    }
    // Cutting into new quads moves the points at which interpolation starts. Fills and linear
    // sampling bear that, nearest sampling only when its texels are centred.
    const bool sampledAnywhere = !c.tex || c.scale == SDL_ScaleModeLinear || TexelCentred(c);
    if (!sampledAnywhere || !UprightRectangles(c)) {
        // One draw for each rectangle reached, with the geometry unchanged and the clip narrowed
        // to the rectangle's overlap with the command's own clip; Meet writes that overlap into
        // q.clip.
        for (const SDL_Rect& r : rects) {
            View q = c;
            if (float(r.x) >= bx1 || float(r.x + r.w) <= bx0 || float(r.y) >= by1 || float(r.y + r.h) <= by0 ||
                !Meet(r, c.clipping ? c.clip : all, &q.clip))
                continue;
            q.clipping = true;
            out.Add(q, false);
        }
        return;
    }
    for (int i = 0; i < c.count; i += 6) {
        const SDL_Vertex* v = c.v + c.indices[i];
        // Corners 0 and 2 lie opposite each other, so their minimum and maximum bound the
        // rectangle however it is turned or mirrored.
        const float qx0 = std::min(v[0].position.x, v[2].position.x), qx1 = std::max(v[0].position.x, v[2].position.x);
        const float qy0 = std::min(v[0].position.y, v[2].position.y), qy1 = std::max(v[0].position.y, v[2].position.y);
        // The values at a point: from corner 0 along its two edges.
        const double ex = double(v[1].position.x) - v[0].position.x, ey = double(v[1].position.y) - v[0].position.y;
        const double fx = double(v[3].position.x) - v[0].position.x, fy = double(v[3].position.y) - v[0].position.y;
        const double det = ex * fy - fx * ey;
        // A rectangle without area covers no pixel, and the division by det below needs it to be
        // other than zero.
        if (std::fabs(det) < 1e-12)
            continue;
        auto value = [&](float x, float y) {
            const double dx = double(x) - v[0].position.x, dy = double(y) - v[0].position.y;
            // s and t are the shares of the way along the edges from corner 0 to 1 and from 0 to
            // 3. For a rectangle from x = 0 to 100 whose u runs from 0 to 1, a cut at x = 25 gives
            // s = 0.25 and u = 0.25.
            const double s = (dx * fy - fx * dy) / det, t = (ex * dy - dx * ey) / det;
            auto mix = [&](double a, double b, double d) { return a + (b - a) * s + (d - a) * t; };
            auto ch = [&](Uint8 SDL_Color::*m) {
                return Uint8(std::clamp(std::lround(mix(v[0].color.*m, v[1].color.*m, v[3].color.*m)), 0L, 255L));
            };
            return SDL_Vertex{{x, y},
                              {ch(&SDL_Color::r), ch(&SDL_Color::g), ch(&SDL_Color::b), ch(&SDL_Color::a)},
                              {float(mix(v[0].tex_coord.x, v[1].tex_coord.x, v[3].tex_coord.x)),
                               float(mix(v[0].tex_coord.y, v[1].tex_coord.y, v[3].tex_coord.y))}};
        };
        // Quads stay the outer loop, so parts of overlapping quads keep the order in which the
        // command drew them; all of them go out as one draw.
        for (const SDL_Rect& r : rects) {
            SDL_Rect m = r;
            if (c.clipping && !Meet(r, c.clip, &m))
                continue;
            const float x0 = std::max(qx0, float(m.x)), x1 = std::min(qx1, float(m.x + m.w));
            const float y0 = std::max(qy0, float(m.y)), y1 = std::min(qy1, float(m.y + m.h));
            if (x1 > x0 && y1 > y0)
                rectangle(x0, y0, x1, y1, value);
        }
    }
    View q = c;
    q.clipping = false; // cut to it already
    add(q);
}

} // namespace

CStillLayers::~CStillLayers()
{
    Drop();
}

void CStillLayers::SetSize(int width, int height)
{
    // The same size again keeps the picture and the ages, so calling this for each frame costs
    // nothing.
    if (width == m_nWidth && height == m_nHeight)
        return;
    Drop();
    m_nWidth = width;
    m_nHeight = height;
    // Rounded up, so a partial tile at the right or bottom edge counts as a tile. Each mask row
    // starts on a new 64-bit word: 65 columns take (65 + 63) / 64 = 2 words.
    m_nCols = (width + kTile - 1) / kTile;
    m_nRows = (height + kTile - 1) / kTile;
    m_nWords = (m_nCols + 63) / 64;
}

void CStillLayers::Drop()
{
    // SDL_DestroyRenderer frees a renderer's textures along with it, so this has to run while the
    // picture's renderer still exists. The size, the copier and the picture format outlive a Drop.
    if (m_pPicture)
        SDL_DestroyTexture(m_pPicture);
    m_pPicture = nullptr;
    m_pRenderer = nullptr;
    m_bPicture = false;
    m_bOutValid = false;
    m_Baked.Clear();
    m_BakedHashes.clear();
    m_BakedTextures.clear();
    m_Out.Clear();
    m_nWeighLater = 0;
    m_SeeThrough.clear();
    m_Hiding.clear();
    Interrupt();
}

// Forgets how long commands have stayed but keeps the picture. ToDraw hands back the plain frame
// until Observe has run again, and commands count as settled only after ageing anew.
void CStillLayers::Interrupt()
{
    m_Hashes.clear();
    m_Ages.clear();
    m_PrevHashes.clear();
    m_PrevAges.clear();
}

// Must see a frame before ToDraw gets it: ToDraw, Find and Hiding index m_Hashes and m_Ages by
// that frame's command numbers. A command not found in the previous frame starts at age 0.
void CStillLayers::Observe(const CFrameRecord& frame, bool same)
{
    if (same && m_Hashes.size() == frame.Commands()) {
        // The very frame again: every command has stayed a frame longer.
        for (int& age : m_Ages)
            age = std::min(age + 1, 1 << 20);
        return;
    }
    m_PrevHashes.swap(m_Hashes);
    m_PrevAges.swap(m_Ages);
    const size_t n = frame.Commands(), m = m_PrevHashes.size();
    m_Hashes.resize(n);
    for (size_t k = 0; k < n; ++k)
        m_Hashes[k] = Hash(frame.At(k));
    m_Ages.assign(n, 0);
    if (m == 0 || n == 0)
        return;
    // The longest run of commands both frames share, in order: each of
    // them has stayed one frame longer.
    if (n * m > 4000000) {
        // The table below would pass 4,000,000 entries, for example with 2001 by 2001 commands, so
        // only commands at the same position are compared. An insertion near the start then resets
        // the ages after it.
        for (size_t k = 0; k < std::min(n, m); ++k)
            if (m_Hashes[k] == m_PrevHashes[k])
                m_Ages[k] = m_PrevAges[k] + 1;
        return;
    }
    // Entry (i, j) is the longest match of the commands from i on with the previous ones from j
    // on. It cannot exceed the shorter frame, at most 2000 commands under the limit above, so 16
    // bits are enough. The extra row and column of zeros end the recursion.
    std::vector<uint16_t> len((n + 1) * (m + 1), 0);
    auto at = [&](size_t i, size_t j) -> uint16_t& { return len[i * (m + 1) + j]; };
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            at(i, j) =
                m_Hashes[i] == m_PrevHashes[j] ? uint16_t(at(i + 1, j + 1) + 1) : std::max(at(i + 1, j), at(i, j + 1));
    // Follows the table forward to pick the matching pairs. From A B C to A X B C, X is passed
    // over because B C still matches after it, so A, B and C grow older and X stays at 0.
    for (size_t i = 0, j = 0; i < n && j < m;) {
        if (m_Hashes[i] == m_PrevHashes[j]) {
            m_Ages[i] = std::min(m_PrevAges[j] + 1, 1 << 20);
            ++i, ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
}

// The copier is optional: without one, or when it answers false, the picture is drawn as an
// ordinary command, and Cost then counts its pixels at the dearer kOpaquePixel.
void CStillLayers::SetCopier(Copier copy, uint32_t pictureFormat)
{
    m_Copy = std::move(copy);
    if (pictureFormat != m_nPictureFormat) {
        // Made again in that format when next wanted.
        m_nPictureFormat = pictureFormat;
        m_bPicture = false;
        m_bOutValid = false;
    }
}

// The frame is recognised by its address, so the copier is used only for the very reference that
// ToDraw or Again returned, not for a copy of it.
void CStillLayers::Replay(SDL_Renderer* r, const CFrameRecord& drawn) const
{
    // The picture is the first command of the frame drawn through it.
    m_bCopied = &drawn == &m_Out && m_bOutValid && m_Copy && m_Copy(r, m_pPicture);
    drawn.Replay(r, m_bCopied ? 1 : 0);
}

// Has to be called for a texture whose pixels change or that goes away, since hashes and caches
// know it only by its address.
void CStillLayers::TextureChanging(const SDL_Texture* t)
{
    if (!t)
        return;
    // Hiding masks are stored by command hash, which does not tell which texture they were worked
    // out from, so all of them go when a texture with a stored opacity map changes.
    if (m_SeeThrough.erase(t))
        m_Hiding.clear();
    if (!m_bPicture)
        return;
    // The picture holds this texture's old pixels. Clearing m_bPicture makes ToDraw stop using it;
    // the SDL texture itself is kept for the next Bake.
    if (std::find(m_BakedTextures.begin(), m_BakedTextures.end(), t) != m_BakedTextures.end()) {
        m_bPicture = false;
        m_bOutValid = false;
    }
}

// For showing the last frame once more without weighing it again: frame must be the one last given
// to ToDraw, since m_Out was built from that.
const CFrameRecord& CStillLayers::Again(const CFrameRecord& frame) const
{
    return m_bOutValid ? m_Out : frame;
}

void CStillLayers::MarkTriangle(const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& c, const SDL_Rect* clip,
                                Mask& m) const
{
    // Every tile a pixel of the triangle may fall in: the triangle's
    // width within each row of tiles, a pixel wider on each side.
    float y0 = std::min({a.y, b.y, c.y}), y1 = std::max({a.y, b.y, c.y});
    float cx0 = 0, cy0 = 0, cx1 = float(m_nWidth), cy1 = float(m_nHeight);
    if (clip) {
        cx0 = std::max(cx0, float(clip->x)), cy0 = std::max(cy0, float(clip->y));
        cx1 = std::min(cx1, float(clip->x + clip->w)), cy1 = std::min(cy1, float(clip->y + clip->h));
    }
    // Written as a negation so that a NaN bound is turned away too. Marking a tile too many only
    // costs drawing, while a missed one would leave wrong pixels, hence the extra pixel here and
    // below.
    if (!(y1 >= cy0 - 1 && y0 <= cy1 + 1) || cx1 <= cx0 || cy1 <= cy0)
        return;
    const int r0 = std::max(0, int(std::floor((std::max(y0, cy0) - 1) / kTile)));
    const int r1 = std::min(m_nRows - 1, int(std::floor((std::min(y1, cy1) + 1) / kTile)));
    if (r1 - r0 <= 1) {
        // A row or two of tiles: its box, a pixel wider, is as good.
        const float x0 = std::max(std::min({a.x, b.x, c.x}) - 1, cx0),
                    x1 = std::min(std::max({a.x, b.x, c.x}) + 1, cx1);
        if (!(x1 >= x0))
            return;
        const int t0 = std::max(0, int(std::floor(x0 / kTile))),
                  t1 = std::min(m_nCols - 1, int(std::floor(x1 / kTile)));
        for (int row = r0; row <= r1; ++row)
            for (int t = t0; t <= t1; ++t)
                m[size_t(row) * size_t(m_nWords) + size_t(t / 64)] |= uint64_t(1) << (t % 64);
        return;
    }
    std::vector<SDL_FPoint> poly, scratch;
    auto lerp = [](const SDL_FPoint& p, const SDL_FPoint& q, float k) {
        return SDL_FPoint{p.x + (q.x - p.x) * k, p.y + (q.y - p.y) * k};
    };
    auto py = [](const SDL_FPoint& p) { return p.y; };
    // The triangle is cut to each row's band, a pixel taller on both sides, and only the width of
    // that slice is marked. A long diagonal sliver thus marks the tiles near it and not its whole
    // box.
    for (int row = r0; row <= r1; ++row) {
        poly.assign({a, b, c});
        ClipSide(poly, scratch, py, float(row * kTile) - 1, 1, lerp);
        ClipSide(poly, scratch, py, float((row + 1) * kTile) + 1, -1, lerp);
        if (poly.empty())
            continue;
        float x0 = poly[0].x, x1 = x0;
        for (const SDL_FPoint& p : poly)
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        x0 = std::max(x0 - 1, cx0), x1 = std::min(x1 + 1, cx1);
        if (!(x1 >= x0))
            continue;
        const int t0 = std::max(0, int(std::floor(x0 / kTile)));
        const int t1 = std::min(m_nCols - 1, int(std::floor(x1 / kTile)));
        uint64_t* words = &m[size_t(row) * size_t(m_nWords)];
        for (int t = t0; t <= t1; ++t)
            words[t / 64] |= uint64_t(1) << (t % 64);
    }
}

void CStillLayers::MarkCommand(const View& c, Mask& m) const
{
    // The mask is reused from frame to frame, so it is cleared first; a clear clipped to nothing
    // leaves it empty.
    m.assign(size_t(m_nRows) * size_t(m_nWords), 0);
    if (c.clear) {
        SDL_Rect r{0, 0, m_nWidth, m_nHeight};
        if (c.clipping && !Meet(c.clip, r, &r))
            return;
        // Meet has brought the rectangle inside the screen, so the divisions see no negative
        // numbers. The last pixel is at r.x + r.w - 1, so a rectangle ending exactly on a tile's
        // edge does not mark the next tile.
        for (int row = r.y / kTile; row <= (r.y + r.h - 1) / kTile && row < m_nRows; ++row)
            for (int t = r.x / kTile; t <= (r.x + r.w - 1) / kTile && t < m_nCols; ++t)
                m[size_t(row) * size_t(m_nWords) + size_t(t / 64)] |= uint64_t(1) << (t % 64);
        return;
    }
    for (int i = 0; i + 2 < c.count; i += 3)
        MarkTriangle(c.v[c.indices[i]].position, c.v[c.indices[i + 1]].position, c.v[c.indices[i + 2]].position,
                     c.clipping ? &c.clip : nullptr, m);
}

int CStillLayers::CountTiles(const Mask& m) const
{
    int n = 0;
    for (uint64_t w : m)
        n += __builtin_popcountll(w);
    return n;
}

// Maps a texture to one bit per square of texels, set when the square holds a texel that is not
// fully opaque. Null means the texels cannot be read, and Hiding then takes the command to hide
// nothing.
const CStillLayers::SeeThroughSquares* CStillLayers::SeeThrough(const SDL_Texture* t, const uint32_t** texels)
{
    int w = 0, h = 0;
    const uint32_t* px = m_Texels ? m_Texels(t, &w, &h) : nullptr;
    if (!px || w <= 0 || h <= 0)
        return nullptr;
    *texels = px;
    auto found = m_SeeThrough.find(t);
    // The map is kept until TextureChanging erases it or the size differs; the texel pointer is
    // asked for anew on each call.
    if (found != m_SeeThrough.end() && found->second.width == w && found->second.height == h)
        return &found->second;
    SeeThroughSquares& sq = m_SeeThrough[t];
    sq.width = w, sq.height = h;
    sq.words = ((w + kTexelSquare - 1) / kTexelSquare + 63) / 64;
    sq.bits.assign(size_t(sq.words) * size_t((h + kTexelSquare - 1) / kTexelSquare), 0);
    for (size_t y = 0; y < size_t(h); ++y)
        for (size_t x = 0; x < size_t(w); ++x)
            if ((px[y * size_t(w) + x] >> 24) != 0xFF) {
                const size_t col = x / kTexelSquare;
                sq.bits[y / kTexelSquare * size_t(sq.words) + col / 64] |= uint64_t(1) << (col % 64);
            }
    return &sq;
}

// Both ends of the ranges are inclusive and must lie inside the texture. The bits settle most
// squares quickly; only a marked square is searched, and only its part inside the rectangle,
// because the offending texel may lie outside.
bool CStillLayers::Opaque(const SeeThroughSquares& sq, const uint32_t* texels, int x0, int y0, int x1, int y1)
{
    for (int row = y0 / kTexelSquare; row <= y1 / kTexelSquare; ++row)
        for (int col = x0 / kTexelSquare; col <= x1 / kTexelSquare; ++col) {
            if (!((sq.bits[size_t(row) * size_t(sq.words) + size_t(col / 64)] >> (col % 64)) & 1))
                continue;
            // A square with a texel that is not opaque: is it in the rectangle?
            const int ya = std::max(y0, row * kTexelSquare), yb = std::min(y1, row * kTexelSquare + kTexelSquare - 1);
            const int xa = std::max(x0, col * kTexelSquare), xb = std::min(x1, col * kTexelSquare + kTexelSquare - 1);
            for (int y = ya; y <= yb; ++y)
                for (int x = xa; x <= xb; ++x)
                    if ((texels[size_t(y) * size_t(sq.width) + size_t(x)] >> 24) != 0xFF)
                        return false;
        }
    return true;
}

// The tiles this command covers completely with opaque pixels. Doubt is resolved the other way
// from MarkCommand: a tile left out only costs drawing, while one wrongly included would let the
// still picture overwrite what should show.
const CStillLayers::Mask& CStillLayers::Hiding(size_t k, const View& c)
{
    auto found = m_Hiding.find(m_Hashes[k]);
    if (found != m_Hiding.end())
        return found->second;
    // Bounds the cache. The clearing ends the life of references returned earlier, so a caller
    // must be done with one mask before asking for the next, as Weigh is.
    if (m_Hiding.size() > 1024)
        m_Hiding.clear();
    Mask& m = m_Hiding[m_Hashes[k]];
    m.assign(size_t(m_nRows) * size_t(m_nWords), 0);
    auto set = [&](int col, int row) {
        m[size_t(row) * size_t(m_nWords) + size_t(col / 64)] |= uint64_t(1) << (col % 64);
    };
    SDL_Rect area{0, 0, m_nWidth, m_nHeight};
    if (c.clipping && !Meet(c.clip, area, &area))
        return m;
    // Whole tiles inside the area.
    const int c0 = (area.x + kTile - 1) / kTile, c1 = (area.x + area.w) / kTile;
    const int r0 = (area.y + kTile - 1) / kTile, r1 = (area.y + area.h) / kTile;
    if (c.clear) {
        for (int row = r0; row < r1; ++row)
            for (int col = c0; col < c1; ++col)
                set(col, row);
        return m;
    }
    // Unblended pictures hide what is under them wherever they draw; blended
    // ones where their texels and colours are opaque; added or multiplied
    // ones never.
    if (c.mode != SDL_BLENDMODE_NONE && c.mode != SDL_BLENDMODE_BLEND)
        return m;
    const uint32_t* texels = nullptr;
    const SeeThroughSquares* see = nullptr;
    if (c.mode == SDL_BLENDMODE_BLEND && c.tex && !(see = SeeThrough(c.tex, &texels)))
        return m;
    const int tw = see ? see->width : 0, th = see ? see->height : 0;
    const double pad = c.scale == SDL_ScaleModeLinear ? 1.0 : 0.0; // a linear blend's neighbours count too
    for (int i = 0; i + 2 < c.count; i += 3) {
        const SDL_Vertex* t[3] = {&c.v[c.indices[i]], &c.v[c.indices[i + 1]], &c.v[c.indices[i + 2]]};
        // One corner that is not fully opaque lets the background through somewhere in the
        // triangle, so the whole triangle is left out.
        if (c.mode == SDL_BLENDMODE_BLEND && (t[0]->color.a != 255 || t[1]->color.a != 255 || t[2]->color.a != 255))
            continue;
        const double ax = t[0]->position.x, ay = t[0]->position.y;
        const double x1 = t[1]->position.x - ax, y1 = t[1]->position.y - ay;
        const double x2 = t[2]->position.x - ax, y2 = t[2]->position.y - ay;
        const double det = x1 * y2 - x2 * y1;
        if (std::fabs(det) < 1.0)
            continue;
        const double bx0 = std::min({t[0]->position.x, t[1]->position.x, t[2]->position.x});
        const double bx1 = std::max({t[0]->position.x, t[1]->position.x, t[2]->position.x});
        const double by0 = std::min({t[0]->position.y, t[1]->position.y, t[2]->position.y});
        const double by1 = std::max({t[0]->position.y, t[1]->position.y, t[2]->position.y});
        // Only tiles wholly inside the triangle's box can be inside the triangle, so the start is
        // rounded up and the end down.
        const int tc0 = std::max(c0, int(std::ceil(bx0 / kTile))), tc1 = std::min(c1, int(std::floor(bx1 / kTile)));
        const int tr0 = std::max(r0, int(std::ceil(by0 / kTile))), tr1 = std::min(r1, int(std::floor(by1 / kTile)));
        // Each triangle is judged alone. Tiles crossed by the diagonal between a rectangle's two
        // triangles lie in neither and are not counted as hidden.
        for (int row = tr0; row < tr1; ++row)
            for (int col = tc0; col < tc1; ++col) {
                // The tile's corners inside the triangle: so is every pixel of it.
                double u0 = 1e30, u1 = -1e30, v0 = 1e30, v1 = -1e30;
                bool inside = true;
                for (int corner = 0; corner < 4 && inside; ++corner) {
                    // Bit 0 of corner chooses the right side, bit 1 the bottom.
                    const double dx = double((col + (corner & 1)) * kTile) - ax;
                    const double dy = double((row + (corner >> 1)) * kTile) - ay;
                    // The corner's weights for the three vertices; none of them is negative for a
                    // point inside. u and v change evenly over the triangle, so their extremes
                    // over the tile are found at its corners.
                    const double w1 = (dx * y2 - x2 * dy) / det, w2 = (x1 * dy - dx * y1) / det, w0 = 1 - w1 - w2;
                    inside = w0 >= -1e-9 && w1 >= -1e-9 && w2 >= -1e-9;
                    const double u = w0 * t[0]->tex_coord.x + w1 * t[1]->tex_coord.x + w2 * t[2]->tex_coord.x;
                    const double v = w0 * t[0]->tex_coord.y + w1 * t[1]->tex_coord.y + w2 * t[2]->tex_coord.y;
                    u0 = std::min(u0, u), u1 = std::max(u1, u), v0 = std::min(v0, v), v1 = std::max(v1, v);
                }
                if (!inside)
                    continue;
                if (see) {
                    // Every texel the tile's pixels may take is opaque.
                    const int x0 = std::clamp(int(std::floor(u0 * tw - pad)), 0, tw - 1);
                    const int x1i = std::clamp(int(std::floor(u1 * tw + pad)), 0, tw - 1);
                    const int y0 = std::clamp(int(std::floor(v0 * th - pad)), 0, th - 1);
                    const int y1i = std::clamp(int(std::floor(v1 * th + pad)), 0, th - 1);
                    if (!Opaque(*see, texels, x0, y0, x1i, y1i))
                        continue;
                }
                set(col, row);
            }
    }
    return m;
}

// Fills m_Redrawn (tiles where the still commands are drawn again) and m_Restored (tiles copied
// from the picture at the end); the two do not overlap. m_Masks must already hold this frame's
// masks.
void CStillLayers::Weigh(const CFrameRecord& frame, const std::vector<uint8_t>& still)
{
    // Walking back from the frame's end: a moving command under a still one
    // after it is drawn again there from the start; but where a still
    // picture after every moving one hides all that came before it, the
    // still picture has the frame's pixels already, and is copied back
    // there last instead.
    const size_t words = size_t(m_nRows) * size_t(m_nWords);
    Mask after(words, 0), moving(words, 0), settled(words, 0);
    m_Redrawn.assign(words, 0);
    for (size_t k = frame.Commands(); k-- > 0;) {
        const Mask& mk = m_Masks[k];
        if (still[k]) {
            const Mask& hides = Hiding(k, frame.At(k));
            for (size_t w = 0; w < words; ++w) {
                after[w] |= mk[w];
                // At this point moving holds only the moving commands after k, so a tile counts as
                // settled only if nothing moves over it later.
                settled[w] |= hides[w] & ~moving[w];
            }
            continue;
        }
        for (size_t w = 0; w < words; ++w) {
            // For a background, a ball and a see-through panel, all but the ball still, the tiles
            // where ball and panel meet are marked: there the background, the ball and the panel
            // have to be drawn in turn.
            m_Redrawn[w] |= mk[w] & after[w];
            moving[w] |= mk[w];
        }
    }
    m_Restored.assign(words, 0);
    for (size_t w = 0; w < words; ++w) {
        // Where nothing moves the picture is right already, so only tiles with a moving command
        // need copying back.
        m_Restored[w] = settled[w] & moving[w];
        m_Redrawn[w] &= ~m_Restored[w];
    }
}

// Estimates the frame drawn through a picture of the still commands, without the price of making
// that picture. At 800 x 600 with a copier it starts from 480000 * 0.35 + 2 * 64 + 600 = 168728.
double CStillLayers::Cost(const CFrameRecord& frame, const std::vector<uint8_t>& still)
{
    Weigh(frame, still);
    const double tile = double(kTile) * kTile;
    double cost = double(m_nWidth) * m_nHeight * (m_Copy ? kCopiedPixel : kOpaquePixel) + kTriangle * 2 + kCommand;
    const int restored = CountTiles(m_Restored);
    if (restored)
        cost += restored * tile * kOpaquePixel + kCommand;
    Mask part(m_Redrawn.size());
    for (size_t k = 0; k < frame.Commands(); ++k) {
        if (!still[k]) {
            cost += m_Costs[k];
            continue;
        }
        for (size_t w = 0; w < part.size(); ++w)
            part[w] = m_Masks[k][w] & m_Redrawn[w];
        const int tiles = CountTiles(part);
        if (tiles == 0)
            continue;
        // A command cut may take a draw of its own for each rectangle.
        const size_t pieces = Rectangles(part, m_nCols, m_nRows, m_nWords, kTile, m_nWidth, m_nHeight).size();
        // The part that depends on size is shared out by tiles, the fixed part counted per piece.
        // A command costing 5000 with 10 of its 40 tiles redrawn in 2 pieces adds 4400 * 10 / 40 +
        // 2 * 600 = 2300.
        cost += (m_Costs[k] - kCommand) * double(tiles) / double(std::max(1, CountTiles(m_Masks[k]))) +
                kCommand * double(pieces);
    }
    return cost;
}

// The picture holds only if every command baked into it is in the frame, in the same order,
// because a missing one cannot be taken out of the picture again. With A and C baked, the frame A
// B C gives still = 1, 0, 1 and B is drawn as moving.
bool CStillLayers::Find(const CFrameRecord& frame, std::vector<uint8_t>& still) const
{
    still.assign(frame.Commands(), 0);
    size_t j = 0;
    for (size_t k = 0; k < frame.Commands() && j < m_BakedHashes.size(); ++k)
        if (m_Hashes[k] == m_BakedHashes[j] && Same(frame.At(k), m_Baked.At(j))) {
            still[k] = 1;
            ++j;
        }
    return j == m_BakedHashes.size() && j > 0;
}

bool CStillLayers::Bake(SDL_Renderer* r, const CFrameRecord& frame, const std::vector<uint8_t>& still)
{
    uint32_t format = 0;
    // A texture belongs to the renderer that made it and its format is fixed, so a change of
    // either means a new one.
    if (m_pPicture && (m_pRenderer != r || SDL_QueryTexture(m_pPicture, &format, nullptr, nullptr, nullptr) != 0 ||
                       format != m_nPictureFormat)) {
        SDL_DestroyTexture(m_pPicture);
        m_pPicture = nullptr;
    }
    if (!m_pPicture) {
        m_pPicture = SDL_CreateTexture(r, m_nPictureFormat, SDL_TEXTUREACCESS_TARGET, m_nWidth, m_nHeight);
        if (!m_pPicture)
            return false;
        m_pRenderer = r;
        // The picture replaces what is under it, pixel for pixel, so it needs neither blending nor
        // filtering.
        SDL_SetTextureBlendMode(m_pPicture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(m_pPicture, SDL_ScaleModeNearest);
    }
    // What went into the picture is kept beside it: the commands and hashes for Find, the textures
    // for TextureChanging. All three lists have to change together with the pixels.
    m_Baked.Clear();
    m_BakedHashes.clear();
    m_BakedTextures.clear();
    for (size_t k = 0; k < frame.Commands(); ++k) {
        if (!still[k])
            continue;
        const View c = frame.At(k);
        m_Baked.Add(c, false);
        m_BakedHashes.push_back(m_Hashes[k]);
        if (c.tex && std::find(m_BakedTextures.begin(), m_BakedTextures.end(), c.tex) == m_BakedTextures.end())
            m_BakedTextures.push_back(c.tex);
    }
    SDL_Texture* before = SDL_GetRenderTarget(r);
    if (SDL_SetRenderTarget(r, m_pPicture) != 0) {
        // The lists above already describe the new picture while the texture does not, so it must
        // not be used.
        m_bPicture = false;
        return false;
    }
    SDL_RenderSetClipRect(r, nullptr);
    // Opaque black gives a defined colour to pixels that no still command covers.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    m_Baked.Replay(r);
    SDL_SetRenderTarget(r, before);
    // The caller's render target comes back, but its clip rectangle does not: clipping is off
    // after a Bake.
    SDL_RenderSetClipRect(r, nullptr);
    m_bPicture = true;
    m_nSinceBake = 0;
    ++m_nBakes;
    return true;
}

// Puts together the replacement frame: the picture first, then the frame's commands in their
// order, moving ones whole and still ones only where they must be drawn again, and the restored
// tiles last.
void CStillLayers::Build(const CFrameRecord& frame, const std::vector<uint8_t>& still)
{
    m_Out.Clear();
    const float w = float(m_nWidth), h = float(m_nHeight);
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Vertex quad[4] = {
        {{0, 0}, white, {0, 0}}, {{w, 0}, white, {1, 0}}, {{w, h}, white, {1, 1}}, {{0, h}, white, {0, 1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    View picture;
    picture.tex = m_pPicture;
    picture.mode = SDL_BLENDMODE_NONE;
    picture.scale = SDL_ScaleModeNearest;
    picture.v = quad;
    picture.vertices = 4;
    picture.indices = indices;
    picture.count = 6;
    m_Out.Add(picture, true);
    // Weighed again because ToDraw may have costed another choice of still commands last, and
    // m_Redrawn and m_Restored hold only the latest result.
    Weigh(frame, still);
    Mask part(m_Redrawn.size());
    for (size_t k = 0; k < frame.Commands(); ++k) {
        if (!still[k]) {
            m_Out.Add(frame.At(k), false);
            continue;
        }
        bool any = false;
        for (size_t w = 0; w < part.size(); ++w)
            any |= (part[w] = m_Masks[k][w] & m_Redrawn[w]) != 0;
        // A still command without a tile to redraw adds nothing; its pixels are in the picture.
        if (any)
            AppendCut(frame.At(k), Rectangles(part, m_nCols, m_nRows, m_nWords, kTile, m_nWidth, m_nHeight), m_Out,
                      m_nWidth, m_nHeight);
    }
    // Has to come last, since these pieces cover moving commands that were drawn above in full.
    if (CountTiles(m_Restored))
        AppendCut(picture, Rectangles(m_Restored, m_nCols, m_nRows, m_nWords, kTile, m_nWidth, m_nHeight), m_Out,
                  m_nWidth, m_nHeight);
    m_bOutValid = true;
}

// Returns either frame itself or m_Out, which stays as it is only until the next call. Observe
// must have seen the same frame first; after an Interrupt the sizes differ and the frame comes
// back unchanged.
const CFrameRecord& CStillLayers::ToDraw(SDL_Renderer* r, const CFrameRecord& frame)
{
    m_bOutValid = false;
    ++m_nSinceBake;
    const size_t n = frame.Commands();
    if (!r || !frame.Whole() || n == 0 || m_nWidth <= 0 || m_Ages.size() != n)
        return frame;
    std::vector<uint8_t> settled(n, 0);
    bool anySettled = false;
    // Settled commands are candidates for a new picture; baked, below, marks those in the present
    // one. The two sets differ when something has come to rest since the last Bake.
    for (size_t k = 0; k < n; ++k)
        anySettled |= (settled[k] = m_Ages[k] >= kSettleFrames) != 0;
    std::vector<uint8_t> baked;
    const bool holds = m_bPicture && Find(frame, baked);
    // Without a picture that holds, a frame found not worth one is weighed
    // again only once more of it could have settled.
    if (m_nWeighLater > 0)
        --m_nWeighLater;
    // A picture that holds is weighed on every frame; without one, the work below waits until
    // something has settled and the countdown has run out.
    if (!holds && (!anySettled || m_nWeighLater > 0))
        return frame;

    m_Masks.resize(n);
    m_Costs.resize(n);
    double plain = 0;
    for (size_t k = 0; k < n; ++k) {
        const View c = frame.At(k);
        MarkCommand(c, m_Masks[k]);
        // The qualified name picks the function for a single command, which the member Cost for a
        // whole frame would otherwise hide.
        m_Costs[k] = ::Cost(c, m_nWidth, m_nHeight);
        plain += m_Costs[k];
    }
    if (holds) {
        const double now = Cost(frame, baked);
        // At least kSettleFrames must lie between two bakes here, so commands that settle one
        // after another do not each cause a new picture.
        if (anySettled && m_nSinceBake >= kSettleFrames && settled != baked) {
            const double more = Cost(frame, settled);
            // With plain at 1000000 and now at 600000, the new choice has to come in under 570000
            // (0.95 * now) as well as under 850000 (0.85 * plain).
            if (more < kWorthRemaking * now && more < kWorthUsing * plain && Bake(r, frame, settled)) {
                Build(frame, settled);
                return m_Out;
            }
        }
        // The picture exists already, so any saving is enough here; the stricter kWorthUsing
        // applies where one has yet to be made.
        if (now < plain) {
            Build(frame, baked);
            return m_Out;
        }
        return frame;
    }
    if (Cost(frame, settled) < kWorthUsing * plain && Bake(r, frame, settled)) {
        Build(frame, settled);
        return m_Out;
    }
    // Reached when a picture would save too little or could not be made; either way the frames
    // that follow are drawn plainly for a while instead of repeating the weighing each time.
    m_nWeighLater = kSettleFrames;
    return frame;
}
