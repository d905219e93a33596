#pragma once
// The list form of the word board: each target word is a row of cells, the rows stacked in up
// to maxNumberOfColumns columns (the first columns take the surplus), the whole list centred
// on the board and shrunk to fit it. In a list cell, Row is the word's index in the level's
// words and Col the letter's index. Containers and cells come from pools.
#include <map>
#include <string>
#include <vector>

#include "playfield/object_pool.h"
#include "playfield/word_board.h"

namespace brenvik {

class WordBoardList : public WordBoard {
  public:
    int maxNumberOfColumns = 3;
    int preferredWordsPerColumn = 5;
    int spaceBetweenLetters = 5;
    int spaceBetweenRows = 10;
    int spaceBetweenColumns = 20;
    // Builds one cell; WordBoardCell::Create unless a scene sets another.
    ObjectPool::Prefab wordBoardCellPrefab;

    ObjectPool wordBoardCellPool;
    ObjectPool columnContainerPool;
    ObjectPool rowContainerPool;
    ObjectPool cellContainerPool;
    GameObject* boardContainer = nullptr;
    std::map<std::string, std::vector<WordBoardCell*>> wordBoardCells;

    // Builds the templates, pools and container. Later calls do nothing.
    void Initialize() override;
    // Builds the list and restores progress without animation or coins.
    void Setup(ActiveLevel& level) override;
    void Clear() override;
    // Empty for a word that is not on the board.
    std::vector<WordBoardCell*> GetWordGridCells(const WordData& wordData) override;
    std::vector<WordBoardCell*> Cells() const override;

    // Words per column for n words with the current settings, first column first.
    std::vector<int> ColumnSizes(int n) const;
    // Column containers in use, left to right.
    const std::vector<GameObject*>& columns() const { return columns_; }

    // A list board filling parent (stretched over it), initialized.
    static WordBoardList& Create(GameObject& parent);

  private:
    void CreateWordList(ActiveLevel& level);
    std::vector<WordBoardCell*> CreateWordBoardCells(GameObject& row, const WordData& word,
                                                     int wordIndex, Color packColor);
    std::vector<GameObject*> columns_;
};

}  // namespace brenvik
