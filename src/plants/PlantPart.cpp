/*
 * Holds the tree links of a plant's parts and takes each part from growth to drawing. The growth
 * steps raise the width and length factors towards 1, and a trunk's quad is built from them and
 * from its parent's quad, so parents must be grown before their children. Colours pass through two
 * stages: SetTint changes the float colours, then RefreshColors packs them for Render.
 */
#include "plants/PlantPart.h"

#include <algorithm>
#include <cmath>

#include "app/Globals.h"
#include "hgesprite.h"

namespace {

DWORD Pack(const float* c)
{
    // Clamping comes before the conversion so that a channel cannot spill into its neighbour; 0.5
    // gives 128.
    auto ch = [](float v) {
        v = std::clamp(v, 0.0f, 1.0f);
        return static_cast<DWORD>(v * 255.0f + 0.5f);
    };
    return ARGB(ch(c[3]), ch(c[0]), ch(c[1]), ch(c[2]));
}

void SetWhite(float* c)
{
    c[0] = c[1] = c[2] = c[3] = 1.0f;
}

bool IsSmallPart(const CPlantPart* p)
{
    return p->Is(kPartLeaf | kPartFlower | kPartPetal);
}

} // namespace

CPlantPart::CPlantPart()
{
    SetWhite(baseColor);
    SetWhite(baseColor2);
    SetWhite(curColor);
    SetWhite(curColor2);
}

// Siblings are deleted in a loop, so the recursion is only as deep as the tree. The next link is
// read before the delete frees its part.
CPlantPart::~CPlantPart()
{
    CPlantPart* c = child;
    child = nullptr;
    while (c) {
        CPlantPart* n = c->next;
        c->next = nullptr;
        delete c;
        c = n;
    }
}

// Adding A, B and C leaves the list as C, B, A. The part must not be in another list, because its
// old neighbours are not relinked.
void CPlantPart::AddChild(CPlantPart* part)
{
    if (!part) return;
    part->parent = this;
    part->prev = nullptr;
    part->next = child;
    if (child) child->prev = part;
    child = part;
}

CPlantPart* CPlantPart::Clone(CPlantPart* newParent) const
{
    // Siblings are copied in a loop, children by recursion (the tree is
    // deep along its continuations, but sibling chains are short).
    CPlantPart* first = nullptr;
    CPlantPart* last = nullptr;
    for (const CPlantPart* src = this; src; src = src->next) {
        CPlantPart* c = new CPlantPart;
        const CPlantPart* keepChild = src->child;
        // Copy every plain field, then fix the links.
        c->sprite = src->sprite;
        // A field added to the class must be copied here too, or clones keep its default.
        std::copy(src->baseColor, src->baseColor + 4, c->baseColor);
        std::copy(src->baseColor2, src->baseColor2 + 4, c->baseColor2);
        std::copy(src->curColor, src->curColor + 4, c->curColor);
        std::copy(src->curColor2, src->curColor2 + 4, c->curColor2);
        c->packedColor = src->packedColor;
        c->packedColor2 = src->packedColor2;
        c->segment = src->segment;
        c->type = src->type;
        c->mirrored = src->mirrored;
        c->visible = src->visible;
        c->tip = src->tip;
        c->hasLeaves = src->hasLeaves;
        c->growing = src->growing;
        c->attached = src->attached;
        c->singlePetal = src->singlePetal;
        c->mass = src->mass;
        c->age = src->age;
        c->flutterPhase = src->flutterPhase;
        c->detachTimer = src->detachTimer;
        c->startOffset = src->startOffset;
        c->angle = src->angle;
        c->restAngle = src->restAngle;
        std::copy(src->vel, src->vel + 2, c->vel);
        std::copy(src->start, src->start + 2, c->start);
        std::copy(src->curEnd, src->curEnd + 2, c->curEnd);
        std::copy(src->restEnd, src->restEnd + 2, c->restEnd);
        c->widthScale = src->widthScale;
        c->lengthScale = src->lengthScale;
        c->widthRate = src->widthRate;
        c->lengthRate = src->lengthRate;
        c->widthFactor = src->widthFactor;
        c->lengthFactor = src->lengthFactor;
        c->length = src->length;
        c->invMass = src->invMass;
        std::copy(src->quad, src->quad + 8, c->quad);
        c->bounds = src->bounds;
        // The new parent's child link is not set for the outermost call; the caller has to attach
        // the returned chain.
        c->parent = newParent;
        c->prev = last;
        if (last) last->next = c;
        else first = c;
        last = c;
        if (keepChild) c->child = keepChild->Clone(c);
    }
    return first;
}

