/*
 * Compares two progress records value by value, following the list pointers to their contents.
 */
#include "progress/GameData.h"

bool GameData::SameValues(const GameData& other) const {
    // Both pointers are tested before either is dereferenced; one null list gives false.
    const bool sameList =
        (!skinUnlocked && !other.skinUnlocked) ||
        (skinUnlocked && other.skinUnlocked && *skinUnlocked == *other.skinUnlocked);
    return sameList && isGameStartedFirstTime == other.isGameStartedFirstTime &&
           isMusicOn == other.isMusicOn && hiScore == other.hiScore &&
           canShowAds == other.canShowAds && showRate == other.showRate &&
           selectedSkin == other.selectedSkin && stars == other.stars;
}
