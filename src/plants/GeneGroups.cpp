/*
 * Maps each of the thirteen leaf groups to its gene words and builds the trees of groups that
 * compare or copy those words. A leaf works on the words listed for it in kLeafWords; a set hands
 * the call on to its children, so a call on a cluster set passes through a middle set down to the
 * leaves. BuildGeneGroupList gives the list for a mode, and its order matters to a caller that
 * makes a random draw per group.
 */
#include "plants/GeneGroups.h"

namespace {

// Both ends are included: {16, 21} stands for six words.
struct WordRange {
    int first, last;
};

// The words of L1..L13.
const std::vector<WordRange> kLeafWords[CGeneLeafGroup::kCount] = {
    {{16, 21}, {30, 36}},
    {{0, 2}, {12, 15}, {22, 29}, {37, 41}},
    {{3, 3}},
    {{4, 11}},
    {{42, 42}},
    {{58, 60}},
    {{55, 57}, {61, 66}},
    {{43, 54}},
    {{67, 68}},
    {{94, 96}},
    {{69, 70}, {91, 93}, {97, 101}},
    {{83, 90}},
    {{71, 82}},
};

std::unique_ptr<CGeneGroup> Leaf(int n)
{
    return std::make_unique<CGeneLeafGroup>(n);
}

} // namespace

CGeneLeafGroup::CGeneLeafGroup(int leaf)
    : CGeneGroup(0),
      m_nLeaf(leaf)
{
    // For a number outside 1..13 the word list stays empty, so Equals returns true and CopyTo
    // changes nothing.
    if (leaf >= 1 && leaf <= kCount) {
        for (const WordRange& r : kLeafWords[leaf - 1])
            for (int w = r.first; w <= r.last; ++w)
                m_Words.push_back(w);
    }
}

bool CGeneLeafGroup::Equals(const CGeneBlock& a, const CGeneBlock& b) const
{
    for (int w : m_Words) {
        if (CGeneBlock::IsByteWord(w)) {
            if (a.GetByte(w) != b.GetByte(w))
                return false;
        } else if (CGeneBlock::IsIntWord(w)) {
            if (a.GetInt(w) != b.GetInt(w))
                return false;
        } else if (a.GetFloat(w) != b.GetFloat(w)) {
            // A NaN word differs even from itself, while -0 equals 0.
            return false;
        }
    }
    return true;
}

void CGeneLeafGroup::CopyTo(const CGeneBlock& source, CGeneBlock& destination) const
{
    for (int w : m_Words)
        destination.words[w] = source.words[w];
}

bool CGeneGroupSet::Equals(const CGeneBlock& a, const CGeneBlock& b) const
{
    for (const auto& c : m_Children)
        if (!c->Equals(a, b))
            return false;
    return true;
}

void CGeneGroupSet::CopyTo(const CGeneBlock& source, CGeneBlock& destination) const
{
    for (const auto& c : m_Children)
        c->CopyTo(source, destination);
}

std::unique_ptr<CGeneGroup> CreateGeneGroupSet(int id)
{
    auto set = std::make_unique<CGeneGroupSet>(static_cast<uint32_t>(id));
    switch (id) {
    case 4: set->Add(Leaf(1)); set->Add(Leaf(2)); break;
    case 5: set->Add(Leaf(3)); set->Add(Leaf(4)); break;
    case 6: set->Add(Leaf(5)); set->Add(Leaf(6)); set->Add(Leaf(7)); break;
    case 7: set->Add(Leaf(8)); break;
    case 8: set->Add(Leaf(9)); set->Add(Leaf(10)); set->Add(Leaf(11)); break;
    case 9: set->Add(Leaf(12)); set->Add(Leaf(13)); break;
    // Sets 1 to 3 call this function again for ids 4 to 9, which hold leaves, so the recursion
    // ends after one level.
    case 1: set->Add(CreateGeneGroupSet(4)); set->Add(CreateGeneGroupSet(5)); break;
    case 2: set->Add(CreateGeneGroupSet(6)); set->Add(CreateGeneGroupSet(7)); break;
    case 3: set->Add(CreateGeneGroupSet(8)); set->Add(CreateGeneGroupSet(9)); break;
    default: return nullptr;
    }
    return set;
}

std::vector<std::unique_ptr<CGeneGroup>> BuildGeneGroupList(int mode)
{
    std::vector<std::unique_ptr<CGeneGroup>> list;
    switch (mode) {
    case 0:
        for (int id = 1; id <= 3; ++id)
            list.push_back(CreateGeneGroupSet(id));
        break;
    case 1:
        for (int id = 4; id <= 9; ++id)
            list.push_back(CreateGeneGroupSet(id));
        break;
    case 2:
        // Not in numeric order: sorting this list would hand the groups other random draws in a
        // cross.
        for (int n : {1, 2, 4, 3, 6, 7, 8, 5, 10, 11, 9, 12, 13})
            list.push_back(Leaf(n));
        break;
    default:
        break;
    }
    return list;
}