void CPlantPart::DeleteTree()
{
    CPlantPart* n = next;
    next = nullptr;
    while (n) {
        CPlantPart* nn = n->next;
        n->next = nullptr;
        delete n;
        n = nn;
    }
    // The following siblings are already gone, so the list either becomes empty or ends at the
    // previous sibling.
    if (parent && parent->child == this) parent->child = nullptr;
    if (prev) prev->next = nullptr;
    delete this;
}

void CPlantPart::RenderTree(float x, float y, float scale, float hideWidth)
{
    // A part covers its own children, and the newest sibling is drawn over the older ones, since
    // the list is painted from its tail.
    if (child) child->RenderTree(x, y, scale, hideWidth);
    if (next) next->RenderTree(x, y, scale, hideWidth);
    Render(x, y, scale, hideWidth);
}

float CPlantPart::SpriteHotY() const
{
    if (!sprite) return 0.0f;
    float hx, hy;
    sprite->GetHotSpot(&hx, &hy);
    return hy;
}

void CPlantPart::Render(float x, float y, float s, float hideWidth)
{
    if (!sprite || !visible) return;
    const float dl = lengthFactor * lengthScale * s;
    const float dw = widthFactor * widthScale * s;
    if (!(dl > 0.0f) || !(dw > 0.0f)) return;
    // Thin limbs that carry leaves are left out: with a hide width of 0.2, a width of 0.15 is
    // skipped and 0.3 is drawn. A hide width of 0 hides none.
    if (type == kPartLimb && hasLeaves && hideWidth >= dw) return;

    float px = x + s * start[0];
    float py = y + s * start[1];
    float turn = 0.0f;
    // Leaf and flower places are relative to their segment. With the foot at (100, 300), scale 2,
    // segment start (10, -40) and leaf offset (2, -5), the leaf lands at (124, 210).
    if (Is(kPartLeaf | kPartFlower) && parent) {
        px += s * parent->start[0];
        py += s * parent->start[1];
        turn = parent->angle;
    } else if (type == kPartPetal && parent) {
        const CPlantPart* flower = parent;
        const CPlantPart* seg = flower->parent;
        px += s * flower->start[0];
        py += s * flower->start[1];
        if (seg) {
            px += s * seg->start[0];
            py += s * seg->start[1];
        }
        if (!singlePetal) turn = flower->angle + (seg ? seg->angle : 0.0f);
    }

    // Corners 2 and 3 take the parent's colour, so the colour runs on across the joint. Both
    // branches set all four corners, because a sprite keeps the colours of its last draw.
    if (Is(kPartSegment) && parent) {
        sprite->SetColor(packedColor, 0);
        sprite->SetColor(packedColor, 1);
        sprite->SetColor(parent->packedColor, 2);
        sprite->SetColor(parent->packedColor, 3);
    } else {
        sprite->SetColor(packedColor);
        if (type == kPartPetal) {
            sprite->SetColor(packedColor2, 2);
            sprite->SetColor(packedColor2, 3);
        }
    }

    if (type == kPartTrunk) {
        // Corners: bottom 1, bottom 2, top 1, top 2.
        sprite->Render4V(x + s * quad[4], y + s * quad[5], x + s * quad[6], y + s * quad[7], x + s * quad[2],
                         y + s * quad[3], x + s * quad[0], y + s * quad[1]);
    } else {
        sprite->RenderEx(px, py, angle + turn, dw, dl);
    }
}

