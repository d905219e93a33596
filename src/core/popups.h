#pragma once
// The popups the game opens, what each opens with and what it answers as it closes.
//
// A popup is opened through its PopupKey, which names it and carries both types: the caller
// hands it that payload and gets that answer, or the call does not compile. The answer comes
// once, as an std::optional: empty when the popup was cancelled (the device back key),
// otherwise the popup's own result (PopupClosed for a popup that only closes).
//
// Under the keys, the opener interface and the popup manager pass a PopupRequest, the same
// opening with its types erased; only a key makes one and only a popup of the key's types
// reads it (the popup manager refuses, and logs, a request a popup does not take).
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace brenvik {

struct ActiveLevel;

// For a popup opened with nothing.
struct NoPayload {};
// The answer of a popup that only closes.
struct PopupClosed {};

// "level_complete": a catalogue level was completed. The coin totals are the purse before and
// after each reward (already added by the caller); extra words are those of this play.
struct LevelCompletePayload {
    std::shared_ptr<ActiveLevel> level;
    bool replay = false;
    int pointsBefore = 0;
    int pointsAwarded = 0;
    int categoryCoinsAwarded = 0;
    int categoryCoinsFrom = 0;
    int categoryCoinsTo = 0;
    int extraWords = 0;
    int extraCoinsFrom = 0;
    int extraCoinsTo = 0;
    bool lastLevel = false;
};
enum class LevelCompleteChoice { PlayNext, Back };

// Coins given outside a level: the amount, and the purse before and after (already added).
struct CoinGrant {
    int amount = 0;
    int coinsBefore = 0;
    int coinsAfter = 0;
};

// The consent question's answer: the status the ads manager keeps (1 personalised, 0 general).
using ConsentStatus = int;

// The callback of an opening: once, with the answer, or empty when cancelled.
template <class Answer>
using PopupAnswered = std::function<void(std::optional<Answer> answer)>;

// A popup's id with the types it opens with and answers.
template <class Payload, class Answer>
struct PopupKey {
    using PayloadType = Payload;
    using AnswerType = Answer;
    const char* id;
};

struct PopupRequest {
    std::string id;
    std::any payload;
    // Called once as the popup closes: nullptr when cancelled, else the answer.
    std::function<void(const std::any* answer)> closed;

    template <class P, class A>
    static PopupRequest Make(PopupKey<P, A> key, std::type_identity_t<P> payload,
                             std::type_identity_t<PopupAnswered<A>> answered) {
        PopupRequest r{key.id, std::any(std::move(payload)), {}};
        if (answered)
            r.closed = [answered = std::move(answered)](const std::any* answer) { answered(Typed<A>(answer)); };
        return r;
    }

    // The payload when this opens key's popup with key's payload type; nullptr otherwise.
    template <class P, class A>
    const P* PayloadOf(PopupKey<P, A> key) const {
        return id == key.id ? std::any_cast<P>(&payload) : nullptr;
    }
    // Closes the opening (as the popup would): with the answer, or cancelled when empty.
    template <class P, class A>
    void Answer(PopupKey<P, A>, std::optional<A> answer) const {
        if (!closed) return;
        if (!answer) return closed(nullptr);
        const std::any boxed(std::move(*answer));
        closed(&boxed);
    }
    // Runs after, once the opening's own callback has had the answer.
    template <class P, class A>
    void Then(PopupKey<P, A>, std::type_identity_t<std::function<void(const std::optional<A>&)>> after) {
        closed = [first = std::move(closed), after = std::move(after)](const std::any* answer) {
            if (first) first(answer);
            after(Typed<A>(answer));
        };
    }

    // An answer of another type than A reads as a cancel: nothing is guessed from it.
    template <class A>
    static std::optional<A> Typed(const std::any* answer) {
        const A* a = answer ? std::any_cast<A>(answer) : nullptr;
        return a ? std::optional<A>(*a) : std::nullopt;
    }
};

inline constexpr PopupKey<LevelCompletePayload, LevelCompleteChoice> kLevelCompletePopup{"level_complete"};
// Closes a daily puzzle or special-pack level; names the coins it paid.
inline constexpr PopupKey<NoPayload, PopupClosed> kDailyOrSpecialCompletePopup{"dailyAndSpecialComplet"};
inline constexpr PopupKey<NoPayload, PopupClosed> kNotEnoughCoinsPopup{"not_enough_coins"};
inline constexpr PopupKey<CoinGrant, PopupClosed> kDailyRewardPopup{"DailyRewardPopup"};
inline constexpr PopupKey<CoinGrant, PopupClosed> kOneTimeRewardPopup{"oneTimeRewPopup"};
inline constexpr PopupKey<CoinGrant, PopupClosed> kRewardAdGrantedPopup{"reward_ad_granted"};
inline constexpr PopupKey<NoPayload, PopupClosed> kSettingsPopup{"settings"};
inline constexpr PopupKey<NoPayload, PopupClosed> kSignedInPopup{"signed_in"};
inline constexpr PopupKey<NoPayload, PopupClosed> kNotSyncedPopup{"sign_in_not_synced"};
// The ads settings name the consent popup ("consent" as shipped), so its key is made from them
// (the key points into id, which must outlive it).
inline PopupKey<NoPayload, ConsentStatus> ConsentPopup(const std::string& id) { return {id.c_str()}; }

// The driver's `popup ID [N ...]` builds a payload from whole numbers, in the fields' order;
// missing numbers are 0 and extra ones are ignored. A level cannot be named by numbers, so a
// level-complete card opened that way shows no level.
inline void PayloadFromNumbers(const std::vector<int>&, NoPayload&) {}
inline void PayloadFromNumbers(const std::vector<int>&, LevelCompletePayload&) {}
inline void PayloadFromNumbers(const std::vector<int>& n, CoinGrant& p) {
    auto at = [&n](size_t i) { return i < n.size() ? n[i] : 0; };
    p = {at(0), at(1), at(2)};
}

}  // namespace brenvik
