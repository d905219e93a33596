#pragma once
// The crossword form of the word board: BoardRows x BoardCols square slots laid out by a grid
// layout centred on the board, with one WordBoardCell in every slot a target word passes
// through. Slots and cells come from pools, so switching levels makes no objects once the
// pools have grown to the largest level seen.
#include <vector>

#include "playfield/object_pool.h"
#include "playfield/word_board.h"

namespace brenvik {

class GridLayoutGroup;

class WordBoardGrid : public WordBoard {
  public:
    float maxCellSize = 200;
    float cellSpacing = 10;
    // Builds one cell (the cell template); WordBoardCell::Create unless a scene sets another.
    ObjectPool::Prefab wordBoardCellPrefab;

    ObjectPool cellPlacementPool;
    ObjectPool wordBoardCellPool;
    GameObject* boardContainer = nullptr;
    float gridCellSize = 0;
    std::vector<std::vector<GameObject*>> cellPlacements;
    std::vector<std::vector<WordBoardCell*>> wordBoardCells;

    // Builds the pools and the layout container. Call once, before the first Setup.
    void Initialize() override;
    // Lays the level out in the board's rectangle and restores its progress without animation
    // or coins. Word positions outside the board are skipped (with a log line).
    void Setup(ActiveLevel& level) override;
    void Clear() override;
    std::vector<WordBoardCell*> GetWordGridCells(const WordData& wordData) override;
    std::vector<WordBoardCell*> Cells() const override;

    // The cell at (row, col), or nullptr.
    WordBoardCell* CellAt(int row, int col) const;

    // Side of the largest square slot with which rows x cols slots, `spacing` apart, fit in
    // area, but never above maxSide (0 when nothing fits).
    static float GridCellSide(Vector2 area, int rows, int cols, float maxSide, float spacing);
    // Sizes the laid-out level again for the board's current rectangle (the window changed);
    // cells keep their states and animations.
    void Refit();

    // A grid board filling parent (stretched over it), initialized.
    static WordBoardGrid& Create(GameObject& parent);

  private:
    WordBoardCell& GetOrCreateCell(int row, int col);
    void ApplySizing(int rows, int cols);
    void FitCell(WordBoardCell& cell) const;
    GridLayoutGroup* grid_ = nullptr;
    GameObject* cellTemplate_ = nullptr;
};

}  // namespace brenvik
