// CEncyclHistory: the encyclopedia book's way back, a stack of at most a
// given number of page entries (five integers each: kind, then what the page
// needs to be shown again). When it is full the oldest entry is dropped.
// Owned by the book; its pages push onto it, the book's Back pops.
#pragma once

#include <array>
#include <vector>

class CEncyclHistory {
public:
    using Entry = std::array<int, 5>;

    explicit CEncyclHistory(int capacity) : m_nCapacity(capacity < 1 ? 1 : capacity) {
        m_Entries.resize(size_t(m_nCapacity));
    }

    void Push(int a, int b, int c, int d, int e) {
        m_nTop++;
        if (m_nTop >= m_nCapacity) {
            for (int i = 1; i < m_nCapacity; i++) m_Entries[size_t(i - 1)] = m_Entries[size_t(i)];
            m_nTop = m_nCapacity - 1;
        }
        m_Entries[size_t(m_nTop)] = Entry{a, b, c, d, e};
    }
    // The top entry into out and true; false when empty.
    bool Pop(Entry* out) {
        if (m_nTop < 0) return false;
        if (out) *out = m_Entries[size_t(m_nTop)];
        m_nTop--;
        return true;
    }
    bool IsEmpty() const { return m_nTop < 0; }
    int Count() const { return m_nTop + 1; }
    int GetCapacity() const { return m_nCapacity; }

private:
    std::vector<Entry> m_Entries;
    int m_nCapacity;
    int m_nTop = -1;
};
