#pragma once
#include "platform/core/Vec.h"
#include "threats/ObjectDestroyed.h"

// Takes an explosion from the pool, puts it at `position`, activates it and sets it off for
// `kind`. Does nothing when the pool has none to give.
void PlaceExplosion(Vec3 position, ObjectDestroyed kind);
