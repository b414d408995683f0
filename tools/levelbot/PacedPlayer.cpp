#include "PacedPlayer.h"

#include <algorithm>
#include <vector>

#include "gameplay/field/Field.h"
#include "gameplay/field/FieldHole.h"
#include "gameplay/panel/SeedInventory.h"
#include "gameplay/panel/ToolButton.h"
#include "plants/DNAProcessor.h"
#include "plants/Plant.h"

namespace {

constexpr int kWater = CToolButton::KIND_WATER;
constexpr int kInsect = CToolButton::KIND_INSECT;
constexpr int kUmbrella = CToolButton::KIND_UMBRELLA;
constexpr int kPoll = CToolButton::KIND_POLL;
constexpr int kCut = CToolButton::KIND_KILL;

// Plants kept on the field to cross with, before any seed waits for a hole.
constexpr int kKeptPlants = 3;
// The kinds of plant tended first: the best plant of each of them.
constexpr int kCaredKinds = 3;

std::pair<int, int> Pair(int a, int b) { return a < b ? std::make_pair(a, b) : std::make_pair(b, a); }

} // namespace

CPacedPlayer::CPacedPlayer(CField& field, float pace) : m_Field(field), m_fPace(pace) {}

void CPacedPlayer::Step(float dt) {
    m_fTime += dt;
    if (m_Planned.target == Target::kNone) {
        // Nothing in mind: the player looks, and what it sees now it
        // clicks a pace later.
        m_Planned = Choose();
        m_fDue = std::max(m_fTime, m_fLast) + m_fPace;
        if (m_Planned.target == Target::kNone) return;
    }
    // A little slack for the sum of the steps.
    if (m_fTime + 1e-4f < m_fDue) return;
    Make(m_Planned);
    m_fLast = m_fTime;
    // The next click is chosen as this one is made.
    m_Planned = Choose();
    m_fDue = m_fTime + m_fPace;
}

// ---------------------------------------------------------------- seeing

int CPacedPlayer::Stars(int plantIndex) const {
    CDNAProcessor* p = m_Field.ActiveProcessor();
    if (!p || plantIndex < 0) return 0;
    // The meter is full at the ideal value.
    return std::min(p->GetStarsByIndex(plantIndex), p->GetIdealStars());
}

bool CPacedPlayer::Lives(const CFieldHole* h) const {
    return h && h->visible && h->GetPlant() && !h->IsBeingRemoved() && h->GetPlant()->GetHealth() > 0 &&
           h->GetPlant()->GetDyingSpeed() <= 0;
}

bool CPacedPlayer::Flowers(const CFieldHole* h) const { return Lives(h) && h->GetPlant()->GetOpenedFlowers() > 0; }

int CPacedPlayer::Growing(int index) const {
    int n = 0;
    for (int k = 1; k <= CField::kHoles; k++)
        if (const CFieldHole* h = m_Field.GetHole(k); Lives(h) && h->GetPlant()->GetIndex() == index) n++;
    return n;
}

int CPacedPlayer::Kinds() const {
    std::set<int> kinds;
    for (int n = 1; n <= CField::kHoles; n++)
        if (const CFieldHole* h = m_Field.GetHole(n); Lives(h)) kinds.insert(h->GetPlant()->GetIndex());
    return int(kinds.size());
}

int CPacedPlayer::BestSeen() const {
    int best = Stars(m_Hand.Seed());
    for (int n = 1; n <= CField::kHoles; n++) {
        CFieldHole* h = m_Field.GetHole(n);
        if (!h || !h->visible) continue;
        if (Lives(h)) best = std::max(best, Stars(h->GetPlant()->GetIndex()));
        best = std::max(best, Stars(h->Seeds().GetIndex(0)));
    }
    const CSlotList& bar = m_Field.Inventory().Bar();
    for (int i = 0; i < bar.Size(); i++)
        if (bar.GetCount(i) > 0) best = std::max(best, Stars(bar.GetIndex(i)));
    return best;
}

int CPacedPlayer::OpenHole() const {
    for (int n = 1; n <= CField::kHoles; n++)
        if (m_Field.IsOpenHole(n)) return n;
    return 0;
}

