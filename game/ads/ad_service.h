#pragma once

namespace game {

// The ad operations the game's flow calls (the level, the menus, the result screen). Every call
// is fire-and-forget: none returns anything the caller waits on, and the flow goes on whether
// or not an ad is shown. Implemented by the ad service's component.
class AdService {
  public:
    virtual void RequestBannerTop() = 0;
    virtual void RequestBannerTopRight() = 0;
    virtual void RequestInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void CreateAndLoadRewardedAd() = 0;
    virtual void ShowRewardedAd() = 0;
    // The consent dialog for personalised ads, from the main menu's privacy button.
    virtual void ShowPrivacyDialog() = 0;

  protected:
    ~AdService() = default;
};

}  // namespace game
