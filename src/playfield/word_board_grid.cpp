/*
 * Lays a crossword out as a grid of pooled slots and puts a pooled cell in the slots that words
 * pass through. Setup clears the old level, sizes the grid, adds the slots, walks each word to
 * place its letters and finally restores saved progress. Two arrays indexed by row and column hold
 * the result: one the slots, the other the cells, with null where no word passes. Lookups,
 * refitting and crossings all work from these arrays.
 */
#include "playfield/word_board_grid.h"

#include <algorithm>

#include "core/level_save_data.h"
#include "platform/content_size_fitter.h"
#include "platform/image.h"
#include "platform/layout_group.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "playfield/pack_color.h"

namespace brenvik {

namespace {
constexpr int kInitialPoolSize = 9;
}

void WordBoardGrid::Initialize() {
    if (boardContainer) return;  // built already; a second call must not double the pools
    cellPlacements.clear();
    wordBoardCells.clear();
    Scene& scene = gameObject().scene();

    cellTemplate_ = &scene.CreateObject("cell_template", &gameObject());
    GameObject& poolContainer = ObjectPool::CreatePoolContainer(gameObject(), "pool_container");
    cellPlacementPool = ObjectPool(CopyOfTemplate(*cellTemplate_), kInitialPoolSize, poolContainer);
    // A builder set before this point is kept; the default fills in only when there is none.
    if (!wordBoardCellPrefab)
        wordBoardCellPrefab = [](GameObject& parent) -> GameObject& {
            return WordBoardCell::Create(parent);
        };
    wordBoardCellPool = ObjectPool(wordBoardCellPrefab, kInitialPoolSize, poolContainer);

    boardContainer = &scene.CreateObject("board_container", &gameObject());
    grid_ = &boardContainer->AddComponent<GridLayoutGroup>();
    // With the column count fixed, slots wrap into rows by the order they are added, so no slot
    // needs a position of its own.
    grid_->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    auto& fitter = boardContainer->AddComponent<ContentSizeFitter>();
    fitter.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
}

void WordBoardGrid::Setup(ActiveLevel& level) {
    if (!boardContainer) Initialize();
    Clear();
    level_ = &level;
    LevelData& data = *level.levelData;
    // A negative size counts as 0; if either size is 0 the board gets no slots and every letter is
    // skipped below.
    const int rows = std::max(0, data.BoardRows());
    const int cols = std::max(0, data.BoardCols());

    ApplySizing(rows, cols);

    // Slots, row by row; the layout places them in the order they were added.
    for (int r = 0; r < rows; ++r) {
        std::vector<GameObject*>& row = cellPlacements.emplace_back();
        for (int c = 0; c < cols; ++c) {
            GameObject& slot = cellPlacementPool.GetObject(*boardContainer);
            slot.SetName("cell_" + std::to_string(r) + "_" + std::to_string(c));
            row.push_back(&slot);
        }
    }

    // Null also means "no word has been here yet", which is how a crossing is recognised below.
    wordBoardCells.assign(static_cast<size_t>(rows),
                          std::vector<WordBoardCell*>(static_cast<size_t>(cols), nullptr));
    Color packColor = PackColor(level);
    bool completed = level.levelSaveData && level.levelSaveData->completed;
    for (const WordData& word : data.Words()) {
        int letterIndex = 0;
        bool warned = false;
        for (int r = word.BoardRowStartIndex; r <= word.BoardRowEndIndex; ++r) {
            // The letter index advances in the loop header, so a skipped position still uses up
            // its letter. A word starting at column -1 loses letter 0 and shows letter 1 in column
            // 0.
            for (int c = word.BoardColStartIndex; c <= word.BoardColEndIndex; ++c, ++letterIndex) {
                if (r < 0 || r >= rows || c < 0 || c >= cols ||
                    letterIndex >= static_cast<int>(word.Word.size())) {
                    if (!warned)
                        Log::Warning("board: \"" + word.Word + "\" runs outside its " +
                                     std::to_string(rows) + "x" + std::to_string(cols) +
                                     " board; those letters are not shown");
                    warned = true;
                    continue;
                }
                // A crossing keeps the coin an earlier word put on the cell.
                const bool crossing = CellAt(r, c) != nullptr;
                // This call fills the entry, so crossing has to be worked out before it;
                // afterwards every cell would look like a crossing.
                WordBoardCell& cell = GetOrCreateCell(r, c);
                const auto& coins = word.CoinIndices;
                // HasCoin is read only at a crossing, because a cell fresh from the pool may still
                // hold the value of an earlier level. A completed level adds no coins.
                const bool coin =
                    (crossing && cell.HasCoin) ||
                    (!completed && coins &&
                     std::find(coins->begin(), coins->end(), letterIndex) != coins->end());
                // A crossing is prepared a second time, so the later word's letter is the one that
                // stays.
                PrepareCell(cell, word.Word[static_cast<size_t>(letterIndex)], packColor, coin, r,
                            c);
            }
        }
    }

    // Comes after all words are placed: PrepareCell makes a cell Blank, so a later crossing would
    // wipe out progress shown any sooner.
    if (level.levelSaveData) ShowFoundWords(level);
}

// The tighter direction decides. For an area 600 wide and 400 high with 5 rows, 6 columns and
// spacing 10, height allows (400 - 40) / 5 = 72 and width (600 - 50) / 6, about 91.7, so the side
// is 72. A direction with no slots sets no limit, and gaps larger than the area give 0 instead of
// a negative side.
float WordBoardGrid::GridCellSide(Vector2 area, int rows, int cols, float maxSide,
                                  float spacing) {
    float side = maxSide;
    if (rows > 0) side = std::min(side, (area.y - spacing * static_cast<float>(rows - 1)) / rows);
    if (cols > 0) side = std::min(side, (area.x - spacing * static_cast<float>(cols - 1)) / cols);
    return std::max(side, 0.0f);
}

void WordBoardGrid::ApplySizing(int rows, int cols) {
    // The largest square slot that fits rows x cols in the board, never above maxCellSize.
    gridCellSize = GridCellSide(RectT().rect().size(), rows, cols, maxCellSize, cellSpacing);
    grid_->constraintCount = std::max(1, cols);
    grid_->spacing = {cellSpacing, cellSpacing};
    grid_->cellSize = {gridCellSize, gridCellSize};
}

// Scales the cell rather than resizing it, so letter, corners and coin shrink together: a 120 unit
// cell in a 72 unit slot gets scale 0.6. A cell without size keeps scale 1.
void WordBoardGrid::FitCell(WordBoardCell& cell) const {
    Vector2 size = cell.transform().size();
    float side = std::max(size.x, size.y);
    float s = side > 0 ? gridCellSize / side : 1.0f;
    cell.transform().localScale = {s, s};
}

// Counts rows and columns from the slots already placed, so nothing is taken from or returned to
// the pools. Does nothing before the first Setup or after Clear.
void WordBoardGrid::Refit() {
    if (!level_ || !grid_) return;
    const int rows = static_cast<int>(cellPlacements.size());
    const int cols = rows > 0 ? static_cast<int>(cellPlacements[0].size()) : 0;
    ApplySizing(rows, cols);
    for (auto& line : wordBoardCells)
        for (WordBoardCell* cell : line)
            if (cell) FitCell(*cell);
}

// The caller must have checked the position, and ApplySizing must have run, since FitCell uses its
// result. Crossing words get the same cell because entry refers to the array element itself.
WordBoardCell& WordBoardGrid::GetOrCreateCell(int row, int col) {
    WordBoardCell*& entry = wordBoardCells[static_cast<size_t>(row)][static_cast<size_t>(col)];
    if (entry) return *entry;
    GameObject& slot = *cellPlacements[static_cast<size_t>(row)][static_cast<size_t>(col)];
    WordBoardCell& cell = *wordBoardCellPool.GetObject<WordBoardCell>(slot);
    FitCell(cell);
    entry = &cell;
    return cell;
}

void WordBoardGrid::Clear() {
    StopShakes();
    // Cells go back before the slots that hold them, so a slot returns to its pool empty.
    wordBoardCellPool.ReturnAllObjectsToPool();
    cellPlacementPool.ReturnAllObjectsToPool();
    cellPlacements.clear();
    wordBoardCells.clear();
    level_ = nullptr;
}

// Returns nullptr for an empty slot as well as for a position off the board, and for any position
// after Clear.
WordBoardCell* WordBoardGrid::CellAt(int row, int col) const {
    if (row < 0 || col < 0 || row >= static_cast<int>(wordBoardCells.size())) return nullptr;
    const auto& line = wordBoardCells[static_cast<size_t>(row)];
    if (col >= static_cast<int>(line.size())) return nullptr;
    return line[static_cast<size_t>(col)];
}

// Walks positions, not letters, so skipped ones close up: an element's index equals its letter
// index only when the whole word lies on the board.
std::vector<WordBoardCell*> WordBoardGrid::GetWordGridCells(const WordData& wordData) {
    std::vector<WordBoardCell*> cells;
    for (int r = wordData.BoardRowStartIndex; r <= wordData.BoardRowEndIndex; ++r)
        for (int c = wordData.BoardColStartIndex; c <= wordData.BoardColEndIndex; ++c)
            if (WordBoardCell* cell = CellAt(r, c)) cells.push_back(cell);
    return cells;
}

WordBoardGrid& WordBoardGrid::Create(GameObject& parent) {
    GameObject& obj = parent.scene().CreateObject("word_board_grid", &parent);
    obj.transform().StretchToParent();
    auto& board = obj.AddComponent<WordBoardGrid>();
    board.animationCurve = PopCurve();
    board.Initialize();
    return board;
}

// A crossing has a single entry in the array, so it comes out once however many words share it.
std::vector<WordBoardCell*> WordBoardGrid::Cells() const {
    std::vector<WordBoardCell*> cells;
    for (const auto& line : wordBoardCells)
        for (WordBoardCell* cell : line)
            if (cell) cells.push_back(cell);
    return cells;
}

}  // namespace brenvik