int CPacedPlayer::Victim(int stars) const {
    const int kinds = Kinds();
    int victim = 0;
    for (int n = 1; n <= CField::kHoles; n++) {
        const CFieldHole* h = m_Field.GetHole(n);
        // A plant ripening a seed, or with one waiting, still gives it.
        if (!Lives(h) || h->RipeCountdown() != 0 || h->Seeds().Total() > 0) continue;
        const int index = h->GetPlant()->GetIndex();
        if (Stars(index) >= stars) continue;
        // Two kinds stay to cross.
        if (Growing(index) == 1 && kinds <= 2) continue;
        if (!victim || Stars(index) < Stars(m_Field.GetHole(victim)->GetPlant()->GetIndex())) victim = n;
    }
    return victim;
}

int CPacedPlayer::BestReceiver(int* stars) const {
    CDNAProcessor* p = m_Field.ActiveProcessor();
    int best = 0, bestStars = -1;
    for (int n = 1; p && m_nPollen >= 0 && n <= CField::kHoles; n++) {
        const CFieldHole* h = m_Field.GetHole(n);
        if (!Flowers(h) || !h->CanReceivePollen()) continue;
        const int index = h->GetPlant()->GetIndex();
        if (index == m_nPollen || m_Crossed.count(Pair(index, m_nPollen))) continue;
        // The "+N" over the plant, on the better parent's stars.
        const int child = std::max(Stars(index), Stars(m_nPollen)) + p->GetStarsGain(m_nPollen, index);
        if (child > bestStars) {
            bestStars = child;
            best = n;
        }
    }
    if (stars) *stars = bestStars;
    return best;
}

int CPacedPlayer::Donor() const {
    int donor = 0;
    for (int a = 1; a <= CField::kHoles; a++) {
        const CFieldHole* ha = m_Field.GetHole(a);
        if (!Flowers(ha)) continue;
        const int ia = ha->GetPlant()->GetIndex();
        // Someone to give it to, not crossed with it before.
        bool partner = false;
        for (int b = 1; b <= CField::kHoles && !partner; b++) {
            const CFieldHole* hb = m_Field.GetHole(b);
            partner = b != a && Flowers(hb) && hb->CanReceivePollen() && hb->GetPlant()->GetIndex() != ia &&
                      !m_Crossed.count(Pair(ia, hb->GetPlant()->GetIndex()));
        }
        if (partner && (!donor || Stars(ia) > Stars(m_Field.GetHole(donor)->GetPlant()->GetIndex()))) donor = a;
    }
    return donor;
}

// ---------------------------------------------------------------- choosing

CPacedPlayer::Click CPacedPlayer::With(int tool, int hole, bool tending) const {
    Click c;
    c.tending = tending;
    if (m_nTool != tool || m_Hand.Holds()) {
        c.target = Target::kTool;
        c.number = tool;
    } else {
        c.target = Target::kHole;
        c.number = hole;
    }
    return c;
}

bool CPacedPlayer::Cared(int hole) const {
    // The best plant of each kind, the kinds ranked by their stars.
    std::vector<std::pair<int, int>> best; // stars, hole
    for (int n = 1; n <= CField::kHoles; n++) {
        const CFieldHole* h = m_Field.GetHole(n);
        if (!Lives(h)) continue;
        const int index = h->GetPlant()->GetIndex(), stars = Stars(index);
        auto same = std::find_if(best.begin(), best.end(), [&](const std::pair<int, int>& b) {
            return m_Field.GetHole(b.second)->GetPlant()->GetIndex() == index;
        });
        if (same == best.end()) best.push_back({stars, n});
    }
    std::stable_sort(best.begin(), best.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < best.size() && i < size_t(kCaredKinds); i++)
        if (best[i].second == hole) return true;
    return false;
}

CPacedPlayer::Click CPacedPlayer::Tend(int tool, bool caredOnly) const {
    if (!tend) return {};
    auto needs = [&](const CFieldHole* h) {
        switch (tool) {
        case kUmbrella:
            return m_Field.IsStormActive() && !h->IsSheltered();
        case kInsect:
            return h->HasInsects();
        default:
            return h->IsThirsty();
        }
    };
    // The plant of most stars first.
    int best = 0;
    for (int n = 1; n <= CField::kHoles; n++) {
        const CFieldHole* h = m_Field.GetHole(n);
        if (!Lives(h) || !needs(h) || (caredOnly && !Cared(n))) continue;
        if (!best || Stars(h->GetPlant()->GetIndex()) > Stars(m_Field.GetHole(best)->GetPlant()->GetIndex())) best = n;
    }
    return best ? With(tool, best, true) : Click{};
}

