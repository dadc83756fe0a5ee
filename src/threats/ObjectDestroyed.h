#pragma once

// What an explosion is for: it picks the explosion's sound, and the plane's also silences
// the game two seconds later.
enum class ObjectDestroyed : int {
    car = 0,       // the player's plane
    enemyCar = 1,  // a missile
};
