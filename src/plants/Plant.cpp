/*
 * Turns a gene record and a seed into a tree of plant parts, then grows, sways, withers and draws
 * that tree. A record is set first, Generate builds the parts from seeded random draws, and
 * ResetGrowth starts the growth that Update continues. The order of the draws is part of the
 * result: a saved plant is rebuilt from its index and seed alone, so a draw added, dropped or
 * moved changes it. While Generate runs, the helpers W and WI read the genes through g_pGenes;
 * later code reads m_Genes. Render walks a flat list of pointers into the tree.
 */
#include "plants/Plant.h"

#include <algorithm>
#include <cmath>

#include "app/Globals.h"
#include "hgesprite.h"
#include "plants/DNATable.h"
#include "plants/GeneRanges.h"
#include "plants/PartSpriteLibrary.h"
#include "records/FieldBackup.h"
#include "scene/SceneNode.h"

namespace {

const float kPi = 3.14159265358979f;

// The highest counts a gene may ask for: a plant file is the player's own,
// and a gene word that picks a loop count is clamped where it is used.
const int kMaxLeavesPerLimb = 30;
const int kMaxFlowersPerLimb = 30;

// Wraps in both directions: -0.25 gives 0.75, so a hue shifted below 0 goes round the colour
// circle instead of stopping at red.
float Frac(float x)
{
    return x - std::floor(x);
}

float Clamp01(float x)
{
    return std::clamp(x, 0.0f, 1.0f);
}

// floor(x) as a count in 0..max; not-a-number counts as 0.
int Count(float x, int max)
{
    if (!(x >= 1.0f)) return 0;
    // Tested before the cast, because converting a float too large for an int is undefined
    // behaviour.
    if (x >= static_cast<float>(max)) return max;
    return static_cast<int>(std::floor(x));
}

// A rate of growth for a grow time; a time of 0 (settings not loaded) grows
// at once instead of dividing by zero.
float Rate(float factor, float time)
{
    return time > 0.0f ? factor / time : factor * 1.0e4f;
}

// A shape gene (leaf or petal proportions) that is divided by and taken the
// root of: anything not above 0 counts as a plain 1.
float Shape(float w)
{
    return w > 0.0f ? w : 1.0f;
}

// All inputs are in 0..1. The hue is split into six sectors, with f the position inside one. For h
// 0.5, s 1, v 1: hh is 3, i is 3, f is 0, so p is 0 and q is 1, which gives (0, 1, 1), cyan.
void HsvToRgb(float h, float s, float v, float* out)
{
    if (s == 0.0f) {
        out[0] = out[1] = out[2] = v;
        return;
    }
    float hh = h * 6.0f;
    // A hue of exactly 1 is the same red as 0; without this it would fall into the default sector.
    // The next test also catches a hue that is not a number, before the cast to int.
    if (hh >= 6.0f) hh = 0.0f;
    if (!(hh >= 0.0f)) hh = 0.0f;
    const int i = static_cast<int>(hh);
    const float f = hh - static_cast<float>(i);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (i) {
    case 0: out[0] = v; out[1] = t; out[2] = p; break;
    case 1: out[0] = q; out[1] = v; out[2] = p; break;
    case 2: out[0] = p; out[1] = v; out[2] = t; break;
    case 3: out[0] = p; out[1] = q; out[2] = v; break;
    case 4: out[0] = t; out[1] = p; out[2] = v; break;
    default: out[0] = v; out[1] = p; out[2] = q; break;
    }
}

void SetHsv(float* col, float h, float s, float v, float a)
{
    HsvToRgb(h, s, v, col);
    col[3] = a;
}

// (0, -len) turned by angle: the vector of a segment pointing up.
void UpVector(float len, float angle, float* out)
{
    // Since y grows downwards on the screen, angle 0 points up and a positive angle leans right: a
    // length of 10 at half pi gives (10, 0).
    out[0] = len * std::sin(angle);
    out[1] = -len * std::cos(angle);
}

// Visits p, its later siblings and everything below them, parents before children. The links of p
// are read after fn returns, so fn must not delete the part it is given.
void ForEach(CPlantPart* p, void (*fn)(CPlantPart*, void*), void* ctx)
{
    for (; p; p = p->next) {
        fn(p, ctx);
        if (p->child) ForEach(p->child, fn, ctx);
    }
}

// Counts the whole sibling list from p on and everything below it, not just the subtree of p; a
// null list gives 0.
int CountSegments(CPlantPart* p)
{
    int n = 0;
    for (; p; p = p->next) {
        if (p->Is(kPartSegment)) ++n;
        if (p->child) n += CountSegments(p->child);
    }
    return n;
}

// The genes generation reads: the record's, or a changed copy for a sample.
const CGeneBlock* g_pGenes = nullptr;

// Needs g_pGenes to be set, which holds from the middle of Generate to its end; called at another
// time it would read through a null pointer.
float W(int word)
{
    return g_pGenes->GetFloat(word);
}

int WI(int word)
{
    return g_pGenes->GetInt(word);
}

const CSpriteList* PartList(int n)
{
    return g_pPartSprites ? g_pPartSprites->GetList(n) : nullptr;
}

// The sprite a gene word picks in a list, clamped to the list; null for an
// empty list.
hgeSprite* PickSprite(int list, int index)
{
    const CSpriteList* l = PartList(list);
    if (!l || l->count <= 0) return nullptr;
    return l->sprites[std::clamp(index, 0, l->count - 1)];
}

} // namespace

CPlant::CPlant(CSceneNode* owner) : m_pOwner(owner)
{
    std::copy(g_PlantSettings.normal, g_PlantSettings.normal + kGrowTimeCount, m_GrowTimes);
}

CPlant::~CPlant()
{
    Clear();
}

void CPlant::Clear()
{
    auto kill = [](CPlantPart*& p) {
        delete p; // a root has no siblings; its destructor takes the children
        p = nullptr;
    };
    kill(m_pRoot);
    kill(m_pSampleFlower);
    kill(m_pSampleLeaf);
    kill(m_pSampleLimb);
    // These lists hold bare pointers into the tree deleted above, so they must be emptied along
    // with it.
    m_RenderList.clear();
    m_LimbList.clear();
    m_TrunkLine.clear();
    m_nMaxDepth = m_nSegments = m_nLeaves = m_nFlowers = m_nOpenedFlowers = m_nGrownLeaves = 0;
}

// Keeps the pointer, not a copy, so the record has to stay alive while the plant uses it. The
// index is found by hash and is -1 for a record that is not in the library, such as a fresh cross.
void CPlant::SetDNARecord(CDNARecord* record)
{
    m_pRecord = record;
    m_pName = record ? record->name : nullptr;
    m_nIndex = record && g_pDNATable ? g_pDNATable->FindByHash(record->hash) : -1;
}

void CPlant::SetDNAIndex(int index)
{
    CDNARecord* r = g_pDNATable ? g_pDNATable->Get(index) : nullptr;
    m_pRecord = r;
    m_pName = r ? r->name : nullptr;
    m_nIndex = r ? index : -1;
}

void CPlant::SetGrowTimes(const float* times)
{
    std::copy(times, times + kGrowTimeCount, m_GrowTimes);
}

// Goes through the library index and not through m_pRecord, so a plant whose record is not in the
// library gives 0.
int CPlant::GetMagicZone() const
{
    const CDNARecord* r = g_pDNATable ? g_pDNATable->Get(m_nIndex) : nullptr;
    return r ? r->magicZone : 0;
}

