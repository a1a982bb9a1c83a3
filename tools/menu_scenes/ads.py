"""The ad manager that every scene places first, so that it starts before any screen asks it for an ad.
The first one to start lives on across scene loads; the copies in later scenes stay inert."""
from menu_scenes.common import comp, obj

# The publisher's ad units and the second network's game: settings of the scenes, not of the code.
# Zeros until the game is registered with the networks; in test mode the networks' own test units
# are used in their place.
AD_SETTINGS = {
    "testAds": True,
    "videoAdsTest": True,
    "admobBannerId": "ca-app-pub-0000000000000000/0000000001",
    "admobInterstitialId": "ca-app-pub-0000000000000000/0000000002",
    "admobRewardedId": "ca-app-pub-0000000000000000/0000000003",
    "videoAdsId": "0000000",
    "videoAdsPlacementId": "rewardedVideo",
    "memoryOk": True,
}
NATIVE_AD_UNIT = "ca-app-pub-0000000000000000/0000000004"

AD_MANAGER_PART = "menu_parts/ad_manager.json"


def ad_manager():
    return [obj("AdsManager", components=[comp("ZELO_ADS_PLUGIN", **AD_SETTINGS)])]


def ad_manager_part():
    return {"part": AD_MANAGER_PART}
