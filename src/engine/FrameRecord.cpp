// CFrameRecord: recording, comparing and drawing one frame's batches.
#include "FrameRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

// Keeps a frame as a list of commands whose geometry lies in one shared vertex array and one
// shared index array, reached by offsets. AddClear and AddGeometry append to them, SameAs compares
// two records, and Replay hands each command to the static drawing calls under its clipping
// rectangle. DropHidden thins the command list but leaves the arrays and m_bWhole as they were, so
// a record it has changed no longer equals an untouched copy.
void CFrameRecord::DrawClear(SDL_Renderer* r, uint32_t argb, const SDL_Rect* clip)
{
    const SDL_Color c{Uint8(argb >> 16), Uint8(argb >> 8), Uint8(argb), Uint8(argb >> 24)};
    if (!clip) {
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        // SDL_RenderClear ignores the clipping rectangle and fills the whole target, which is why
        // the clipped case needs a quad.
        SDL_RenderClear(r);
        return;
    }
    // Only the clipping rectangle: one untextured quad that replaces what is there.
    const SDL_Vertex v[4] = {
        {{float(clip->x), float(clip->y)}, c, {0, 0}},
        {{float(clip->x + clip->w), float(clip->y)}, c, {0, 0}},
        {{float(clip->x + clip->w), float(clip->y + clip->h)}, c, {0, 0}},
        {{float(clip->x), float(clip->y + clip->h)}, c, {0, 0}},
    };
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(r, nullptr, v, 4, idx, 6);
}

void CFrameRecord::DrawGeometry(SDL_Renderer* r, SDL_Texture* tex, SDL_BlendMode mode, SDL_ScaleMode scale,
                                const SDL_Vertex* v, int vertices, const int* indices, int count)
{
    if (tex) {
        SDL_ScaleMode now = scale;
        if (SDL_GetTextureScaleMode(tex, &now) == 0 && now != scale) {
            // The filtering belongs to the texture, not to the draw: what is
            // queued already is drawn with the old one first.
            SDL_RenderFlush(r);
            SDL_SetTextureScaleMode(tex, scale);
        }
        // SDL blends by the texture's mode when there is a texture and by the renderer's draw mode
        // when there is none.
        SDL_SetTextureBlendMode(tex, mode);
    } else {
        SDL_SetRenderDrawBlendMode(r, mode);
    }
    SDL_RenderGeometry(r, tex, v, vertices, indices, count);
}

// Reads v[0] to v[3] once the indices fit, so the caller must have at least four vertices. box is
// written only on success.
bool CFrameRecord::FirstQuadIsBox(const SDL_Vertex* v, const int* indices, int count, Box* box)
{
    if (count < 6 || indices[0] != 0 || indices[1] != 1 || indices[2] != 2 || indices[3] != 0 || indices[4] != 2 ||
        indices[5] != 3)
        return false;
    Box b{v[0].position.x, v[0].position.y, v[0].position.x, v[0].position.y};
    for (int i = 1; i < 4; ++i) {
        b.x0 = std::min(b.x0, v[i].position.x);
        b.x1 = std::max(b.x1, v[i].position.x);
        b.y0 = std::min(b.y0, v[i].position.y);
        b.y1 = std::max(b.y1, v[i].position.y);
    }
    // Upright: the corners are the box's corners, 0 facing 2 and 1 facing 3,
    // so the two triangles (0, 1, 2) and (0, 2, 3) fill the box.
    for (int i = 0; i < 4; ++i)
        if ((v[i].position.x != b.x0 && v[i].position.x != b.x1) ||
            (v[i].position.y != b.y0 && v[i].position.y != b.y1))
            return false;
    // Opposite corners must differ in both x and y. With (0, 0), (10, 5), (10, 0), (0, 5), corners
    // 0 and 2 share y = 0, so this crossed quad fails, as does one without width or height.
    auto facing = [&](int p, int q) {
        return v[p].position.x != v[q].position.x && v[p].position.y != v[q].position.y;
    };
    if (!facing(0, 2) || !facing(1, 3))
        return false;
    *box = b;
    return true;
}

void CFrameRecord::Clear()
{
    m_Commands.clear();
    m_Vertices.clear();
    m_Indices.clear();
    m_bWhole = false;
    generation = 0;
    complete = false;
}

void CFrameRecord::SetClip(Command& c, const SDL_Rect* clip)
{
    c.clipping = clip != nullptr;
    if (clip)
        c.clip = *clip;
}

void CFrameRecord::AddClear(uint32_t argb, const SDL_Rect* clip)
{
    // The first command alone decides this, and a clipped clear does not count, even if its
    // rectangle spans the screen.
    if (m_Commands.empty())
        m_bWhole = clip == nullptr;
    Command c;
    c.clear = true;
    c.argb = argb;
    SetClip(c, clip);
    m_Commands.push_back(c);
}

