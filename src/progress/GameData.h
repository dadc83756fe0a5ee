#pragma once
#include <cstdint>
#include <memory>
#include <vector>

// The saved progress as one plain record: the eight values the save file holds, in the order
// it lists them. The owned-skins list is shared, not copied: GameManager holds the same list
// as the record it loaded, so marking a skin owned changes both. A null list stands for a
// record saved without one (distinct from an empty list).
class GameData {
public:
    using SkinList = std::shared_ptr<std::vector<bool>>;

    bool getIsGameStartedFirstTime() const { return isGameStartedFirstTime; }
    void setIsGameStartedFirstTime(bool value) { isGameStartedFirstTime = value; }
    bool getIsMusicOn() const { return isMusicOn; }
    void setIsMusicOn(bool value) { isMusicOn = value; }
    int32_t getHiScore() const { return hiScore; }
    void setHiScore(int32_t value) { hiScore = value; }
    bool getCanShowAds() const { return canShowAds; }
    void setCanShowAds(bool value) { canShowAds = value; }
    bool getShowRate() const { return showRate; }
    void setShowRate(bool value) { showRate = value; }
    const SkinList& getSkinUnlocked() const { return skinUnlocked; }
    void setSkinUnlocked(SkinList value) { skinUnlocked = std::move(value); }
    int32_t getSelectedSkin() const { return selectedSkin; }
    void setSelectedSkin(int32_t value) { selectedSkin = value; }
    int32_t getStars() const { return stars; }
    void setStars(int32_t value) { stars = value; }

    // Same values, comparing the skin lists by content (null equals only null).
    bool SameValues(const GameData& other) const;

private:
    bool isGameStartedFirstTime = false;
    bool isMusicOn = false;
    int32_t hiScore = 0;
    bool canShowAds = false;
    bool showRate = false;
    SkinList skinUnlocked;
    int32_t selectedSkin = 0;
    int32_t stars = 0;
};
