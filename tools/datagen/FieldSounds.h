// The sounds of what a player does in a garden and what happens to it, made
// to sound like the thing itself: water poured from the can, a seed taken
// from its packet, pollen brushed off and dusted on, a seed thrown in the
// trash can, shears, planting, a ripe pod, a swarm, a plant pulled, the dry
// wind of a drought. Each answers a finished mono sound, the same on every
// build; GenField and GenPanel write them.
#pragma once

#include "SoundKit.h"

namespace fieldsounds {

soundkit::Buffer WaterPoured();
soundkit::Buffer SeedTaken();
soundkit::Buffer PollenTaken();
soundkit::Buffer PollenGiven();
soundkit::Buffer SeedTrashed();
soundkit::Buffer Shears();
soundkit::Buffer Planted();
soundkit::Buffer PodRipe();
soundkit::Buffer Swarm();
soundkit::Buffer PlantPulled();
soundkit::Buffer DryWind();

} // namespace fieldsounds
