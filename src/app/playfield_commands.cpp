#include "app/playfield_commands.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/script_driver.h"
#include "core/game_controller.h"
#include "platform/button.h"
#include "platform/canvas_group.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/layout_pass.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "playfield/letter_wheel.h"
#include "playfield/selected_letters.h"
#include "playfield/word_board_grid.h"
#include "playfield/word_board_list.h"

namespace brenvik {
namespace {

using Args = ScriptDriver::Args;
using Result = std::optional<std::string>;

// The name of the game screen's shuffle button.
constexpr const char* kShuffleButtonName = "ShuffleButton";

// Screen pixel of the centre of a rectangle.
Vector2 ScreenCentre(Engine& engine, const RectTransform& rect) {
    return engine.mapping().CanvasToScreen(rect.WorldMatrix().Apply(rect.rect().center()));
}

// Error text unless a press at px goes to target: the nearest T above the topmost object hit
// there must be target itself (something drawn over it would take the press instead).
template <class T>
Result PressReaches(Engine& engine, Vector2 px, const T& target, const std::string& what) {
    EventSystem* events = engine.eventSystem();
    if (!events) return "no event system in the scene";
    GameObject* top = events->RaycastTop(px);
    if (top && top->GetComponentInParent<T>() == &target) return std::nullopt;
    return what + " is covered by " + (top ? top->name() : std::string("nothing"));
}

LetterWheel* ActiveWheel(Scene& scene) {
    LetterWheel* wheel = scene.FindObjectOfType<LetterWheel>();
    return wheel && wheel->isActiveAndEnabled() ? wheel : nullptr;
}

bool SameLetter(const std::string& a, char b) {
    return a.size() == 1 && std::tolower(static_cast<unsigned char>(a[0])) ==
                                std::tolower(static_cast<unsigned char>(b));
}

std::string Quoted(const LetterUI& letter) {
    return "'" + letter.Letter() + "'";
}

// Error text unless, at each point of the path, the wheel would add exactly the planned letter:
// it adds every unselected letter within its pick distance of the point.
Result CheckPath(const LetterWheel& wheel, const std::vector<LetterUI*>& path,
                 const std::vector<Vector2>& localPoints) {
    for (size_t i = 0; i < path.size(); ++i) {
        const auto selected = path.begin() + static_cast<std::ptrdiff_t>(i);
        bool reached = false;
        for (LetterUI* letter : wheel.letterUIs) {
            if (std::find(path.begin(), selected, letter) != selected) continue;
            if (Vector2::Distance(letter->transform().anchoredPosition, localPoints[i]) >
                wheel.selectThreshold)
                continue;
            if (letter != path[i])
                return "spell: at " + Quoted(*path[i]) + " the wheel would also pick " +
                       Quoted(*letter) + "; its letters are too close for its pick distance";
            reached = true;
        }
        if (!reached) return "spell: the wheel would not pick " + Quoted(*path[i]);
    }
    return std::nullopt;
}

Result Spell(Engine& engine, const Args& a) {
    if (a.size() != 1) return "usage: spell WORD";
    Scene* scene = engine.scene();
    if (!scene) return "no scene loaded";
    LetterWheel* wheel = ActiveWheel(*scene);
    if (!wheel) return "spell: there is no letter wheel";
    if (wheel->isAnimatingLetters) return "spell: the wheel is shuffling";
    if (wheel->state == LetterWheel::State::Selecting) return "spell: a finger is already down";
    EventSystem* events = engine.eventSystem();
    if (!events) return "no event system in the scene";
    const std::string& word = a[0];

    // Plan and check the whole path first: a word the wheel cannot be made to spell sends no
    // input at all, so nothing is judged.
    std::vector<LetterUI*> path;
    for (char ch : word) {
        auto it = std::find_if(wheel->letterUIs.begin(), wheel->letterUIs.end(), [&](LetterUI* l) {
            return SameLetter(l->Letter(), ch) &&
                   std::find(path.begin(), path.end(), l) == path.end();
        });
        if (it == wheel->letterUIs.end())
            return "spell: no free letter '" + std::string(1, ch) + "' on the wheel for " + word;
        path.push_back(*it);
    }
    RunLayout(*scene);
    std::vector<Vector2> points, localPoints;
    for (LetterUI* l : path) {
        points.push_back(ScreenCentre(engine, l->transform()));
        // Where the wheel will see the point, converted as its own input handling does.
        std::optional<Vector2> local = ScreenPointToLocalPointInRectangle(
            wheel->transform(), points.back(), events->screenMapping());
        if (!local) return "spell: " + Quoted(*l) + " is not on the screen";
        localPoints.push_back(*local);
    }
    if (Result bad = CheckPath(*wheel, path, localPoints)) return bad;
    if (Result covered = PressReaches(engine, points[0], *wheel, "the wheel"))
        return "spell: " + *covered;

    std::string wanted;
    for (size_t i = 0; i < path.size(); ++i) {
        if (i == 0)
            engine.PointerDown(points[0]);
        else
            engine.PointerMove(points[i]);
        wanted += path[i]->Letter();
        const std::string got = wheel->GetSelectedWord();
        if (got != wanted) {
            // Lift the finger off an emptied selection: the wrong word is never judged.
            wheel->CancelSelection();
            engine.PointerUp(points[i]);
            return "spell: the wheel selected \"" + got + "\" instead of \"" + wanted +
                   "\"; cancelled";
        }
    }
    engine.PointerUp(points.back());
    return std::nullopt;
}

Result Shuffle(ScriptDriver& driver, const Args& a) {
    if (!a.empty()) return "usage: shuffle";
    Scene* scene = driver.engine().scene();
    if (!scene) return "no scene loaded";
    for (Button* b : scene->FindObjectsOfType<Button>())
        if (b->isActiveAndEnabled() && b->gameObject().name() == kShuffleButtonName) {
            if (Result error = driver.TapButton(kShuffleButtonName)) return "shuffle: " + *error;
            return std::nullopt;
        }
    LetterWheel* wheel = ActiveWheel(*scene);
    if (!wheel) return "shuffle: there is no shuffle button and no letter wheel";
    wheel->Scramble();
    return std::nullopt;
}

// The cell at (row, col) of the board that shows the current level, or nullptr; `board` tells
// whether any board shows one.
WordBoardCell* FindCell(Scene& scene, int row, int col, bool& board) {
    board = false;
    for (WordBoardGrid* grid : scene.FindObjectsOfType<WordBoardGrid>())
        if (grid->level()) {
            board = true;
            return grid->CellAt(row, col);
        }
    for (WordBoardList* list : scene.FindObjectsOfType<WordBoardList>())
        if (list->level()) {
            board = true;
            for (auto& [word, cells] : list->wordBoardCells)
                for (WordBoardCell* c : cells)
                    if (c->Row == row && c->Col == col) return c;
            return nullptr;
        }
    return nullptr;
}

Result TapCell(Engine& engine, const Args& a) {
    if (a.size() != 2) return "usage: cell ROW COL";
    auto row = ScriptDriver::ParseInt(a[0]), col = ScriptDriver::ParseInt(a[1]);
    if (!row || !col) return "cell: not a cell position";
    Scene* scene = engine.scene();
    if (!scene) return "no scene loaded";
    bool board = false;
    WordBoardCell* cell = FindCell(*scene, *row, *col, board);
    if (!board) {
        GameController* gc = GameController::Instance();
        if (!gc || !gc->CurrentActiveLevel()) return "cell: no level has been started";
        gc->OnWordGridCellClicked(*row, *col);
        return std::nullopt;
    }
    if (!cell) return "cell: the board has no cell at " + a[0] + " " + a[1];
    RunLayout(*scene);
    Vector2 px = ScreenCentre(engine, cell->transform());
    if (Result covered = PressReaches(engine, px, *cell, "the cell")) return "cell: " + *covered;
    engine.PointerDown(px);
    engine.PointerUp(px);
    return std::nullopt;
}

}  // namespace

void RegisterPlayfieldCommands(ScriptDriver& driver) {
    Engine& engine = driver.engine();
    driver.AddCommand("spell", [&engine](const Args& a) { return Spell(engine, a); });
    driver.AddCommand("shuffle", [&driver](const Args& a) { return Shuffle(driver, a); });
    driver.AddCommand("cell", [&engine](const Args& a) { return TapCell(engine, a); });
    driver.AddStateWriter([&engine](Json& state) {
        Scene* scene = engine.scene();
        if (!scene) return;
        LetterWheel* wheel = ActiveWheel(*scene);
        state["wheel"] = wheel ? wheel->LettersInPlaceOrder() : std::string();
        // Where a finger finds each letter: [[letter, x, y], ...] in screen pixels.
        Json points = Json::array();
        if (wheel)
            for (LetterUI* letter : wheel->letterUIs) {
                const Vector2 at = ScreenCentre(engine, letter->transform());
                points.push_back({letter->Letter(), std::round(at.x), std::round(at.y)});
            }
        state["wheelPoints"] = std::move(points);
        SelectedLetters* box = scene->FindObjectOfType<SelectedLetters>(true);
        if (box && box->selectedLettersText) {
            // What the box shows: nothing once the letters or the box have faded out.
            bool shown = box->container && box->container->activeInHierarchy();
            if (CanvasGroup* group = shown ? box->container->GetComponent<CanvasGroup>() : nullptr)
                shown = group->alpha > 0.01f;
            shown = shown && box->selectedLettersText->color.a > 0.01f;
            state["selected"] = shown ? box->letters() : std::string();
        } else
            state["selected"] = wheel ? wheel->GetSelectedWord() : std::string();
    });
}

}  // namespace brenvik