void CPlantPart::BuildQuad()
{
    const float W = (sprite ? sprite->GetWidth() : 0.0f) * widthScale;
    const float fx = widthFactor, fy = lengthFactor;
    if (!parent) {
        // The root's foot lies flat at y 0, centred on x 0. With W 16, fx 0.25 and fy 0.5, h is 2.
        const float h = 0.5f * W * std::sqrt(std::max(fx, 0.0f)) * fy;
        quad[0] = -h;
        quad[1] = 0.0f;
        quad[2] = h;
        quad[3] = 0.0f;
    } else {
        float ux = parent->curEnd[0] - parent->start[0];
        float uy = parent->curEnd[1] - parent->start[1];
        const float ul = std::sqrt(ux * ux + uy * uy);
        if (ul > 0.0f) {
            ux /= ul;
            uy /= ul;
        } else {
            ux = uy = 0.0f;
        }
        // The bottom edge is the parent's top edge moved back half a unit along the parent, so the
        // two overlap. This needs the parent's quad to be up to date.
        quad[0] = parent->quad[4] - 0.5f * ux;
        quad[1] = parent->quad[5] - 0.5f * uy;
        quad[2] = parent->quad[6] - 0.5f * ux;
        quad[3] = parent->quad[7] - 0.5f * uy;
    }
    const float dx = curEnd[0] - start[0], dy = curEnd[1] - start[1];
    const float dl = std::sqrt(dx * dx + dy * dy);
    float hx = 0.0f, hy = 0.0f;
    if (fx > 0.0f && dl > 0.0f) {
        // Makes a half-width vector at right angles to the segment. For one pointing straight up
        // with dy -20, W 16, fx 1 and fy 0.5, k is 0.1 and hx is 2, with the top edge 10 above the
        // start.
        const float k = 0.5f * W * fx * fy * fy / dl;
        hx = -dy * k;
        hy = dx * k;
    }
    const float tx = start[0] + fy * dx, ty = start[1] + fy * dy;
    quad[4] = tx - hx;
    quad[5] = ty - hy;
    quad[6] = tx + hx;
    quad[7] = ty + hy;
    float x1 = quad[0], x2 = quad[0], y1 = quad[1], y2 = quad[1];
    for (int i = 1; i < 4; ++i) {
        x1 = std::min(x1, quad[2 * i]);
        x2 = std::max(x2, quad[2 * i]);
        y1 = std::min(y1, quad[2 * i + 1]);
        y2 = std::max(y2, quad[2 * i + 1]);
    }
    bounds.Set(x1 - 10.0f, y1 - 10.0f, x2 + 10.0f, y2 + 10.0f);
}

void CPlantPart::Reset()
{
    widthFactor = lengthFactor = 0.0f;
    age = startOffset;
    curEnd[0] = restEnd[0];
    curEnd[1] = restEnd[1];
    flutterPhase = 0.0f;
    invMass = 0.0f;
    vel[0] = vel[1] = 0.0f;
    growing = 1;
    // Each leaf uses up one random draw, so the order of resets affects later draws.
    detachTimer = type == kPartLeaf ? -hge->Random_Float(0.0f, 0.5f) : 0.0f;
    std::copy(baseColor, baseColor + 4, curColor);
    std::copy(baseColor2, baseColor2 + 4, curColor2);
}

// Jumps to full size without rebuilding a trunk's quad or the inverse mass.
void CPlantPart::StopGrowing()
{
    growing = 0;
    widthFactor = lengthFactor = 1.0f;
}

// Shifting both ends by the same offset keeps length and direction. Leaves follow through their
// relative offsets; child segments do not.
void CPlantPart::MoveTo(float x, float y)
{
    const float ox = x - start[0], oy = y - start[1];
    start[0] = x;
    start[1] = y;
    curEnd[0] += ox;
    curEnd[1] += oy;
    restEnd[0] += ox;
    restEnd[1] += oy;
}

