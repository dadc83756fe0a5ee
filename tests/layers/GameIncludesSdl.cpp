// Built only by the test Layers.GameCannotIncludeSdl, which expects it not to compile: the
// game's target does not see SDL's headers.
#include <SDL.h>

int LayerProbe() {
    return SDL_GetTicks() > 0;
}