// ---- Generation

void CPlant::Generate(int seed, bool quick)
{
    Clear();
    m_bQuick = quick ? 1 : 0;
    SetGrowTimes(quick ? g_PlantSettings.quick : g_PlantSettings.normal);
    m_fScale = 1.0f;
    m_fStartAge = 0.0f;
    m_fHeight = m_fMinX = m_fMaxX = 0.0f;
    if (!m_pRecord) return;

    // Seed 0 asks for a random plant: HGE seeds itself from the clock when given 0. The number
    // drawn is kept as the seed, so that SaveState can store it and the same plant can be built
    // again.
    if (seed == 0) {
        hge->Random_Seed(0);
        seed = hge->Random_Int(1, 99999);
    }
    m_nSeed = seed;
    // Generation works on a held copy, so the record and its hash stay as they were.
    m_Genes = CGeneRanges::Held(m_pRecord->genes);
    g_pGenes = &m_Genes;

    hge->Random_Seed(seed);
    m_pRoot = BuildBranch(nullptr, 0, true);
    if (m_pRoot) {
        // The order of these three steps matters. Pruning comes before MarkTips, so that a segment
        // left without children becomes a tip. The trunk line is taken before MarkTips as well,
        // because that turns the last trunk segment into a limb and its end would be missing from
        // the line.
        if (m_pRoot->child) RemoveInvisible(m_pRoot->child);
        BuildTrunkLine();
        MarkTips(m_pRoot);

        // The generator is seeded again before the leaves and before the flowers, so the draws of
        // each stage do not depend on how many the stage before it used.
        hge->Random_Seed(seed);
        AddLeaves(m_pRoot, 0);
        hge->Random_Seed(seed);
        AddFlowers(m_pRoot, 0);
        AddExtraFlowers(m_pRoot, 0);
        BuildLists();
    }
    // Flowers are left out, to match m_fGrowthSum, which adds up segments and leaves.
    m_fPartCount = static_cast<float>(m_nSegments + m_nLeaves);
    MakeSamples();
    g_pGenes = nullptr;
}

// Builds a segment and, by recursion, everything above it. The first child continues the segment
// in its own kind; then comes either a second continuation (a fork) or n side limbs. A branch ends
// when MakeSegment returns null or a limit is reached.
CPlantPart* CPlant::BuildBranch(CPlantPart* parent, int depth, bool trunk)
{
    // Two limits beside the mass test in MakeSegment: genes whose mass ratio stays near 1 would
    // otherwise let the recursion run on.
    if (m_nSegments >= kMaxSegments || depth >= (trunk ? 1001 : 1000)) return nullptr;
    const float d = static_cast<float>(depth);
    float fork, low, high;
    if (trunk) {
        fork = W(0) + W(1) * d;
        low = W(12) + W(14) * d;
        high = W(13) + W(15) * d;
    } else {
        fork = 0.0f;
        low = W(26) + W(28) * d;
        high = W(27) + W(29) * d;
    }
    CPlantPart* seg = MakeSegment(parent, depth, trunk);
    if (!seg) return nullptr;
    // Added before the side limbs, because MakeSegment looks for this trunk child to find the
    // angle a side limb starts from.
    seg->AddChild(BuildBranch(seg, depth + 1, trunk));
    low = std::max(low, 0.0f);
    high = std::max(high, low);
    // The draw is rounded down: with a range of 0 to 2.5, a draw of 1.7 gives one side limb.
    const int n = Count(hge->Random_Float(low, high), kMaxSegments);
    // The chance is drawn before n is tested, so the draw is used up even when n is 0, and no draw
    // is made when fork is 0 or less. Reordering the conditions would shift the later draws of the
    // same seed. A fork takes the place of the side limbs.
    if (fork > 0.0f && hge->Random_Float(0.0f, 1.0f) <= fork && n >= 1) {
        seg->AddChild(BuildBranch(seg, depth + 1, trunk));
        return seg;
    }
    for (int i = 0; i < n; ++i) seg->AddChild(BuildBranch(seg, depth + 1, false));
    return seg;
}