void CPlantPart::SetTint(const float* tint, float alpha, bool fromCurrent)
{
    auto apply = [&](const float* base, float* cur) {
        const float* src = fromCurrent ? cur : base;
        float out[4];
        // The tint's alpha is its weight: base 0.2 under tint 1.0 at weight 0.25 gives 0.4.
        // Working from the current colour compounds, so alpha 0.5 applied twice leaves 0.25.
        for (int i = 0; i < 3; ++i) out[i] = tint ? tint[i] * tint[3] + src[i] * (1.0f - tint[3]) : src[i];
        out[3] = src[3] * alpha;
        std::copy(out, out + 4, cur);
    };
    apply(baseColor, curColor);
    if (type == kPartPetal) {
        apply(baseColor2, curColor2);
        curColor2[3] = 1.0f;
    }
}

void CPlantPart::RefreshColors()
{
    if (type == kPartPetal) {
        // A petal takes its flower's alpha, so the flower must be tinted before its petals are
        // refreshed.
        if (parent) curColor[3] = curColor2[3] = parent->curColor[3];
        packedColor2 = Pack(curColor2);
    }
    packedColor = Pack(curColor);
}

float CPlantPart::GetGrownLength() const
{
    const float h = sprite ? sprite->GetHeight() : 0.0f;
    float len = h * lengthScale * lengthFactor;
    // Only the first petal is measured: a flower of 6.4 with a petal of 11.6 answers 12.
    if (type == kPartFlower && child) {
        const float ch = child->sprite ? child->sprite->GetHeight() : 0.0f;
        len = std::max(len, ch * child->lengthScale * child->lengthFactor);
    }
    return std::floor(len + 0.5f);
}

float CPlantPart::Grow(float dt)
{
    if (!growing) return lengthFactor;
    age += dt;
    if (age <= 0.0f) return 0.0f;
    float f = std::min(1.0f, age * lengthRate);
    const bool small = IsSmallPart(this);
    // Small parts start fast and slow down: half the time gives 0.75 of the size.
    if (small) f = f * (2.0f - f);
    lengthFactor = f > 0.99f ? 1.0f : f;
    if (small) {
        widthFactor = f;
    } else {
        const float w = widthRate * age;
        widthFactor = w >= 0.99f ? 1.0f : w;
    }
    if (type == kPartTrunk) BuildQuad();
    // The floor caps the inverse at 10000 for parts barely grown. Length 40 with the other three
    // values at 0.5 gives 0.2.
    invMass = 1.0f / std::max(0.0001f, length * lengthFactor * widthScale * widthFactor);
    return lengthFactor;
}

float CPlantPart::GrowStep(float dt)
{
    age += dt;
    float rate = 1.0f;
    // A trunk of length scale 2 grows at half the rate.
    if (type == kPartTrunk) rate = lengthScale > 0.0f ? 1.0f / lengthScale : 1.0f;
    const bool small = IsSmallPart(this);
    // Small parts slow as they near full size; snapping to 1 above 0.99 lets them finish.
    if (small) rate *= 1.0f - lengthFactor;
    lengthFactor += lengthRate * dt * rate;
    widthFactor += widthRate * dt * rate;
    if (lengthFactor > 0.99f) lengthFactor = 1.0f;
    if (widthFactor > 0.99f) widthFactor = 1.0f;
    if (type == kPartTrunk) BuildQuad();
    // Leaves and flowers keep their proportions this way, while petals widen at their own rate.
    if (Is(kPartLeaf | kPartFlower)) widthFactor = lengthFactor;
    // A part that has not started yet has no mass to speak of: keep the
    // inverse finite, as growth by age does.
    invMass = 1.0f / std::max(0.0001f, length * lengthFactor * widthScale * widthFactor);
    return lengthFactor;
}
