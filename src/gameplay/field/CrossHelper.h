// CCrossHelper: crosses the plant of a pollinated hole with its pollen into
// the child's seed. The child is looked up by its gene hash in the plant
// library (or appended to it), counted as a discovery when it was never
// discovered and is not yet in the level's discovery list, and its seed is
// put into the hole. Owned by the field.
#pragma once

class CField;
class CFieldHole;

class CCrossHelper {
public:
    explicit CCrossHelper(CField* field) : m_pField(field) {}
    // The child's library index, or -1 when nothing was crossed.
    int Cross(CFieldHole* hole);

private:
    CField* m_pField;
};