CPacedPlayer::Click CPacedPlayer::Choose() {
    Click c;
    if (m_Field.IsWaitingForClick()) {
        c.target = Target::kAnywhere;
        return c;
    }
    CSlotList& bar = m_Field.Inventory().Bar();
    // A seed in hand: into a hole, else into the bar, else away.
    if (m_Hand.Holds()) {
        if (const int n = OpenHole()) {
            c.target = Target::kHole;
            c.number = n;
            return c;
        }
        int slot = bar.Find(m_Hand.Seed());
        if (slot < 0) slot = bar.FindFree();
        c.target = slot >= 0 ? Target::kSlot : Target::kTrash;
        c.number = slot;
        return c;
    }
    // The storm first: it harms at once. The plants worth keeping first.
    if (c = Tend(kUmbrella, true); c.target != Target::kNone) return c;
    if (c = Tend(kUmbrella, false); c.target != Target::kNone) return c;
    const int best = BestSeen();
    // Pollen in hand, onto the plant that shows a better seed than any.
    if (m_nTool == kPoll && m_nPollen >= 0) {
        int child = -1;
        const int receiver = BestReceiver(&child);
        if (receiver && child > best) return With(kPoll, receiver);
    }
    // Insects and thirst on the plants worth keeping.
    if (c = Tend(kInsect, true); c.target != Target::kNone) return c;
    if (c = Tend(kWater, true); c.target != Target::kNone) return c;
    // A ripe seed: into a free hole, or one made for it.
    for (int n = 1; n <= CField::kHoles; n++) {
        CFieldHole* h = m_Field.GetHole(n);
        if (!h || !h->visible || CSeedHand::IsEmpty(h->Seeds().Record(0))) continue;
        const int seed = Stars(h->Seeds().GetIndex(0));
        if (!OpenHole())
            if (const int victim = Victim(seed); victim && seed >= best) return With(kCut, victim);
        c.target = Target::kMarker;
        c.number = n;
        return c;
    }
    // Pollen from the plant of most stars, when a better seed may come of it.
    if (const int donor = Donor()) {
        const int stars = Stars(m_Field.GetHole(donor)->GetPlant()->GetIndex());
        const bool holding = m_nTool == kPoll && m_nPollen >= 0;
        if (holding && Stars(m_nPollen) < stars) {
            // The pollen in hand goes back with its tool.
            c.target = Target::kTool;
            c.number = kPoll;
            return c;
        }
        if (!holding && stars + m_nMaxGain > best) return With(kPoll, donor);
    }
    // The bar's best seed into a free hole while few plants grow, a kind
    // not on the field first.
    int planted = 0;
    for (int n = 1; n <= CField::kHoles; n++) planted += Lives(m_Field.GetHole(n));
    int slot = -1;
    auto rank = [&](int i) { return std::make_pair(Growing(bar.GetIndex(i)) == 0, Stars(bar.GetIndex(i))); };
    for (int i = 0; i < bar.Size(); i++) {
        if (bar.GetCount(i) <= 0) continue;
        if (slot < 0 || rank(i) > rank(slot)) slot = i;
    }
    if (slot >= 0 && OpenHole() && (planted < kKeptPlants || Kinds() < 2 || rank(slot).first)) {
        c.target = Target::kSlot;
        c.number = slot;
        return c;
    }
    // Time to spare: the other plants.
    if (c = Tend(kInsect, false); c.target != Target::kNone) return c;
    if (c = Tend(kWater, false); c.target != Target::kNone) return c;
    return {};
}

// ---------------------------------------------------------------- clicking

void CPacedPlayer::SeeGains() {
    // What the cross result shows over every plant that can take it.
    CDNAProcessor* p = m_Field.ActiveProcessor();
    for (int k = 1; p && m_nPollen >= 0 && k <= CField::kHoles; k++) {
        const CFieldHole* o = m_Field.GetHole(k);
        if (Flowers(o) && o->CanReceivePollen() && o->GetPlant()->GetIndex() != m_nPollen)
            m_nMaxGain = std::max(m_nMaxGain, p->GetStarsGain(m_nPollen, o->GetPlant()->GetIndex()));
    }
}

