#pragma once
// Checks one level file against the rules every shipped level keeps: it parses with the game's
// own parser, its wheel and words are valid and in the dictionary, and a grid level is a tight,
// connected crossword whose every run of two or more letters is exactly one target.
#include <string>
#include <string_view>
#include <vector>

#include "level_check/content_rules.h"

namespace brenvik {

enum class LevelFaultKind {
    NotJson,
    BadType,
    MissingId,
    BadLetters,
    WheelSize,
    NoWords,
    ShortWord,
    NotSpellable,
    NotInDictionary,
    NoMeaning,
    Blocked,
    Barred,
    DuplicateWord,
    NoFullWord,
    InflectionPair,
    GridSize,
    OutsideGrid,
    GridNotTight,
    CrossingMismatch,
    StrayRun,
    Disconnected,
    BadCoinIndex,
    Unplayable,  // the game itself would leave the level out (LevelData::ContentErrors)
};

const char* FaultName(LevelFaultKind kind);

struct LevelFault {
    LevelFaultKind kind;
    std::string message;
};

// A parsed level's facts the catalogue checks and the reports need.
struct LevelSummary {
    std::string id;
    bool isList = false;
    std::string letters;
    std::vector<std::string> targets;  // lower case, in the parser's order
    int rows = 0, cols = 0;
    int bonusWords = 0;  // dictionary words of 3+ letters spellable from the wheel, not targets
};

std::vector<LevelFault> CheckLevel(std::string_view fileText, const ContentRules& rules,
                                   LevelSummary* summary = nullptr);

// True when word can be spelled from the letters, each letter used at most as often as it
// appears (both lower case).
bool SpellableFrom(std::string_view word, std::string_view letters);

}  // namespace brenvik
