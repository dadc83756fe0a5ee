/*
 * Describes the configuration record's fields, checks the record and fetches it through the
 * resource system. DescribeFields ties names to members, Validate rejects a record without skins,
 * and LoadManageVariables gives callers the typed record. ReplaySession::ConfigHash hashes the raw
 * bytes of the record's JSON file, so even a change of spacing there makes earlier replays refuse
 * to play.
 */
#include "config/ManageVariables.h"

#include "platform/core/FieldCodec.h"
#include "platform/core/Resources.h"

// Each line pairs a field's name with the member that holds it. The pairs are matched by hand: the
// compiler cannot notice a name tied to the wrong member of the same type. A new member needs its
// own line here to be described.
void ManageVariables::DescribeFields(FieldList<ManageVariables>& f) {
    // The one field that Validate insists on; the others may be left as they are without failing
    // there.
    f.Field("cars", &ManageVariables::cars);
    f.Field("mainMenuBg", &ManageVariables::mainMenuBg);
    f.Field("titleImg", &ManageVariables::titleImg);
    f.Field("playImg", &ManageVariables::playImg);
    f.Field("leaderboardImg", &ManageVariables::leaderboardImg);
    f.Field("soundOnImg", &ManageVariables::soundOnImg);
    f.Field("soundOffImg", &ManageVariables::soundOffImg);
    f.Field("moreStarImg", &ManageVariables::moreStarImg);
    f.Field("starImg", &ManageVariables::starImg);
    f.Field("facebookImg", &ManageVariables::facebookImg);
    f.Field("twitterImg", &ManageVariables::twitterImg);
    f.Field("buyBtnBG", &ManageVariables::buyBtnBG);
    f.Field("gameOverTimeImg", &ManageVariables::gameOverTimeImg);
    f.Field("shareImg", &ManageVariables::shareImg);
    f.Field("retryImg", &ManageVariables::retryImg);
    f.Field("homeImg", &ManageVariables::homeImg);
    f.Field("rateImg", &ManageVariables::rateImg);
    f.Field("gameOverScoreTextColor", &ManageVariables::gameOverScoreTextColor);
    f.Field("gameOverBestScoreTextColor", &ManageVariables::gameOverBestScoreTextColor);
    f.Field("inGameTimeTextColor", &ManageVariables::inGameTimeTextColor);
    f.Field("inGameStarTextColor", &ManageVariables::inGameStarTextColor);
    f.Field("starPriceTextColor", &ManageVariables::starPriceTextColor);
    f.Field("starTextColor", &ManageVariables::starTextColor);
    f.Field("gameOverStarPointTextColor", &ManageVariables::gameOverStarPointTextColor);
    f.Field("gameOverTimePointTextColor", &ManageVariables::gameOverTimePointTextColor);
    f.Field("speedPowerUp", &ManageVariables::speedPowerUp);
    f.Field("shieldPowerUp", &ManageVariables::shieldPowerUp);
    f.Field("smallMissile", &ManageVariables::smallMissile);
    f.Field("mediumMissile", &ManageVariables::mediumMissile);
    f.Field("fastMissile", &ManageVariables::fastMissile);
    f.Field("straightMissile", &ManageVariables::straightMissile);
    f.Field("cloud1", &ManageVariables::cloud1);
    f.Field("cloud2", &ManageVariables::cloud2);
    f.Field("cloud3", &ManageVariables::cloud3);
    f.Field("cloud4", &ManageVariables::cloud4);
    f.Field("missileSign", &ManageVariables::missileSign);
    f.Field("starSign", &ManageVariables::starSign);
    f.Field("starSprite", &ManageVariables::starSprite);
    f.Field("pickUpsSign", &ManageVariables::pickUpsSign);
    f.Field("explosionEffect", &ManageVariables::explosionEffect);
    f.Field("buttonSound", &ManageVariables::buttonSound);
    f.Field("enemyCarSound", &ManageVariables::enemyCarSound);
    f.Field("enemyExplosionSound", &ManageVariables::enemyExplosionSound);
    f.Field("carExplosionSound", &ManageVariables::carExplosionSound);
    f.Field("carSound", &ManageVariables::carSound);
    f.Field("pickUpSound", &ManageVariables::pickUpSound);
    f.Field("adMobInterstitialID", &ManageVariables::adMobInterstitialID);
    // Written with a small m, unlike the `adMob` names on either side. The names are plain
    // strings, so the case has to be kept exactly.
    f.Field("admobAppID", &ManageVariables::admobAppID);
    f.Field("adMobBannerID", &ManageVariables::adMobBannerID);
    f.Field("rateButtonUrl", &ManageVariables::rateButtonUrl);
    f.Field("leaderBoardID", &ManageVariables::leaderBoardID);
    f.Field("facebookBtnUrl", &ManageVariables::facebookBtnUrl);
    f.Field("twitterBtnUrl", &ManageVariables::twitterBtnUrl);
    // The rate, Facebook and Twitter entries each have a second address under a `WebUrl` name,
    // separate from the button's.
    f.Field("rateWebUrl", &ManageVariables::rateWebUrl);
    f.Field("facebookWebUrl", &ManageVariables::facebookWebUrl);
    f.Field("twitterWebUrl", &ManageVariables::twitterWebUrl);
    f.Field("showInterstitialAfter", &ManageVariables::showInterstitialAfter);
    // Name and member share this spelling. Changing the string alone would part it from records
    // that use it.
    f.Field("bannerAdPoisiton", &ManageVariables::bannerAdPoisiton);
    f.Field("admobActive", &ManageVariables::admobActive);
    f.Field("googlePlayActive", &ManageVariables::googlePlayActive);
}

// An empty list fails and a single skin is enough. Nothing else in the record is checked here.
void ManageVariables::Validate(LoadContext& ctx) const {
    if (!cars.empty()) return;
    // Set before Fail so that the context already points at this field when the failure is raised.
    ctx.field = "cars";
    ctx.Fail("expected at least one skin");
}

ManageVariables* LoadManageVariables() {
    // The cast gives null when the load returns null or an asset of another class, so callers have
    // to be ready for a null pointer.
    return dynamic_cast<ManageVariables*>(Resources::Load(kManageVariablesResource));
}