// Makes one segment without attaching it: the caller adds it to the parent. L and k are ratios to
// the parent's length and width, Wm the ratio to its mass. Null means that the branch ends here;
// the draws made up to that point are used up all the same.
CPlantPart* CPlant::MakeSegment(CPlantPart* parent, int depth, bool trunk)
{
    // Gene word 3 picks the bark set; a set outside the library or without
    // sprites gives no segment.
    const CSpriteList* list = g_pPartSprites ? g_pPartSprites->GetTrunkList(std::clamp(WI(3), 0, 19)) : nullptr;
    if (!list || list->count <= 0) return nullptr;
    hgeSprite* spr = list->sprites[hge->Random_Int(0, list->count - 1)];
    const float d = static_cast<float>(depth);
    float L, Wm, bend, S, rw, rl;
    const float w102 = W(102);
    if (trunk) {
        L = W(19) + W(21) * d;
        Wm = std::max(0.0f, W(16) + W(17) * d);
        // From depth 5 on, the trunk is steered halfway back towards the angle in word 23. With
        // that angle 0 and a parent at 0.4, bend is -0.2 and the segment stands at 0.2 before the
        // random turn.
        bend = depth > 4 && parent ? (W(23) - parent->angle) * 0.5f : W(22);
        S = std::max(0.0f, W(24) + W(25) * d);
        rw = Rate(w102, m_GrowTimes[kGrowTrunkWidth]);
        rl = Rate(w102, m_GrowTimes[kGrowTrunkLength]);
    } else {
        L = W(34) + W(36) * d;
        Wm = std::max(0.0f, W(32) + W(33) * d);
        bend = W(37) + W(40) * d;
        S = std::max(0.0f, W(39) + W(41) * d);
        rw = Rate(w102, m_GrowTimes[kGrowLimbWidth]);
        rl = Rate(w102, m_GrowTimes[kGrowLimbLength]);
    }
    const float J = trunk ? W(20) : W(35);
    L += hge->Random_Float(-J / 2.0f, J / 2.0f);
    // Keeps the division by L on the width line below finite.
    L = std::max(L, 0.02f);
    float turn = hge->Random_Float(-S / 2.0f, S / 2.0f);
    // The width ratio follows from mass over length but is capped by the length, so that short
    // segments stay slim. Wm 0.5 and L 0.5 give a root of 1 and a cap of 0.75, so k is 0.75.
    float k = std::min(std::sqrt(Wm / L), 1.5f * L);

    CPlantPart* seg = new CPlantPart;
    seg->type = trunk ? kPartTrunk : kPartLimb;
    seg->sprite = spr;
    if (!trunk && depth > 0 && parent) seg->mirrored = parent->mirrored;
    if (!trunk && seg->mirrored) bend = -bend;
    // A limb that leaves the trunk gets its own width, length and angle, which replace the values
    // above. The draws for those were already made, so the sequence stays the same.
    if (!trunk && parent && parent->type == kPartTrunk) {
        // Dividing by the parent's width makes the limb's width independent of the trunk, up to
        // 0.8 of it. A wanted width of 0.3 on a trunk of 0.6 gives k 0.5 and width 0.3; on a trunk
        // of 0.2 the cap applies and the width is 0.16.
        k = std::min(std::max(W(30) + W(31) * d, 0.1f) / parent->widthScale, 0.8f);
        L = W(34) + W(36) * d;
        const float w2 = W(2);
        seg->mirrored = (w2 > 0.0f && hge->Random_Float(0.0f, 1.0f) <= w2) ? 1 : 0;
        bend = seg->mirrored ? -W(38) : W(38);
        // Adds the turn of the trunk's continuation, so that the limb's angle is measured from the
        // trunk above the joint and not from the segment below it. Without such a child it is
        // measured from the parent.
        for (CPlantPart* c = parent->child; c; c = c->next) {
            if (c->type == kPartTrunk) {
                bend += c->angle - parent->angle;
                break;
            }
        }
        turn = 0.0f;
    }
    // The root has no parent to scale from: it starts at the origin, pointing up, with mass 1, and
    // its L is an absolute scale rather than a ratio.
    if (!parent) {
        seg->start[0] = seg->start[1] = 0.0f;
        seg->widthScale = W(18);
        seg->lengthScale = L;
        seg->angle = 0.0f;
        seg->mass = 1.0f;
    } else {
        seg->start[0] = parent->curEnd[0];
        seg->start[1] = parent->curEnd[1];
        seg->widthScale = std::max(0.0f, parent->widthScale * k);
        seg->lengthScale = std::max(0.0f, parent->lengthScale * L);
        seg->angle = parent->angle + bend + turn;
        seg->mass = parent->mass * Wm;
    }
    seg->widthRate = rw;
    seg->lengthRate = rl;
    seg->widthFactor = seg->lengthFactor = 1.0f;
    seg->length = seg->SpriteHotY() * seg->lengthScale;
    float v[2];
    UpVector(seg->length, seg->angle, v);
    seg->curEnd[0] = seg->restEnd[0] = seg->start[0] + v[0];
    seg->curEnd[1] = seg->restEnd[1] = seg->start[1] + v[1];
    // This inverse mass serves the wind springs and is separate from seg->mass, which limits
    // branching. A length of 100 and a width of 0.5 give 1 / 2.5 = 0.4; the lower bound prevents a
    // division by zero for a tiny segment.
    seg->invMass = 1.0f / std::max(0.0001f, 0.05f * seg->length * seg->widthScale);
    seg->restAngle = seg->angle;
    // Ends thin branches. With a ratio of 0.5 per segment the mass at depth 9 is about 0.00195 and
    // at depth 10 about 0.00098, so the latter is refused. Written with a negation so that a mass
    // that is not a number is refused too.
    if (!(seg->mass > 0.001f)) {
        delete seg;
        return nullptr;
    }
    SetHsv(seg->baseColor, Frac(W(4) + W(8) * d), Clamp01(W(5) + W(9) * d), Clamp01(W(6) + W(10) * d), 1.0f);
    std::copy(seg->baseColor, seg->baseColor + 4, seg->curColor);
    seg->RefreshColors();
    seg->parent = parent;
    if (trunk) seg->BuildQuad();
    // A segment too small to see is still returned and may grow children; RemoveInvisible takes it
    // out afterwards. It adds nothing to the plant's extent.
    seg->visible = (seg->widthScale > 0.05f && seg->lengthScale > 0.02f) ? 1 : 0;
    if (seg->visible) {
        m_fHeight = std::max(m_fHeight, -seg->curEnd[1]);
        m_fMinX = std::min(m_fMinX, seg->curEnd[0]);
        m_fMaxX = std::max(m_fMaxX, seg->curEnd[0]);
        m_nMaxDepth = std::max(m_nMaxDepth, depth);
    }
    ++m_nSegments;
    // Numbers start at 1, which leaves 0 free for "none" in FindPart. Pruning later lowers
    // m_nSegments without renumbering, so the numbers can have gaps and can exceed the count.
    seg->segment = m_nSegments;
    return seg;
}

// Takes each invisible part out of the tree together with everything below it, visible or not, and
// goes down into the visible ones. The root is not passed in, so it stays even when invisible.
void CPlant::RemoveInvisible(CPlantPart* list)
{
    CPlantPart* p = list;
    while (p) {
        // Read now, because p may be deleted before the loop moves on.
        CPlantPart* n = p->next;
        if (!p->visible) {
            // Counted while the subtree still exists, so that m_nSegments matches the segments
            // that stay.
            m_nSegments -= CountSegments(p->child) + (p->Is(kPartSegment) ? 1 : 0);
            if (p->prev) p->prev->next = n;
            else if (p->parent) p->parent->child = n;
            if (n) n->prev = p->prev;
            // Cuts the deleted part loose from the siblings that stay in the tree.
            p->next = p->prev = nullptr;
            delete p;
        } else if (p->child) {
            RemoveInvisible(p->child);
        }
        p = n;
    }
}

// Collects the end point of each trunk segment it reaches as x, y pairs sorted by rising y, which
// is from the top of the plant down.
void CPlant::CollectTrunkEnds(CPlantPart* p, std::vector<float>& pts)
{
    if (p->child) CollectTrunkEnds(p->child, pts);
    // At a fork both children are trunk; the second is skipped, so that the line follows a single
    // branch and does not jump between the two.
    if (p->next && !(p->type == kPartTrunk && p->next->type == kPartTrunk)) CollectTrunkEnds(p->next, pts);
    if (p->type == kPartTrunk) {
        float v[2];
        UpVector(p->length, p->angle, v);
        const float x = p->start[0] + v[0], y = p->start[1] + v[1];
        size_t i = 0;
        while (i < pts.size() && pts[i + 1] < y) i += 2;
        pts.insert(pts.begin() + static_cast<std::ptrdiff_t>(i), {x, y});
    }
}

// Turns the sorted trunk ends into a finer list of points for LookupCurve. Each stretch between
// two ends is cut into five steps: from y -100 to -50 the step is 10 and the points lie at -100,
// -90 and so on to -50, with x interpolated between the ends.
void CPlant::BuildTrunkLine()
{
    std::vector<float> pts;
    CollectTrunkEnds(m_pRoot, pts);
    m_TrunkLine.clear();
    for (size_t i = 0; i + 3 < pts.size(); i += 2) {
        const float x0 = pts[i], y0 = pts[i + 1], x1 = pts[i + 2], y1 = pts[i + 3];
        const float step = (y1 - y0) / 5.0f;
        // Skips stretches at most 5 high, which also avoids dividing by a height of 0 below.
        if (!(step > 1.0f)) continue;
        for (int j = 0; j <= 5; ++j) {
            const float y = y0 + static_cast<float>(j) * step;
            const float x = (y1 - y) * (x0 - x1) / (y1 - y0) + x1;
            m_TrunkLine.push_back(x);
            m_TrunkLine.push_back(y);
        }
    }
}

void CPlant::MarkTips(CPlantPart* list)
{
    for (CPlantPart* p = list; p; p = p->next) {
        p->tip = p->child ? 0 : 1;
        // The trunk's last segment becomes a limb, because leaves and flowers are added to limbs
        // only.
        if (!p->child && p->type == kPartTrunk) p->type = kPartLimb;
        if (p->child) MarkTips(p->child);
    }
}

