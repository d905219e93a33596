/*
 * Turns consent, location and ad state values into constant text. Each switch leaves the zero
 * value to its default branch, which also catches numbers outside the enum, so the result is never
 * null and needs no freeing.
 */
#include "shell/ad_types.h"

namespace brenvik {

const char* Name(ConsentType v) {
    switch (v) {
        case ConsentType::Personalized: return "Personalized";
        case ConsentType::NonPersonalized: return "NonPersonalized";
        default: return "Unknown";
    }
}

const char* Name(UserLocation v) {
    switch (v) {
        case UserLocation::InEEA: return "InEEA";
        case UserLocation::NotInEEA: return "NotInEEA";
        default: return "Unknown";
    }
}

const char* Name(AdState v) {
    switch (v) {
        case AdState::Loading: return "Loading";
        case AdState::Loaded: return "Loaded";
        case AdState::Showing: return "Showing";
        case AdState::Shown: return "Shown";
        default: return "None";
    }
}

}  // namespace brenvik
