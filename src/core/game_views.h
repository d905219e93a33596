#pragma once
// What the game controller asks of the parts above it (boards, wheel, counters, popups, UI
// controller, sound, ads, share step). The upper layer implements these and hands the game
// controller pointers to them; a pointer left null makes the call do nothing.
//
// Events go the other way as plain calls: the wheel's release calls
// GameController::OnWordSelected, its selection changes OnSelectedLettersUpdated, and a board
// cell tap OnWordGridCellClicked. All calls happen on the main thread.
#include <string>
#include <type_traits>
#include <vector>

#include "core/active_level.h"
#include "core/level_data.h"
#include "core/popups.h"
#include "platform/audio_service.h"
#include "platform/geometry.h"

namespace brenvik {

// Either board form (crossword grid or word list). For a List level, cells are addressed as
// (row = the word's index in Words(), col = the letter's index).
class IWordBoard {
public:
    virtual ~IWordBoard() = default;
    // Once, when the game controller is created.
    virtual void Initialize() = 0;
    // Builds the board for the level and restores its shown progress from the level state.
    virtual void Setup(ActiveLevel& level) = 0;
    virtual void Clear() = 0;
    // Reveals every letter of a word that is now found.
    virtual void ShowWord(const WordData& word) = 0;
    // Reveals one hinted letter (and pays the cell's coin, if any).
    virtual void ShowLetterForHint(const WordData& word, int letterIndex) = 0;
    // The word was entered again although already found.
    virtual void ShakeWord(const WordData& word) = 0;
};
using IWordBoardGrid = IWordBoard;
using IWordBoardList = IWordBoard;

class ILetterWheel {
public:
    virtual ~ILetterWheel() = default;
    virtual void Initialize() = 0;
    // Places the level's Letters() on the wheel, tinted with the pack's colour.
    virtual void Setup(ActiveLevel& level) = 0;
};

// The display of the letters being spelled and the verdict on a released word.
class ISelectedLetters {
public:
    virtual ~ISelectedLetters() = default;
    virtual void SetSelectedLetters(const std::string& letters, Color color) = 0;
    virtual void SetAlreadyFound() = 0;
    virtual void SetCorrect() = 0;
    virtual void SetWrong() = 0;
    // The letters fly to animateTo, the extra-words indicator's rectangle.
    virtual void SetExtraWord(Rect animateTo) = 0;
};

class ICoinCounter {
public:
    virtual ~ICoinCounter() = default;
    virtual void SetCoinsText(int coins) = 0;
};

class IExtraWords {
public:
    virtual ~IExtraWords() = default;
    virtual void SetNumExtraWordsFound(int count) = 0;
    virtual void ShakeContainer() = 0;
    // Where extra words fly to, in the coordinates SetExtraWord expects.
    virtual Rect TargetRect() const = 0;
};

// The game's sound player, as the engine's audio service. Sound ids the game logic plays:
// "word-correct", "word-extra", "word-invalid", "word-already-found", "hint-used".
class ISoundPlayer : public IAudioService {};

class IAdManager {
public:
    // When the game controller tries an interstitial: as a level starts (the level counter),
    // or from the repeating timer while a level is on screen.
    enum class Moment { LevelStart, Timer };
    virtual ~IAdManager() = default;
    // True when an interstitial is being shown.
    virtual bool ShowInterstitialAd(Moment moment) = 0;
};

// Opens the popups of core/popups.h by key; the virtual pair takes the erased request the
// keys make.
class IPopupOpener {
public:
    virtual ~IPopupOpener() = default;
    // Opens the request's popup; its callback is called once when it closes (may be empty).
    // False when no popup takes the request.
    virtual bool Open(PopupRequest request) = 0;
    // For a card that comes by itself (a reward, a question): opens it as Open does once
    // nothing else modal is up, one card at a time; first puts it before every card waiting.
    virtual void Enqueue(PopupRequest request, bool first = false) = 0;

    template <class P, class A>
    bool Show(PopupKey<P, A> key, std::type_identity_t<P> payload = {},
              std::type_identity_t<PopupAnswered<A>> answered = {}) {
        return Open(PopupRequest::Make(key, std::move(payload), std::move(answered)));
    }
    template <class P, class A>
    void Queue(PopupKey<P, A> key, std::type_identity_t<P> payload = {},
               std::type_identity_t<PopupAnswered<A>> answered = {}, bool first = false) {
        Enqueue(PopupRequest::Make(key, std::move(payload), std::move(answered)), first);
    }
};

class IScreenManager {
public:
    virtual ~IScreenManager() = default;
    // A forward switch to screenId; nothing when it is already shown.
    virtual void Show(const std::string& screenId) = 0;
    virtual void Back() = 0;
    virtual void Home() = 0;
};

// The menus' controller: what the game controller reads from it and tells it.
class IUIController {
public:
    virtual ~IUIController() = default;
    // Level caption and background of the new current level.
    virtual void OnNewLevelStarted() = 0;
    // The targeted-hint mode changed (button highlight, selection overlay).
    virtual void UpdatePlayerSelectingHint() = 0;
    // Refreshes menus after progress changed.
    virtual void UpdateUI() = 0;
    // A daily puzzle or special-pack level is being played.
    virtual bool isSpecOrDaily() const = 0;
    // Short name of the selected special pack.
    virtual std::string spPckName() const = 0;
    virtual bool isLoggedIn() const = 0;
    // Uploads progress to the cloud copy.
    virtual void saveGame() = 0;
    // Rebuilds the special pack's level list.
    virtual void specialPacks_fileProcess(const std::string& packName) = 0;
};

// Server messages offered between levels.
class IMessagePopup {
public:
    virtual ~IMessagePopup() = default;
    virtual void generatePopupforLevel() = 0;
    virtual void catCompeltPopUp() = 0;
};

// The share panel. It calls GameController::dismissSharePopup (or completes the level itself
// when shared) as it closes; without one the step closes at once as a dismiss. Only a step
// opened by the board becoming complete (isHelp false) may complete the level.
class IShareStep {
public:
    virtual ~IShareStep() = default;
    virtual void showSharePopup(ActiveLevel& level, bool isHelp) = 0;
    virtual void showDailyPopupShare(ActiveLevel& level, bool isHelp) = 0;
};

// Receives every analytics event after it is recorded in the game controller's outbox.
class IEventSender {
public:
    virtual ~IEventSender() = default;
    virtual void sendEvent(const std::string& eventName, const std::string& eventValue) = 0;
};

// Started when the game controller is created; runs the game-parameter chain once connected.
class IConnectivityCheck {
public:
    virtual ~IConnectivityCheck() = default;
    virtual void StartConnectivityCheck() = 0;
};

}  // namespace brenvik
