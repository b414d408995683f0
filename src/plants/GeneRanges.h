// The values a plant's genes can take in this game: for the genes the tree
// designer edits, the ranges of its sliders; for the others, the envelope
// the shipped plants are made in (crossing only copies genes from plant to
// plant, so no plant a player breeds or designs leaves it). Plants are built
// from their genes held to these ranges: a plant file with a wild value (a
// flower a billion times its size, a gene that is not a number) still grows
// a plant of the game's own sizes, at the game's own speed, while the record
// itself, and with it the plant's gene hash, stays as the file has it.
// Plain data and functions; used by plant generation and the designer.
#pragma once

#include "records/DNARecord.h"

struct CGeneRange {
    float min, max;
};

class CGeneRanges {
public:
    // The range of a float gene word; null for the integer words (sprite
    // indices and the petal count, bounded where they are used) and the words
    // nothing reads.
    static const CGeneRange* Of(int word);
    // The petal count the designer offers.
    static constexpr int kMinPetals = 1;
    static constexpr int kMaxPetals = 20;
    // The genes with every bounded float word held to its range (a word that
    // is not a number takes the range's minimum) and the petal count to
    // kMinPetals..kMaxPetals.
    static CGeneBlock Held(const CGeneBlock& genes);
};
