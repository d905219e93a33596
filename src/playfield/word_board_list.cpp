/*
 * Lays the level's words out as a list, one row of cells per word, split over several columns.
 * Setup clears the old level, lets ColumnSizes divide the words, fills the columns and then
 * restores saved progress. Objects from four pools nest as column, row, holder and cell; layout
 * groups place them and the container is scaled as a whole. A map from spelling to cells serves
 * all later lookups.
 */
#include "playfield/word_board_list.h"

#include <algorithm>
#include <cmath>

#include "core/level_save_data.h"
#include "platform/content_size_fitter.h"
#include "platform/image.h"
#include "platform/layout_group.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "playfield/pack_color.h"
#include "playfield/scale_to_fit.h"

namespace brenvik {

namespace {

constexpr int kInitialPoolSize = 10;

}  // namespace

// The spacings are read once, here, into the templates and the container, so they must be set
// before this call.
void WordBoardList::Initialize() {
    if (boardContainer) return;  // built already
    wordBoardCells.clear();
    Scene& scene = gameObject().scene();

    // Templates stay under the board, inactive; pools build their copies from them.
    GameObject& columnTemplate = scene.CreateObject("column_container_template", &gameObject());
    auto& column = columnTemplate.AddComponent<VerticalLayoutGroup>();
    column.spacing = static_cast<float>(spaceBetweenRows);
    column.childControlWidth = column.childControlHeight = true;
    column.childForceExpandWidth = column.childForceExpandHeight = false;
    GameObject& rowTemplate = scene.CreateObject("row_container_template", &gameObject());
    auto& row = rowTemplate.AddComponent<HorizontalLayoutGroup>();
    row.spacing = static_cast<float>(spaceBetweenLetters);
    // The row leaves its children's sizes alone, so each holder keeps the size
    // CreateWordBoardCells gives it.
    row.childControlWidth = row.childControlHeight = false;
    row.childForceExpandWidth = row.childForceExpandHeight = false;
    GameObject& cellTemplate = scene.CreateObject("cell_template", &gameObject());
    for (GameObject* t : {&columnTemplate, &rowTemplate, &cellTemplate}) t->SetActive(false);

    GameObject& poolContainer = ObjectPool::CreatePoolContainer(gameObject(), "pool_container");
    if (!wordBoardCellPrefab)
        wordBoardCellPrefab = [](GameObject& parent) -> GameObject& {
            return WordBoardCell::Create(parent);
        };
    wordBoardCellPool = ObjectPool(wordBoardCellPrefab, kInitialPoolSize, poolContainer);
    columnContainerPool =
        ObjectPool(CopyOfTemplate(columnTemplate), kInitialPoolSize, poolContainer);
    rowContainerPool = ObjectPool(CopyOfTemplate(rowTemplate), kInitialPoolSize, poolContainer);
    cellContainerPool = ObjectPool(CopyOfTemplate(cellTemplate), kInitialPoolSize, poolContainer);

    boardContainer = &scene.CreateObject("board_container", &gameObject());
    auto& columns = boardContainer->AddComponent<HorizontalLayoutGroup>();
    columns.spacing = static_cast<float>(spaceBetweenColumns);
    columns.childControlWidth = columns.childControlHeight = true;
    columns.childForceExpandWidth = columns.childForceExpandHeight = true;
    auto& fitter = boardContainer->AddComponent<ContentSizeFitter>();
    fitter.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    boardContainer->AddComponent<ScaleToFit>();  // after the fitter: it reads the fitted size
}

void WordBoardList::Setup(ActiveLevel& level) {
    if (!boardContainer) Initialize();
    Clear();
    level_ = &level;
    CreateWordList(level);
    if (level.levelSaveData) ShowFoundWords(level);
}

// Rounds the number of columns up, caps it, then gives the leftover words to the first columns.
// With 14 words, 5 preferred and at most 4 columns, there are 3 columns of 5, 5 and 4. With at
// most 2 columns it gives 7 and 7, so the cap wins over the preferred length. Both settings count
// as at least 1, which keeps the divisions valid, and no column comes out empty.
std::vector<int> WordBoardList::ColumnSizes(int n) const {
    if (n <= 0) return {};
    int perColumnAim = std::max(1, preferredWordsPerColumn);
    int columns = std::min(std::max(1, maxNumberOfColumns),
                           static_cast<int>(std::ceil(static_cast<double>(n) / perColumnAim)));
    int perColumn = n / columns;
    int extra = n - perColumn * columns;
    std::vector<int> sizes;
    for (int c = 0; c < columns; ++c) sizes.push_back(perColumn + (c < extra ? 1 : 0));
    return sizes;
}

void WordBoardList::CreateWordList(ActiveLevel& level) {
    const std::vector<WordData>& words = level.levelData->Words();
    Color packColor = PackColor(level);
    size_t next = 0;
    for (int count : ColumnSizes(static_cast<int>(words.size()))) {
        GameObject& column = columnContainerPool.GetObject(*boardContainer);
        columns_.push_back(&column);
        // next runs on across columns and also advances past a repeated word, so that word's place
        // is used up and its column ends one row shorter.
        for (int k = 0; k < count; ++k, ++next) {
            const WordData& word = words[next];
            // The map holds one row per spelling. A second row would replace the first one's entry
            // and leave its cells on screen where no lookup finds them.
            if (wordBoardCells.contains(word.Word)) {
                Log::Warning("board: \"" + word.Word + "\" is listed twice; shown once");
                continue;
            }
            GameObject& row = rowContainerPool.GetObject(column);
            // The index passed on is the word's place in the level's whole list, not within its
            // column, and becomes the row that a press reports.
            wordBoardCells[word.Word] =
                CreateWordBoardCells(row, word, static_cast<int>(next), packColor);
        }
    }
}

std::vector<WordBoardCell*> WordBoardList::CreateWordBoardCells(GameObject& row,
                                                                const WordData& word, int wordIndex,
                                                                Color packColor) {
    std::vector<WordBoardCell*> cells;
    for (size_t i = 0; i < word.Word.size(); ++i) {
        GameObject& holder = cellContainerPool.GetObject(row);
        WordBoardCell& cell = *wordBoardCellPool.GetObject<WordBoardCell>(holder);
        // A reused cell may come back at another scale. Cells here stay at full size, since
        // fitting is done on the whole container.
        cell.transform().localScale = {1, 1};
        // The row does not size its children, so without this the holder would not match the cell
        // inside it.
        holder.transform().sizeDelta = cell.transform().size();
        // One AwardCoins value covers the whole word, so either all its letters get a coin marker
        // or none do.
        PrepareCell(cell, word.Word[i], packColor, word.AwardCoins, wordIndex, static_cast<int>(i));
        cells.push_back(&cell);
    }
    return cells;
}

void WordBoardList::Clear() {
    StopShakes();
    // Objects go back from the innermost outwards, so no container returns to its pool with
    // children still in use.
    wordBoardCellPool.ReturnAllObjectsToPool();
    cellContainerPool.ReturnAllObjectsToPool();
    rowContainerPool.ReturnAllObjectsToPool();
    columnContainerPool.ReturnAllObjectsToPool();
    wordBoardCells.clear();
    columns_.clear();
    level_ = nullptr;
}

// Only the spelling matters here; the board positions in wordData are ignored. A word that was not
// laid out gives an empty list.
std::vector<WordBoardCell*> WordBoardList::GetWordGridCells(const WordData& wordData) {
    auto it = wordBoardCells.find(wordData.Word);
    if (it == wordBoardCells.end()) return {};
    return it->second;
}

WordBoardList& WordBoardList::Create(GameObject& parent) {
    GameObject& obj = parent.scene().CreateObject("word_board_list", &parent);
    obj.transform().StretchToParent();
    auto& board = obj.AddComponent<WordBoardList>();
    board.animationCurve = PopCurve();
    // Has to be set before Initialize, which copies it into the container's layout.
    board.spaceBetweenColumns = 48;  // columns of full-size tiles need a clear gutter
    board.Initialize();
    return board;
}

// Letters keep their order within a word, while the words follow the map's own order. Cells are
// not shared between words here, so none appears twice.
std::vector<WordBoardCell*> WordBoardList::Cells() const {
    std::vector<WordBoardCell*> cells;
    for (const auto& [word, line] : wordBoardCells) cells.insert(cells.end(), line.begin(), line.end());
    return cells;
}

}  // namespace brenvik
