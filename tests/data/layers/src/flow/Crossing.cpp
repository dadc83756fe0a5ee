// A game file that reaches past its layer four ways; scripts/check-layers names each.
#include <SDL2/SDL.h>
#include <box2d/box2d.h>

#include "../platform/backend/sdl/Window.h"
#include "flow/Crossing.h"
#include "platform/backend/sdl/Window.h"