void CFrameRecord::AddGeometry(SDL_Texture* tex, SDL_BlendMode mode, SDL_ScaleMode scale, const SDL_Rect* clip,
                               const SDL_Vertex* v, int vertices, const int* indices, int count, bool covers)
{
    // A clear that the first picture covers all over would only be drawn over.
    if (covers && m_Commands.size() == 1 && m_Commands[0].clear && !m_Commands[0].clipping)
        m_Commands.clear();
    if (m_Commands.empty())
        m_bWhole = covers;
    Command c;
    c.tex = tex;
    c.mode = mode;
    // Filtering means nothing without a texture; one fixed value keeps it from making two equal
    // draws compare as different.
    c.scale = tex ? scale : SDL_ScaleModeLinear;
    SetClip(c, clip);
    // Offsets stay good when the arrays reallocate, as pointers would not. After a first quad of 4
    // vertices and 6 indices the next command gets vertex0 4 and index0 6, while its own indices
    // still count from its first vertex.
    c.vertex0 = uint32_t(m_Vertices.size());
    c.vertices = uint32_t(vertices);
    c.index0 = uint32_t(m_Indices.size());
    c.indices = uint32_t(count);
    m_Vertices.insert(m_Vertices.end(), v, v + vertices);
    m_Indices.insert(m_Indices.end(), indices, indices + count);
    m_Commands.push_back(c);
}

bool CFrameRecord::Command::operator==(const Command& o) const
{
    // Textures are compared by address: new pixels in the same texture do not show up here.
    if (clear != o.clear || clipping != o.clipping || scale != o.scale || tex != o.tex || mode != o.mode ||
        argb != o.argb || vertex0 != o.vertex0 || vertices != o.vertices || index0 != o.index0 || indices != o.indices)
        return false;
    return !clipping || (clip.x == o.clip.x && clip.y == o.clip.y && clip.w == o.clip.w && clip.h == o.clip.h);
}

bool CFrameRecord::Uses(const SDL_Texture* tex) const
{
    // Clears and untextured triangles hold a null tex and would otherwise match.
    if (!tex)
        return false;
    for (const Command& c : m_Commands)
        if (c.tex == tex)
            return true;
    return false;
}

bool CFrameRecord::SameAs(const CFrameRecord& other) const
{
    // SDL_Vertex is three plain members without padding: byte equality is
    // value equality (a -0 against a 0 only costs one needless frame).
    static_assert(sizeof(SDL_Vertex) == 20, "SDL_Vertex is compared byte for byte");
    // The sizes must agree before memcmp reads both arrays, and the empty test keeps a possibly
    // null data() away from it.
    return m_Commands == other.m_Commands && m_Indices == other.m_Indices &&
           m_Vertices.size() == other.m_Vertices.size() &&
           (m_Vertices.empty() ||
            std::memcmp(m_Vertices.data(), other.m_Vertices.data(), m_Vertices.size() * sizeof(SDL_Vertex)) == 0);
}

void CFrameRecord::Replay(SDL_Renderer* r, size_t first) const
{
    bool clipping = false;
    SDL_Rect clip{0, 0, 0, 0};
    // Brings the renderer to the state the two locals describe, so that the loop need only act on
    // changes.
    SDL_RenderSetClipRect(r, nullptr);
    for (size_t k = first; k < m_Commands.size(); ++k) {
        const Command& c = m_Commands[k];
        const bool clipChanged = c.clipping != clipping || (c.clipping && (c.clip.x != clip.x || c.clip.y != clip.y ||
                                                                            c.clip.w != clip.w || c.clip.h != clip.h));
        if (clipChanged) {
            SDL_RenderSetClipRect(r, c.clipping ? &c.clip : nullptr);
            clipping = c.clipping;
            clip = c.clip;
        }
        if (c.clear)
            DrawClear(r, c.argb, c.clipping ? &c.clip : nullptr);
        else
            DrawGeometry(r, c.tex, c.mode, c.scale, &m_Vertices[c.vertex0], int(c.vertices), &m_Indices[c.index0],
                         int(c.indices));
    }
}

void CFrameRecord::ReplayCommand(SDL_Renderer* r, size_t k) const
{
    if (k >= m_Commands.size())
        return;
    const Command& c = m_Commands[k];
    SDL_RenderSetClipRect(r, c.clipping ? &c.clip : nullptr);
    if (c.clear)
        DrawClear(r, c.argb, c.clipping ? &c.clip : nullptr);
    else
        DrawGeometry(r, c.tex, c.mode, c.scale, &m_Vertices[c.vertex0], int(c.vertices), &m_Indices[c.index0],
                     int(c.indices));
}

CFrameRecord::View CFrameRecord::At(size_t k) const
{
    View w;
    if (k >= m_Commands.size())
        return w;
    const Command& c = m_Commands[k];
    w.clear = c.clear;
    w.clipping = c.clipping;
    w.clip = c.clip;
    w.tex = c.tex;
    w.mode = c.mode;
    w.scale = c.scale;
    w.argb = c.argb;
    // A clear has no vertices, and the array may be empty, so indexing it could be out of range.
    w.v = c.vertices ? &m_Vertices[c.vertex0] : nullptr;
    w.vertices = int(c.vertices);
    w.indices = c.indices ? &m_Indices[c.index0] : nullptr;
    w.count = int(c.indices);
    return w;
}