// Walks the children and siblings first and adds leaves to p last, so that the walk does not meet
// leaves it has just made. Limbs at least as wide as word 57 stay bare.
void CPlant::AddLeaves(CPlantPart* p, int depth)
{
    if (p->child) AddLeaves(p->child, depth + 1);
    if (p->next) AddLeaves(p->next, depth);
    if (p->type != kPartLimb || !(p->widthScale < W(57))) return;
    const float w55 = W(55);
    int n = Count(w55, kMaxLeavesPerLimb);
    const float f = Frac(w55);
    // The fraction is the chance of one more leaf: 2.3 gives two leaves, and a third in 30 percent
    // of cases. A whole number makes no draw.
    if (n < kMaxLeavesPerLimb && f > 0.0f && hge->Random_Float(0.0f, 1.0f) <= f) ++n;
    p->hasLeaves = n > 0 ? 1 : 0;
    for (int i = 0; i < n; ++i) p->AddChild(MakeLeaf(p, depth));
}

// Where a leaf or flower sits on its segment: draws t, then s.
static void PlaceOnSegment(CPlantPart* part, const CPlantPart* seg)
{
    // The place is stored relative to the segment's start, as a step t along it plus a step s at
    // right angles. For a segment pointing up with length 100, t 25 and s 3 give (3, -25).
    const float dx = seg->curEnd[0] - seg->start[0], dy = seg->curEnd[1] - seg->start[1];
    const float len = seg->length;
    const float half = seg->sprite ? seg->sprite->GetWidth() * seg->widthScale * 0.5f : 0.0f;
    const float t = hge->Random_Float(0.0f, len);
    const float s = hge->Random_Float(0.0f, half);
    if (len > 0.0f) {
        part->start[0] = (t / len) * dx + s * -dy / len;
        part->start[1] = (t / len) * dy + s * dx / len;
        // For a leaf or flower, length holds the fraction of the way along its segment (0..1), not
        // a size; startOffset is worked out from it.
        part->length = t / len;
    }
    // The unturned offset, from which SpringWalk works out the position again when the segment
    // sways.
    part->restEnd[0] = part->start[0];
    part->restEnd[1] = part->start[1];
}

// Returns an unattached leaf that AddLeaves or MakeSamples adds to the segment; it already counts
// in m_nLeaves. Null, with no draws made, when there are no leaf sprites.
CPlantPart* CPlant::MakeLeaf(CPlantPart* seg, int depth)
{
    hgeSprite* spr = PickSprite(CPartSpriteLibrary::kLeaves, WI(42));
    if (!spr) return nullptr;
    const float d = static_cast<float>(depth);
    CPlantPart* leaf = new CPlantPart;
    leaf->type = kPartLeaf;
    leaf->sprite = spr;
    // One draw shifts hue, saturation and value together, so a leaf moves along one line of
    // colours instead of varying in each on its own.
    const float r = hge->Random_Float(-1.0f, 1.0f);
    SetHsv(leaf->baseColor, Frac(W(43) + W(47) * d + r * W(51)), Clamp01(W(44) + W(48) * d + r * W(52)),
           Clamp01(W(45) + W(49) * d + r * W(53)), 1.0f);
    std::copy(leaf->baseColor, leaf->baseColor + 4, leaf->curColor);
    PlaceOnSegment(leaf, seg);
    float size = W(58) + W(60) * d + hge->Random_Float(-W(59), W(59));
    // A negative size hides the leaf but still returns it, so the leaf and its draws count as
    // usual.
    if (!(size >= 0.0f)) {
        size = 0.0f;
        leaf->visible = 0;
    }
    size *= std::sqrt(std::max(0.0f, seg->lengthScale));
    // Splitting the proportion by its root changes the shape but keeps width times length: size 1
    // and proportion 4 give a width of 0.5 and a length of 2.
    const float shape = std::sqrt(Shape(W(61)));
    leaf->widthScale = size / shape;
    leaf->lengthScale = size * shape;
    leaf->widthFactor = leaf->lengthFactor = 1.0f;
    leaf->mirrored = hge->Random_Int(0, 1) != 0 ? 1 : 0;
    float base = W(64) + W(66) * d;
    if (leaf->mirrored) base = -base;
    leaf->angle = base + hge->Random_Float(-W(65) / 2.0f, W(65) / 2.0f);
    leaf->restAngle = leaf->angle;
    const float rate = Rate(W(102), m_GrowTimes[kGrowLeaf]);
    leaf->widthRate = leaf->lengthRate = rate;
    // The offset grows more negative along the segment, so leaves near the tip are set later than
    // those at the base: 0.4 of the way at rate 0.5 gives -0.8.
    leaf->startOffset = rate > 0.0f ? -leaf->length / rate : 0.0f;
    leaf->parent = seg;
    const float h = spr->GetHeight();
    m_fMinX = std::min(m_fMinX, leaf->start[0] + h);
    m_fMaxX = std::max(m_fMaxX, leaf->start[0] + h);
    leaf->RefreshColors();
    ++m_nLeaves;
    return leaf;
}

// Works like AddLeaves with its own width limit in word 93, and with a count that changes with
// depth. A flower is counted here, when it has been made, and not in MakeFlower.
void CPlant::AddFlowers(CPlantPart* p, int depth)
{
    if (p->child) AddFlowers(p->child, depth + 1);
    if (p->next) AddFlowers(p->next, depth);
    if (p->type != kPartLimb || !(p->widthScale < W(93))) return;
    const float x = W(91) + W(56) * static_cast<float>(depth);
    int n = Count(x, kMaxFlowersPerLimb);
    const float f = Frac(x);
    if (n < kMaxFlowersPerLimb && f > 0.0f && hge->Random_Float(0.0f, 1.0f) <= f) ++n;
    for (int i = 0; i < n; ++i) {
        CPlantPart* fl = MakeFlower(p, depth, true);
        if (!fl) continue;
        p->AddChild(fl);
        ++m_nFlowers;
    }
}

// A fallback for a plant that AddFlowers left without flowers. It tries the deepest limbs first,
// and once a flower exists it does not enter further branches.
void CPlant::AddExtraFlowers(CPlantPart* p, int depth)
{
    if (m_nFlowers > 0) return;
    if (p->child) AddExtraFlowers(p->child, depth + 1);
    if (p->next) AddExtraFlowers(p->next, depth + 1);
    if (p->type != kPartLimb || depth < 3) return;
    // Reached with a flower present when a deeper call made one; the limbs on the way back up then
    // get one with a chance of 1 in m_nFlowers + 1, so 1/2 after the first and 1/3 after the
    // second.
    if (m_nFlowers > 0 && hge->Random_Int(0, m_nFlowers) != 0) return;
    CPlantPart* fl = MakeFlower(p, depth, true);
    if (!fl) return;
    p->AddChild(fl);
    ++m_nFlowers;
}

