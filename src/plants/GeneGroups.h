// Gene groups: fixed sets of gene words that a cross inherits together. The
// thirteen leaf groups cover words 0..101 once each (word 102, the growth
// speed, is in none); group sets bundle them into the six middle groups and
// the three cluster groups (trunk and limbs, leaves, flowers). A crossing
// processor owns the list of groups of its mode and fills the child group by
// group.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "records/DNARecord.h"

class CGeneGroup {
public:
    explicit CGeneGroup(uint32_t id)
        : m_nId(id)
    {
    }
    virtual ~CGeneGroup() = default;
    // True when every word of the group is equal in a and b (floats as floats).
    virtual bool Equals(const CGeneBlock& a, const CGeneBlock& b) const = 0;
    // Copies the group's words from source into destination; the other words
    // of destination stay as they were.
    virtual void CopyTo(const CGeneBlock& source, CGeneBlock& destination) const = 0;

    uint32_t GetId() const { return m_nId; }

private:
    uint32_t m_nId;
};

// One of the thirteen leaf groups L1..L13 (id 0).
class CGeneLeafGroup : public CGeneGroup {
public:
    static constexpr int kCount = 13;

    explicit CGeneLeafGroup(int leaf); // 1..13
    bool Equals(const CGeneBlock& a, const CGeneBlock& b) const override;
    void CopyTo(const CGeneBlock& source, CGeneBlock& destination) const override;

    int GetLeaf() const { return m_nLeaf; }
    // The words of the group, ascending.
    const std::vector<int>& GetWords() const { return m_Words; }

private:
    int m_nLeaf;
    std::vector<int> m_Words;
};

// A group made of an ordered list of owned child groups.
class CGeneGroupSet : public CGeneGroup {
public:
    explicit CGeneGroupSet(uint32_t id) : CGeneGroup(id) {}
    void Add(std::unique_ptr<CGeneGroup> child) { m_Children.push_back(std::move(child)); }
    bool Equals(const CGeneBlock& a, const CGeneBlock& b) const override;
    void CopyTo(const CGeneBlock& source, CGeneBlock& destination) const override;
    size_t GetChildCount() const { return m_Children.size(); }

private:
    std::vector<std::unique_ptr<CGeneGroup>> m_Children;
};

// Set 1..9 with its children (null for any other id).
std::unique_ptr<CGeneGroup> CreateGeneGroupSet(int id);

// The group list of a processor mode, in the order of the random draws:
// 0 the cluster sets 1, 2, 3; 1 the sets 4..9; 2 the leaf groups L1, L2, L4,
// L3, L6, L7, L8, L5, L10, L11, L9, L12, L13; any other mode no groups.
std::vector<std::unique_ptr<CGeneGroup>> BuildGeneGroupList(int mode);
