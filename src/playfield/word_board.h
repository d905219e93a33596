#pragma once
// What both board forms (crossword grid and word list) do with their cells once they exist:
// revealing found words and hinted letters, paying coin cells, shaking a word spelled again,
// and passing cell presses on. A form supplies Initialize, Setup, Clear and the cells of a word.
//
// Cell states only move forward; a request to move a Found cell does nothing, so a cell shared
// by two words is animated and paid once. Animations and the shake belong to the board and
// its cells' objects and stop when the board rebuilds.
#include <vector>

#include "core/active_level.h"
#include "core/game_views.h"
#include "core/level_data.h"
#include "platform/animation_curve.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/sequence.h"
#include "playfield/object_pool.h"
#include "playfield/word_board_cell.h"

namespace brenvik {

class RectTransform;

// The game side of board coins and the help button. A board without one set uses the game
// controller when it exists and pays nothing otherwise.
class IBoardRewards {
  public:
    virtual ~IBoardRewards() = default;
    virtual int Coins() = 0;
    virtual void GiveCoins(int coins, bool applyMultiplier) = 0;
    virtual void hideHelpButton() = 0;
    virtual bool CoinCounterExists() = 0;
    // Flies one coin from each rectangle to the counter, which counts from -> to.
    virtual void AnimateCoins(int fromCoinAmount, int toCoinAmount,
                              const std::vector<RectTransform*>& from) = 0;
};

class WordBoard : public Component, public IWordBoard {
  public:
    bool animateInCells = true;
    float animationDuration = 0.5f;
    float delayBetweenCells = 0.01f;
    // Curve of every cell animation; Create sets a soft overshoot.
    AnimationCurve animationCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Added to the start of every animated reveal of a whole word (the scene sets it while a
    // spelled word's letters fly onto their tiles, so the tiles appear as the letters land).
    float revealDelay = 0;
    // How long the tiles of a word spelled again flash bright before the shake settles.
    static constexpr float kFlashDuration = 0.45f;
    // Raised with (row, col) when a cell is pressed. Cells copy the listeners present when they
    // are set up, so subscribe before the first Setup.
    Event<int, int> OnWordBoardCellClicked;
    // Null: the game controller and coin counter of the scene.
    IBoardRewards* rewards = nullptr;

    RectTransform& RectT() const { return transform(); }

    // The word's cells in letter order (cells missing from a broken level are left out).
    virtual std::vector<WordBoardCell*> GetWordGridCells(const WordData& wordData) = 0;
    // Every cell of the level laid out, each once.
    virtual std::vector<WordBoardCell*> Cells() const = 0;

    void ShowWord(const WordData& word) override { ShowWord(word, true, true); }
    void ShowWord(const WordData& word, bool animate, bool awardCoins);
    void ShowLetterForHint(const WordData& word, int index) override {
        ShowLetterForHint(word, index, true, true);
    }
    // An index outside the word is ignored (a broken save may hold one).
    void ShowLetterForHint(const WordData& word, int index, bool animate, bool awardCoins);
    // Shakes the word's tiles and flashes them, so the player sees where it already is.
    void ShakeWord(const WordData& word) override;

    // The solved board's celebration: a wave of tiles swelling and settling, running
    // diagonally from the top-left corner, starting after delay and over within
    // delay + kWaveLength however large the board (neighbouring diagonals kWaveStep apart at
    // most). Returns when it ends (0 with nothing to wave or with reduced motion).
    float Wave(float delay = 0);
    static constexpr float kWaveSwell = 0.35f;   // one tile's swell and settle
    static constexpr float kWaveStep = 0.06f;    // between neighbouring diagonals, at most
    static constexpr float kWaveLength = 0.6f;   // the whole wave, at most

    // The level most recently set up (nullptr before the first Setup or after Clear).
    ActiveLevel* level() const { return level_; }

  protected:
    // Shows the saved progress of the level at once, paying nothing.
    void ShowFoundWords(ActiveLevel& level);
    void SetWordBoardState(WordBoardCell& cell, WordBoardCell::State state, bool animate,
                           float startDelay);
    void AnimateCell(WordBoardCell& cell, WordBoardCell::State from, WordBoardCell::State to,
                     float startDelay);
    void AwardCoins(const std::vector<RectTransform*>& coinRects);
    // Makes a pooled cell a new Blank cell of this board at (row, col): the letter, the tile
    // in the pack colour, the coin marker when hasCoin, no animations left on it, letter at
    // full size, at rest, and the board's cell-press listeners.
    void PrepareCell(WordBoardCell& cell, char letter, Color packColor, bool hasCoin, int row,
                     int col);
    // A pool builder that makes objects like the template: same name and rectangle, and a
    // copy of its horizontal or vertical layout group when it has one. The template must
    // outlive the pool.
    static ObjectPool::Prefab CopyOfTemplate(GameObject& templ);
    // Stops every running shake (before cells go back to their pools).
    void StopShakes();
    // A soft overshoot for letters popping in.
    static AnimationCurve PopCurve();

    ActiveLevel* level_ = nullptr;

  private:
    static void ResetCellObjects(WordBoardCell& cell);
    Sequence Shake(std::vector<WordBoardCell*> cells, bool vertical);
    IBoardRewards* Rewards();
};

}  // namespace brenvik