// Makes the flower's centre and hangs the petals on it; the caller attaches and counts it. Without
// jitter the colour draw is left out and r is 0, which gives the sample its plain colour.
CPlantPart* CPlant::MakeFlower(CPlantPart* seg, int depth, bool jitter)
{
    hgeSprite* spr = PickSprite(CPartSpriteLibrary::kFlowerCenters, WI(68));
    if (!spr) return nullptr;
    CPlantPart* fl = new CPlantPart;
    fl->type = kPartFlower;
    fl->sprite = spr;
    const float r = jitter ? hge->Random_Float(-1.0f, 1.0f) : 0.0f;
    SetHsv(fl->baseColor, Frac(W(83) + r * W(79)), Clamp01(W(84) + r * W(80)), Clamp01(W(85) + r * W(81)), 1.0f);
    std::copy(fl->baseColor, fl->baseColor + 4, fl->curColor);
    PlaceOnSegment(fl, seg);
    fl->widthScale = fl->lengthScale = 1.0f;
    fl->widthFactor = fl->lengthFactor = 1.0f;
    fl->mirrored = hge->Random_Int(0, 1) != 0 ? 1 : 0;
    float base = W(98) + W(100) * static_cast<float>(depth);
    if (fl->mirrored) base = -base;
    fl->angle = base + hge->Random_Float(-W(99) / 2.0f, W(99) / 2.0f);
    fl->restAngle = fl->angle;
    const float rate = Rate(1.0f, m_GrowTimes[kGrowFlower]);
    fl->widthRate = fl->lengthRate = rate;
    fl->startOffset = rate > 0.0f ? -fl->length / rate : 0.0f;
    fl->parent = seg;
    fl->RefreshColors();
    // Passes r on so that the petals shift in colour together with the centre. This call also
    // replaces the centre's scale of 1 set above.
    MakePetal(fl, depth, r);
    return fl;
}

void CPlant::MakePetal(CPlantPart* fl, int depth, float r)
{
    float outer[4], inner[4];
    SetHsv(outer, Frac(W(71) + r * W(79)), Clamp01(W(72) + r * W(80)), Clamp01(W(73) + r * W(81)), 1.0f);
    SetHsv(inner, Frac(W(75) + r * W(79)), Clamp01(W(76) + r * W(80)), Clamp01(W(77) + r * W(81)),
           Clamp01(W(78) + r * W(82)));
    const float size = W(94) + W(95) * static_cast<float>(depth) + hge->Random_Float(-W(96), W(96));
    // The centre takes the root of word 97 times the petal size: a gene of 0.25 makes it half as
    // large.
    fl->widthScale = fl->lengthScale = size * std::sqrt(std::max(0.0f, W(97)));
    hgeSprite* spr = PickSprite(CPartSpriteLibrary::kFlowers, WI(67));
    // Held to the list's sprites and to 20 petals; with no petal sprite the flower is a bare
    // centre.
    const int petals = spr ? std::clamp(WI(69), 0, CGeneRanges::kMaxPetals) : 0;
    const bool single = g_pGenes->GetByte(CGeneBlock::kSinglePetal) != 0 && petals == 1;
    const float shape = std::sqrt(Shape(W(101)));
    const float rate = Rate(1.0f, m_GrowTimes[kGrowFlower]);
    for (int i = 0; i < petals; ++i) {
        CPlantPart* p = new CPlantPart;
        p->type = kPartPetal;
        p->sprite = spr;
        std::copy(outer, outer + 4, p->baseColor);
        std::copy(inner, inner + 4, p->baseColor2);
        std::copy(outer, outer + 4, p->curColor);
        std::copy(inner, inner + 4, p->curColor2);
        // Spreads the petals evenly round the circle: five petals stand 72 degrees apart. With no
        // petals the loop does not run, so there is no division by zero.
        p->angle = static_cast<float>(i) * 2.0f * kPi / static_cast<float>(petals);
        if (single) {
            p->angle = kPi;
            p->singlePetal = 1;
        }
        p->restAngle = p->angle;
        // The shape widens a petal and shortens it, the reverse of what it does to a leaf.
        p->widthScale = size * shape;
        p->lengthScale = size / shape;
        p->widthFactor = p->lengthFactor = 1.0f;
        p->widthRate = p->lengthRate = rate;
        fl->AddChild(p);
        p->RefreshColors();
    }
}

void CPlant::BuildLists()
{
    m_RenderList.clear();
    m_LimbList.clear();
    // (a) limbs leaving the trunk, then the trunk, from the tips down.
    struct Walk {
        static void A(CPlantPart* p, std::vector<CPlantPart*>& out)
        {
            for (; p; p = p->next) {
                if (p->type == kPartLimb && p->parent && p->parent->type == kPartTrunk) out.push_back(p);
                if (p->child) A(p->child, out);
                // Added after its children, so lower trunk segments are drawn over the ones above
                // them.
                if (p->type == kPartTrunk) out.push_back(p);
            }
        }
        // (b) the other limbs, each followed by its leaves. The leaves of a
        // limb leaving the trunk are not drawn.
        static void B(CPlantPart* p, std::vector<CPlantPart*>& out)
        {
            for (; p; p = p->next) {
                if (p->child) B(p->child, out);
                if (p->type != kPartLimb || (p->parent && p->parent->type == kPartTrunk)) continue;
                out.push_back(p);
                for (CPlantPart* c = p->child; c; c = c->next)
                    if (c->type == kPartLeaf) out.push_back(c);
            }
        }
        // (c) flowers and petals.
        static void C(CPlantPart* p, std::vector<CPlantPart*>& out)
        {
            for (; p; p = p->next) {
                // Going down first puts a flower's petals in the list before the flower itself, so
                // the centre is drawn on top of them.
                if (p->child) C(p->child, out);
                for (CPlantPart* c = p->child; c; c = c->next)
                    if (c->Is(kPartFlower | kPartPetal)) out.push_back(c);
            }
        }
        static void Limbs(CPlantPart* p, std::vector<CPlantPart*>& out)
        {
            if (p->child) Limbs(p->child, out);
            if (p->next) Limbs(p->next, out);
            if (p->type == kPartLimb) out.push_back(p);
        }
    };
    // Later entries are drawn over earlier ones, so the order of the three walks puts the trunk at
    // the back, then limbs with leaves, and flowers in front.
    Walk::A(m_pRoot, m_RenderList);
    Walk::B(m_pRoot, m_RenderList);
    Walk::C(m_pRoot, m_RenderList);
    Walk::Limbs(m_pRoot, m_LimbList);
}

