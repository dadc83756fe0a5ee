#pragma once

// Whether a run is on: the game-flow controller has started one and the game is not over.
// False while either singleton is missing.
bool RunIsOn();
