/*
 * Combines the flags of two scene singletons, read afresh on every call.
 */
#include "flow/RunState.h"

#include "flow/P_GuiManager.h"
#include "progress/GameManager.h"

bool RunIsOn() {
    return GameManager::instance && !GameManager::instance->isGameOver && P_GuiManager::instance &&
           P_GuiManager::instance->GameStarted();
}