// The view must come from another record: AddGeometry inserts from its pointers, and a vector must
// not insert a range of its own elements. covers has no effect on a clear.
void CFrameRecord::Add(const View& c, bool covers)
{
    if (c.clear)
        AddClear(c.argb, c.clipping ? &c.clip : nullptr);
    else
        AddGeometry(c.tex, c.mode, c.scale, c.clipping ? &c.clip : nullptr, c.v, c.vertices, c.indices, c.count,
                    covers);
}

namespace {

// Rows as runs [first, end), sorted and apart.
using Rows = std::vector<std::pair<int, int>>;

void AddRows(Rows& rows, int a, int b)
{
    if (b <= a)
        return;
    rows.emplace_back(a, b);
    std::sort(rows.begin(), rows.end());
    Rows merged;
    for (const auto& r : rows) {
        // The <= also joins runs that merely touch: adding [10, 30) to [0, 10) and [30, 40) leaves
        // the single run [0, 40).
        if (!merged.empty() && r.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, r.second);
        else
            merged.push_back(r);
    }
    rows = std::move(merged);
}

// What is left of [a, b) once the covered rows are taken away.
Rows LeftOf(const Rows& covered, int a, int b)
{
    Rows left;
    for (const auto& c : covered) {
        if (c.second <= a || c.first >= b)
            continue;
        if (c.first > a)
            left.emplace_back(a, c.first);
        // Moving a past each run relies on the order AddRows keeps. With [10, 20) and [40, 50)
        // covered, [0, 60) leaves [0, 10), [20, 40) and [50, 60).
        a = std::max(a, c.second);
    }
    if (a < b)
        left.emplace_back(a, b);
    return left;
}

} // namespace

void CFrameRecord::DropHidden(int width, int height)
{
    constexpr float kEdge = 1e-3f;
    Rows covered;
    std::vector<Command> kept;
    kept.reserve(m_Commands.size());
    // Goes from the last command back, so that covered holds just the rows later commands replace.
    for (size_t k = m_Commands.size(); k-- > 0;) {
        Command c = m_Commands[k];
        const bool fullWidth = !c.clipping || (c.clip.x <= 0 && c.clip.x + c.clip.w >= width);
        int r0 = 0, r1 = height;
        if (c.clipping) {
            r0 = std::max(r0, c.clip.y);
            r1 = std::min(r1, c.clip.y + c.clip.h);
        }
        // The rows this command replaces across the whole width.
        int ra = 0, rb = 0;
        if (c.clear && fullWidth) {
            ra = r0, rb = r1;
        } else if (!c.clear && c.mode == SDL_BLENDMODE_NONE && fullWidth && c.vertices >= 4) {
            // A blended quad would let earlier drawing show through, hence the test of the mode.
            // Quads after the first add no rows.
            Box b;
            if (FirstQuadIsBox(&m_Vertices[c.vertex0], &m_Indices[c.index0], int(c.indices), &b) && b.x0 <= 0 &&
                b.x1 >= float(width)) {
                // Rows whose pixel centres lie inside, clear of the edges.
                ra = std::max(r0, int(std::ceil(b.y0 - 0.5f + kEdge)));
                rb = std::min(r1, int(std::floor(b.y1 - 0.5f - kEdge)) + 1);
            }
        }
        // The rows the command can reach at all.
        if (!c.clear && c.vertices > 0) {
            const SDL_Vertex* v = &m_Vertices[c.vertex0];
            float y0 = v[0].position.y, y1 = y0;
            for (uint32_t n = 1; n < c.vertices; ++n) {
                y0 = std::min(y0, v[n].position.y);
                y1 = std::max(y1, v[n].position.y);
            }
            // Casting a float beyond int's range is undefined, so such a command keeps the rows it
            // had. Otherwise a spare row is allowed on each side: 10.2 to 19.7 becomes [9, 21).
            if (std::isfinite(y0) && std::isfinite(y1) && y0 > -1e6f && y1 < 1e6f) {
                r0 = std::max(r0, int(std::floor(y0)) - 1);
                r1 = std::min(r1, int(std::ceil(y1)) + 1);
            }
        }
        // Asked before this command's own rows are added, or it would hide itself. When r0 reaches
        // r1 nothing is left and the command is dropped.
        const Rows left = LeftOf(covered, r0, r1);
        AddRows(covered, ra, rb);
        if (left.empty())
            continue;
        // A rectangle can hold only one run; with more, the command stays as it is and later ones
        // paint over it. If rows [0, 400) of 480 are covered, an unclipped clear gets y 400 and h
        // 80.
        if (left.size() == 1 && (left[0].first > r0 || left[0].second < r1)) {
            if (!c.clipping) {
                c.clipping = true;
                c.clip = SDL_Rect{0, 0, width, 0};
            }
            c.clip.y = left[0].first;
            c.clip.h = left[0].second - left[0].first;
        }
        kept.push_back(c);
    }
    std::reverse(kept.begin(), kept.end());
    m_Commands = std::move(kept);
}