CPacedPlayer::Click CPacedPlayer::Plan(int tool, int pollen, int seed) {
    m_nTool = tool;
    m_nPollen = tool == kPoll ? pollen : -1;
    if (seed < 0)
        m_Hand.Release();
    else if (m_Hand.Seed() != seed) {
        m_Hand.Release();
        m_Hand.HoldLoose(seed);
    }
    SeeGains();
    return Choose();
}

void CPacedPlayer::SawCross(int receiver, int pollen) {
    m_Crossed.insert(Pair(receiver, pollen));
    pollinations++;
}

void CPacedPlayer::PutToolBack() {
    if (m_nTool == kInsect) {
        m_Field.EndSpray();
        m_Field.ArmInsectTool(false);
    }
    m_nTool = 0;
    m_nPollen = -1;
}

void CPacedPlayer::Make(const Click& click) {
    clicks++;
    tendingClicks += click.tending;
    bool made = true;
    switch (click.target) {
    case Target::kNone:
        break;
    case Target::kAnywhere:
        made = m_Field.Click();
        break;
    case Target::kRight:
        m_Hand.Return();
        PutToolBack();
        break;
    case Target::kTool: {
        // Taking a tool puts the one in hand back and a carried seed into its
        // slot; a click on the tool in hand only puts it back.
        const bool taken = m_nTool != click.number;
        m_Hand.Return();
        PutToolBack();
        if (taken) m_nTool = click.number;
        break;
    }
    case Target::kTrash:
        made = m_Hand.Holds();
        if (made) {
            m_Hand.Release();
            m_Field.Trash();
        }
        break;
    case Target::kSlot: {
        CSlotList& bar = m_Field.Inventory().Bar();
        std::vector<CSlotRecord*> chain;
        for (int i = 0; i < bar.Size(); i++) chain.push_back(bar.Record(i));
        CSlotRecord* record = bar.Record(click.number);
        // Taking a seed puts a tool in hand back.
        if (!m_Hand.Holds() && !CSeedHand::IsEmpty(record)) PutToolBack();
        made = m_Hand.ClickSlot(record, chain) != CSeedHand::Click::kNothing;
        break;
    }
    case Target::kMarker: {
        CFieldHole* h = m_Field.GetHole(click.number);
        made = !m_Hand.Holds() && h && !CSeedHand::IsEmpty(h->Seeds().Record(0));
        if (made) {
            PutToolBack();
            made = m_Hand.TakeRipe(m_Field, click.number);
        }
        break;
    }
    case Target::kHole: {
        const int n = click.number;
        if (m_Hand.Holds()) {
            made = m_Field.Plant(m_Hand.Seed(), n) != nullptr;
            if (made) m_Hand.Release();
            break;
        }
        CFieldHole* h = m_Field.GetHole(n);
        switch (m_nTool) {
        case kPoll:
            if (m_nPollen < 0) {
                m_nPollen = Flowers(h) ? m_Field.TakePollen(n) : -1;
                made = m_nPollen >= 0;
                if (made) SeeGains();
            } else {
                const int index = h && h->GetPlant() ? h->GetPlant()->GetIndex() : -1;
                made = m_Field.Pollinate(n, m_nPollen);
                if (made) {
                    m_Crossed.insert(Pair(index, m_nPollen));
                    pollinations++;
                    // The tool goes back to its button by itself.
                    PutToolBack();
                }
            }
            break;
        case kWater:
            made = m_Field.Water(n) != CField::Watering::kNoPlant;
            break;
        case kUmbrella:
            made = m_Field.Shelter(n);
            break;
        case kCut:
            made = m_Field.Cut(n);
            break;
        case kInsect: {
            // The spray follows the insect to the press.
            float x = 0, y = 0;
            made = h && h->FindInsect(&x, &y);
            if (made) {
                m_Field.ArmInsectTool(true);
                made = m_Field.Spray(x, y);
                m_Field.EndSpray();
            }
            break;
        }
        default:
            made = false;
            break;
        }
        break;
    }
    }
    lostClicks += !made;
}