void CPlant::MakeSamples()
{
    if (!m_pRecord) return;
    // The samples must not change the plant's counters and extent.
    const int segs = m_nSegments, depth = m_nMaxDepth, leaves = m_nLeaves, flowers = m_nFlowers;
    const float h = m_fHeight, x1 = m_fMinX, x2 = m_fMaxX;
    // The samples are made by the same functions as the plant, reading this changed copy through
    // g_pGenes. The pointer must be set back before the function returns, because the copy ends
    // with it.
    CGeneBlock genes = m_Genes;
    g_pGenes = &genes;
    auto finish = [](CPlantPart* p) {
        for (CPlantPart* q = p; q; q = q->next) {
            q->SetTint(nullptr, 1.0f, false);
            q->RefreshColors();
            for (CPlantPart* c = q->child; c; c = c->next) {
                c->SetTint(nullptr, 1.0f, false);
                c->RefreshColors();
            }
        }
    };

    // Sample flower: no colour jitter, no size variation.
    hge->Random_Seed(6);
    // All zero bits read as 0 both as a float and as an integer, so this switches the word off
    // whatever its type.
    for (int w : {79, 80, 81, 82, 87, 88, 89, 90, 95, 96}) genes.SetRaw(w, 0);
    m_pSampleFlower = MakeSegment(nullptr, 0, true);
    if (m_pSampleFlower) {
        m_pSampleFlower->visible = 0; // only a holder for the flower
        CPlantPart* fl = MakeFlower(m_pSampleFlower, 0, false);
        if (fl) {
            fl->start[0] = fl->start[1] = 0.0f;
            fl->restEnd[0] = fl->restEnd[1] = 0.0f;
            fl->angle = fl->restAngle = kPi;
            m_pSampleFlower->AddChild(fl);
            finish(fl);
        }
    }
    // Undoes the zeroed words, so that the next sample starts from the plant's full genes.
    genes = m_Genes;

    // Sample leaf.
    hge->Random_Seed(6);
    for (int w : {51, 52, 53, 54, 59, 62}) genes.SetRaw(w, 0);
    m_pSampleLeaf = MakeSegment(nullptr, 0, true);
    if (m_pSampleLeaf) {
        m_pSampleLeaf->visible = 0;
        CPlantPart* leaf = MakeLeaf(m_pSampleLeaf, 0);
        if (leaf) {
            leaf->angle = leaf->restAngle = 0.0f;
            leaf->start[0] = 0.0f;
            // Moves the leaf's base down from the origin by 0.45 of its grown length, so that the
            // leaf lies roughly centred on it.
            leaf->start[1] = 0.45f * leaf->GetGrownLength();
            leaf->restEnd[0] = leaf->start[0];
            leaf->restEnd[1] = leaf->start[1];
            m_pSampleLeaf->AddChild(leaf);
            finish(leaf);
        }
    }
    genes = m_Genes;

    // Sample limb.
    hge->Random_Seed(6);
    genes.SetRaw(20, 0);
    m_pSampleLimb = MakeSegment(nullptr, 0, true);
    if (m_pSampleLimb) {
        // Built as a trunk root, because that needs no parent, and then shown as a limb.
        m_pSampleLimb->type = kPartLimb;
        m_pSampleLimb->angle = m_pSampleLimb->restAngle = 0.0f;
        m_pSampleLimb->MoveTo(0.0f, 0.45f * m_pSampleLimb->GetGrownLength());
        finish(m_pSampleLimb);
    }

    g_pGenes = &m_Genes;
    m_nSegments = segs;
    m_nMaxDepth = depth;
    m_nLeaves = leaves;
    m_nFlowers = flowers;
    m_fHeight = h;
    m_fMinX = x1;
    m_fMaxX = x2;
}

// ---- Queries

CPlantPart* CPlant::FindPart(int id) const
{
    if (id == 0) return nullptr;
    struct F {
        static CPlantPart* Find(CPlantPart* p, int id)
        {
            for (; p; p = p->next) {
                if (p->Is(kPartSegment) && p->segment == id) return p;
                if (p->child)
                    if (CPlantPart* r = Find(p->child, id)) return r;
            }
            return nullptr;
        }
    };
    return F::Find(m_pRoot, id);
}

// Gives the box round the root segment's quad alone, not the whole plant. Without a root the
// default rectangle is returned.
hgeRect CPlant::GetBounds() const
{
    hgeRect r;
    if (!m_pRoot) return r;
    const float* q = m_pRoot->quad;
    r.Set(std::min(q[0], q[4]), std::min(q[1], q[5]), std::max(q[2], q[6]), std::max(q[3], q[7]));
    return r;
}

// Tests trunk segments only; limbs, leaves and flowers do not count as a hit, nor does the trunk's
// last segment, which MarkTips made a limb.
bool CPlant::HitTest(const hgeRect& rect) const
{
    if (!m_pRecord) return false;
    struct H {
        static bool Hit(const CPlantPart* p, const hgeRect& r)
        {
            for (; p; p = p->next) {
                if (p->type == kPartTrunk && p->bounds.Intersect(r)) return true;
                if (p->child && Hit(p->child, r)) return true;
            }
            return false;
        }
    };
    return H::Hit(m_pRoot, rect);
}

// Gives the trunk's x at height y, in the plant's own coordinates: the first stored point lower on
// the screen than y. Below the last point it gives 0, the x of the trunk's base.
float CPlant::LookupCurve(float y) const
{
    for (size_t i = 0; i + 1 < m_TrunkLine.size(); i += 2)
        if (m_TrunkLine[i + 1] > y) return m_TrunkLine[i];
    return 0.0f;
}

// ---- Growth, health and dying

void CPlant::ResetGrowth(float age)
{
    if (m_pRoot) ForEach(m_pRoot, [](CPlantPart* p, void*) { p->Reset(); }, nullptr);
    m_fWind = 0.0f;
    m_fAgeFraction = 0.0f;
    m_bGrowthComplete = m_bFlowersOpened = 0;
    m_fScale = 0.0f;
    m_bDead = 0;
    m_fGrowthMultiplier = 1.0f;
    m_nOpenedFlowers = m_nGrownLeaves = 0;
    m_bGrowing = 1;
    m_fGrowthClock = 0.0f;
    m_bFlowersNotYet = 1;
    // An age of 0 or less is kept as the start age and nothing grows yet; a positive age is grown
    // at once in a single step.
    m_fStartAge = age <= 0.0f ? age : 0.0f;
    if (age > 0.0f) Grow(age);
    // Set after Grow, so a plant that was dying is healthy again and its health no longer falls.
    m_fHealth = 1.0f;
    m_fDyingSpeed = 0.0f;
}

void CPlant::Update(float dt)
{
    if (m_bDead) return;
    Grow(dt);
    Wither(dt);
}

void CPlant::Grow(float dt)
{
    if (!m_bGrowing || !m_pRecord) return;
    // The old age and the old state of the flowers are kept, so that the end of this function can
    // tell whether a threshold was crossed in this very call.
    const float prevAge = m_fAgeFraction;
    const bool allOpen = m_nOpenedFlowers == m_nFlowers;
    const float step = m_Genes.GetFloat(CGeneBlock::kGrowthSpeed) * dt * m_fGrowthMultiplier;
    m_fGrowthClock += step;
    m_fGrowthSum = 0.0f;
    if (!m_bQuick) {
        const float f = g_PlantSettings.AgeFraction(m_fGrowthClock);
        // Eases the size towards full: at an age fraction of 0.5 the scale is 0.75, and it levels
        // off at 1.
        m_fScale = f < 1.0f ? 1.0f - (f - 1.0f) * (f - 1.0f) : 1.0f;
        if (m_pRoot) GrowWalkAge(m_pRoot, 0, step);
    } else {
        m_fScale = 1.0f;
        if (m_pRoot) GrowWalkStep(m_pRoot, 0, step);
    }
    m_fGrowthFraction = m_fPartCount > 0.0f ? m_fGrowthSum * m_fScale / m_fPartCount : 0.0f;
    m_fAgeFraction = g_PlantSettings.AgeFraction(m_fGrowthClock);
    if (!m_bQuick) {
        // These flags are set after the walk, so a threshold crossed in this call lets leaves or
        // flowers start in the next one.
        m_bFlowersNotYet = m_fAgeFraction < g_PlantSettings.fFlowersGrowTreshold ? 1 : 0;
        m_bLeavesNotYet = m_fAgeFraction < g_PlantSettings.fLeavesGrowTreshold ? 1 : 0;
    } else {
        m_bFlowersNotYet = m_bLeavesNotYet = 0;
    }
    if (!m_bDead) {
        const float c = g_PlantSettings.fCompleteGrowTreshold;
        // Both flags are signals for one call: they are 1 in the call that crosses the threshold
        // or opens the last flower, and 0 again in the next that grows. A plant without flowers
        // does not raise the second, because its counts are equal from the start.
        m_bGrowthComplete = (m_fAgeFraction >= c && !(prevAge >= c)) ? 1 : 0;
        m_bFlowersOpened = (m_nOpenedFlowers == m_nFlowers && !allOpen) ? 1 : 0;
    }
}

