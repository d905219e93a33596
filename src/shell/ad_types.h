/*
 * Fixes the numbers behind the ad enums and the callback shapes; the Name overloads give text for
 * consent, location and ad state only.
 */
#pragma once
// Values shared by the advertising manager and its network handlers.
#include <functional>
#include <string>

namespace brenvik {

enum class ConsentType { Unknown = 0, Personalized = 1, NonPersonalized = 2 };
enum class UserLocation { Unknown = 0, InEEA = 1, NotInEEA = 2 };
// A full-screen load starts only from None; Showing and Shown both count as being on screen.
enum class AdState { None = 0, Loading = 1, Loaded = 2, Showing = 3, Shown = 4 };
enum class ConsentSetting { NotRequired = 0, RequireOnlyInEEA = 1, RequireAll = 2 };
enum class BannerPosition { Top = 0, TopLeft = 1, TopRight = 2, Bottom = 3, BottomLeft = 4, BottomRight = 5 };

using AdEvent = std::function<void()>;
using RewardAdGrantedEvent = std::function<void(const std::string& rewardId, double rewardAmount)>;

const char* Name(ConsentType v);
const char* Name(UserLocation v);
const char* Name(AdState v);

}  // namespace brenvik