void CPlant::GrowWalkAge(CPlantPart* list, int depth, float dt)
{
    for (CPlantPart* p = list; p; p = p->next) {
        float f = 0.0f;
        const bool wait = (p->type == kPartLeaf && m_bLeavesNotYet) || (p->type == kPartFlower && m_bFlowersNotYet);
        if (!wait) {
            const bool flowerish = p->Is(kPartFlower | kPartPetal);
            // The step already contains the growth multiplier; dividing it out lets flowers and
            // petals open at their own pace when the plant is sped up. A multiplier of 0 is left
            // alone to avoid a division by zero.
            f = p->Grow(flowerish && m_fGrowthMultiplier != 0.0f ? dt / m_fGrowthMultiplier : dt);
        }
        if (p->Is(kPartSegment | kPartLeaf)) m_fGrowthSum += f;
        if (f > 0.99f && p->child) {
            // In a large step, such as the one that restores a saved plant, the children get what
            // is left after the parent has grown: a step of 10 at rate 0.5 leaves 10 - 1.98 =
            // 8.02. In a small step nothing is left, and they get the full step.
            const float rest = p->lengthRate > 0.0f ? dt - 0.99f / p->lengthRate : -1.0f;
            GrowWalkAge(p->child, depth + 1, rest > 0.0f ? rest : dt);
        }
        if (p->growing && p->lengthFactor * p->widthFactor > 0.99f) {
            p->StopGrowing();
            // These tallies tell Grow when the last flower has opened, and SaveState whether the
            // plant had flowers.
            if (p->type == kPartFlower) ++m_nOpenedFlowers;
            else if (p->type == kPartLeaf) ++m_nGrownLeaves;
        }
    }
}

// The quick version has no age thresholds and no carried-over time, lets petals grow along with
// their flower, and does not count opened flowers.
void CPlant::GrowWalkStep(CPlantPart* list, int depth, float dt)
{
    for (CPlantPart* p = list; p; p = p->next) {
        const float f = p->GrowStep(dt);
        if (p->Is(kPartSegment | kPartLeaf)) m_fGrowthSum += p->lengthFactor;
        if ((f > 0.99f || p->type == kPartFlower) && p->child) GrowWalkStep(p->child, depth + 1, dt);
    }
}

// Health stays in 0..1, and a dead plant can't be revived through it.
void CPlant::AddHealth(float delta)
{
    if (m_bDead) return;
    m_fHealth = std::clamp(m_fHealth + delta, 0.0f, 1.0f);
}

void CPlant::StartDying()
{
    m_fDyingSpeed = g_PlantSettings.fDyingSpeed;
}

// Lowers health once StartDying has set a speed; at 0.1 a healthy plant takes 10 units of time to
// reach 0. A plant without an owner does not wither. The leaves fall later, when LeafWalk finds
// health at 0.
void CPlant::Wither(float dt)
{
    if (!m_pOwner) return;
    if (m_fHealth != 0.0f && m_fDyingSpeed > 0.0f) m_fHealth = std::max(0.0f, m_fHealth - dt * m_fDyingSpeed);
}

int CPlant::GetStage() const
{
    // Flowers are tested first, so the latest stage reached is the one returned.
    if (!m_bFlowersNotYet)
        return kStageFlowers;
    if (!m_bLeavesNotYet)
        return kStageLeaves;
    return kStageSeedling;
}

// ---- Wind

void CPlant::UpdateDynamics(float dt)
{
    const float step = g_PlantSettings.fDynamicsStep;
    if (!(step > 0.0f)) return;
    m_fDynamicsTime += dt;
    if (!(m_fDynamicsTime > step)) return;
    if (m_pRoot) {
        // The gust moves the tips first; the springs then pass that movement down the limbs, and
        // the leaves follow the segments as they now stand.
        GustWalk(m_pRoot, step);
        SpringWalk(m_pRoot, step);
        if (!m_bNoDynamics) {
            int k = 0;
            LeafWalk(m_pRoot, k, step);
        }
    }
    // One step is run per call however long dt was, and whole steps that were missed are dropped:
    // with a step of 0.1 and a time of 0.35, 0.05 remains. A long frame therefore can't start a
    // burst of catching up.
    m_fDynamicsTime = std::fmod(m_fDynamicsTime - step, step);
}

void CPlant::GustWalk(CPlantPart* p, float step)
{
    for (; p; p = p->next) {
        // Only tips are pushed, each by its own random strength between half and one and a half
        // times the wind.
        if (p->tip) p->curEnd[0] += hge->Random_Float(0.5f, 1.5f) * (m_fWind * 70.0f) * step;
        if (p->child) GustWalk(p->child, step);
    }
}

void CPlant::SpringWalk(CPlantPart* p, float step)
{
    for (; p; p = p->next) {
        // A part that has come off is moved by LeafWalk and must not be pulled back to its segment
        // here.
        if (p->lengthFactor > 0.0f && p->attached) {
            if (p->Is(kPartSegment)) {
                CPlantPart* par = p->parent;
                // Two passes per step, because the length correction and the pull to rest disturb
                // each other.
                for (int pass = 0; pass < 2; ++pass) {
                    if (par) p->MoveTo(par->curEnd[0], par->curEnd[1]);
                    float ex = p->curEnd[0] - p->start[0], ey = p->curEnd[1] - p->start[1];
                    const float L = std::sqrt(ex * ex + ey * ey);
                    const float m = p->invMass, mp = par ? par->invMass : 0.0f;
                    if (std::fabs(m_fWind) > 0.01f && L != 0.0f && (m + mp) != 0.0f) {
                        const float target = p->length * p->lengthFactor;
                        // Brings the segment back to its grown length and shares the correction
                        // between its two ends by inverse mass, so the heavier one moves less.
                        // Stretched to 110 with a target of 100, m 0.3 and mp 0.1, the end moves
                        // 7.5 and the start 2.5, which makes 100 again.
                        const float k = (L - target) / (L * (m + mp));
                        const float ox = mp * k * ex, oy = mp * k * ey;
                        p->start[0] += ox;
                        p->start[1] += oy;
                        p->curEnd[0] -= m * k * ex;
                        p->curEnd[1] -= m * k * ey;
                        if (par) {
                            // The parent's end moves with the start, so the joint stays closed,
                            // and the rest position shifts by the same amount.
                            par->curEnd[0] = p->start[0];
                            par->curEnd[1] = p->start[1];
                            p->restEnd[0] += ox;
                            p->restEnd[1] += oy;
                        }
                        p->angle = std::atan2(ey, ex) + kPi / 2.0f;
                    }
                    const float rx = p->restEnd[0] - p->curEnd[0], ry = p->restEnd[1] - p->curEnd[1];
                    const float D = std::sqrt(rx * rx + ry * ry);
                    if (D > 0.0f) {
                        // Pulls the end towards its rest position at a rate of about twice the
                        // distance per unit of time. At a distance of 10 and a step of 0.1 it
                        // moves back 1.98.
                        const float f = (D - 0.1f) / D * 2.0f * step;
                        p->curEnd[0] += rx * f;
                        p->curEnd[1] += ry * f;
                        // The added quarter turn converts from atan2, where 0 points right, to the
                        // plant's angles, where 0 points up.
                        p->angle = std::atan2(p->curEnd[1] - p->start[1], p->curEnd[0] - p->start[0]) + kPi / 2.0f;
                    }
                }
                if (p->type == kPartTrunk) p->BuildQuad();
            } else if (p->Is(kPartLeaf | kPartFlower) && p->parent) {
                // Turns the stored offset by as much as the segment has turned from rest. Starting
                // from restEnd each time keeps rounding errors from adding up.
                const float a = p->parent->angle - p->parent->restAngle;
                const float c = std::cos(a), s = std::sin(a);
                p->start[0] = p->restEnd[0] * c - p->restEnd[1] * s;
                p->start[1] = p->restEnd[0] * s + p->restEnd[1] * c;
            } else if (p->type == kPartPetal && p->singlePetal) {
                p->angle = kPi - std::clamp(0.2f * m_fWind, -kPi / 2.0f, kPi / 2.0f);
            }
        }
        if (p->child) SpringWalk(p->child, step);
    }
}

// Moves leaves and flowers: attached leaves flutter, and once health is 0 both come off, fall and
// fade. The number k counts visible ones and shifts the phase, so that neighbours do not flutter
// in unison.
void CPlant::LeafWalk(CPlantPart* list, int& kIn, float step)
{
    const CPlantSettings& s = g_PlantSettings;
    int k = kIn;
    for (CPlantPart* p = list; p; p = p->next) {
        if (p->Is(kPartLeaf | kPartFlower) && p->visible) {
            if (p->attached) {
                if (p->type == kPartLeaf) {
                    p->flutterPhase += step;
                    p->angle += std::sin(3.0f * p->flutterPhase + static_cast<float>(k)) * step * 0.5f;
                }
                if (m_fHealth == 0.0f) {
                    // A negative timer is a delay before the part comes off; from 0 on, the same
                    // timer measures how long it has been falling.
                    if (p->detachTimer < 0.0f) p->detachTimer += step;
                    if (p->detachTimer >= 0.0f) {
                        p->vel[0] = 0.0f;
                        p->vel[1] = hge->Random_Float(0.0f, 150.0f);
                        p->attached = 0;
                    }
                }
            } else {
                p->detachTimer += step;
                p->vel[0] = s.fLeafWindVelX * step * m_fWind;
                p->vel[1] = std::min(p->vel[1] + s.fLeafDetachAccelY * step, s.fLeafDetachVelYMax);
                p->start[0] += p->vel[0] * step;
                p->start[1] += p->vel[1] * step;
                const float dur = s.fLeafDetachFadingDuration;
                // Opacity falls from 1 to 0 over the duration, beginning at the start time: with a
                // start of 2 and a duration of 4, a timer of 4 gives 0.5. A duration of 0 makes
                // the part vanish at the start time.
                const float a = dur > 0.0f ? Clamp01((dur - (p->detachTimer - s.fLeafDetachFadingStartTime)) / dur)
                                           : (p->detachTimer >= s.fLeafDetachFadingStartTime ? 0.0f : 1.0f);
                p->baseColor[3] = a;
                // Once fully faded the part is hidden, and the test above then skips it from the
                // next step on.
                p->visible = a > 0.0f ? 1 : 0;
                p->angle += s.fLeafDetachRotationSpeed * step;
            }
            ++k;
        }
        if (p->child) {
            // The children number on from k in a copy, so their count does not change the phase of
            // p's later siblings.
            int kc = k;
            LeafWalk(p->child, kc, step);
        }
    }
    kIn = k;
}

// ---- Colours and drawing

void CPlant::SetTint(const float* tint, float alpha, bool fromCurrent)
{
    // Remembered for Render, which uses it as the opacity of the shadow.
    m_fTintWeight = alpha;
    // Packs the arguments for the void pointer of ForEach: a lambda that captures can't be turned
    // into a plain function pointer.
    struct T {
        const float* tint;
        float alpha;
        bool from;
    } t{tint, alpha, fromCurrent};
    if (m_pRoot)
        ForEach(m_pRoot, [](CPlantPart* p, void* c) {
            const T* t = static_cast<const T*>(c);
            p->SetTint(t->tint, t->alpha, t->from);
        }, &t);
}

void CPlant::SetTint(DWORD color, float alpha, bool fromCurrent)
{
    const float t[4] = {static_cast<float>(GETR(color)) / 255.0f, static_cast<float>(GETG(color)) / 255.0f,
                        static_cast<float>(GETB(color)) / 255.0f, static_cast<float>(GETA(color)) / 255.0f};
    SetTint(t, alpha, fromCurrent);
}

void CPlant::RefreshColors()
{
    if (m_pRoot) ForEach(m_pRoot, [](CPlantPart* p, void*) { p->RefreshColors(); }, nullptr);
}

void CPlant::Render(float x, float y, float scale)
{
    const float s = m_fScale * scale;
    for (CPlantPart* p : m_RenderList)
        p->Render(x, y, s, m_GrowTimes[kGrowHideWidth]);
    if (m_pShadow && m_pRoot) {
        const DWORD c = m_pOwner ? m_pOwner->color : 0xFFFFFFFFu;
        const DWORD a = static_cast<DWORD>(std::clamp(m_fTintWeight, 0.0f, 1.0f) * 255.0f);
        m_pShadow->SetColor(SETA(c, a));
        // The shadow follows the width of the root segment, so it spreads as the trunk thickens,
        // and does not use m_fScale.
        const float k = m_pRoot->widthFactor * m_pRoot->widthScale * scale;
        m_pShadow->RenderEx(x, y, m_pOwner ? -m_pOwner->rotation : 0.0f, k, k);
    }
}

// ---- Saved state

void CPlant::SaveState(CPlantState* state) const
{
    // The tree itself is not saved: InitFromState builds it again from the index and the seed and
    // grows it to the stored clock.
    state->plantIndex = m_nIndex;
    state->seed = m_nSeed;
    // A plant with no health left counts as having neither flowers nor leaves.
    state->hadFlowers = (m_nOpenedFlowers > 0 && m_fHealth > 0.0f) ? 1 : 0;
    state->hadLeaves = (!m_bLeavesNotYet && m_fHealth > 0.0f) ? 1 : 0;
    state->age = m_fStartAge;
    state->growthClock = m_fGrowthClock;
    state->health = m_fHealth;
}

void CPlant::InitFromState(const CPlantState& state)
{
    SetDNAIndex(state.plantIndex);
    Generate(state.seed, false);
    ResetGrowth(0.0f);
    // Set before Grow, which reads these flags during its walk and updates them at the end;
    // otherwise the single large step would leave out leaves and flowers the plant already had.
    m_bFlowersNotYet = state.hadFlowers ? 0 : 1;
    m_bLeavesNotYet = state.hadLeaves ? 0 : 1;
    Grow(state.growthClock);
    m_fStartAge = state.age;
    // Grow has multiplied the clock by the growth speed gene, which the saved value already
    // contains: with a speed of 2, a saved 10 would have become 20.
    m_fGrowthClock = state.growthClock;
    m_fHealth = state.health;
    // Clears the signals raised by the large step, so that loading does not report a plant as just
    // completed.
    m_bGrowthComplete = m_bFlowersOpened = 0;
    // A plant saved with no health is shown bare at once, instead of dropping its leaves again
    // after each load.
    if (state.health == 0.0f && m_pRoot)
        ForEach(m_pRoot, [](CPlantPart* p, void*) {
            if (p->Is(kPartLeaf | kPartFlower | kPartPetal)) p->visible = 0;
        }, nullptr);
}
