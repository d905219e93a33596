#include "app/playfield_commands.h"

#include <algorithm>
#include <cctype>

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

bool IsSelfOrDescendant(const GameObject* obj, const GameObject* ancestor) {
    for (; obj; obj = obj->parent())
        if (obj == ancestor) return true;
    return false;
}

// Screen pixel of the centre of a rectangle.
Vector2 ScreenCentre(Engine& engine, const RectTransform& rect) {
    return engine.mapping().CanvasToScreen(rect.WorldMatrix().Apply(rect.rect().center()));
}

// Error text when something else than `target` would take a press at px.
Result CoveredCheck(Engine& engine, Vector2 px, const GameObject& target, const std::string& what) {
    EventSystem* events = engine.eventSystem();
    if (!events) return "no event system in the scene";
    GameObject* top = events->RaycastTop(px);
    if (!IsSelfOrDescendant(top, &target))
        return what + " is covered by " + (top ? top->name() : std::string("nothing"));
    return std::nullopt;
}

LetterWheel* ActiveWheel(Scene& scene) {
    LetterWheel* wheel = scene.FindObjectOfType<LetterWheel>();
    return wheel && wheel->isActiveAndEnabled() ? wheel : nullptr;
}

bool SameLetter(const std::string& a, char b) {
    return a.size() == 1 && std::tolower(static_cast<unsigned char>(a[0])) ==
                                std::tolower(static_cast<unsigned char>(b));
}

Result Spell(Engine& engine, const Args& a) {
    if (a.size() != 1) return "usage: spell WORD";
    Scene* scene = engine.scene();
    if (!scene) return "no scene loaded";
    LetterWheel* wheel = ActiveWheel(*scene);
    if (!wheel) return "spell: there is no letter wheel";
    if (wheel->isAnimatingLetters) return "spell: the wheel is shuffling";
    if (wheel->state == LetterWheel::State::Selecting) return "spell: a finger is already down";
    const std::string& word = a[0];

    // Plan the whole path first, so a letter missing from the wheel sends no input at all.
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
    std::vector<Vector2> points;
    for (LetterUI* l : path) points.push_back(ScreenCentre(engine, l->transform()));
    if (Result covered = CoveredCheck(engine, points[0], wheel->gameObject(), "the wheel"))
        return "spell: " + *covered;

    engine.PointerDown(points[0]);
    for (size_t i = 1; i < points.size(); ++i) engine.PointerMove(points[i]);
    std::string got = wheel->GetSelectedWord();
    std::string wanted;
    for (LetterUI* l : path) wanted += l->Letter();
    engine.PointerUp(points.back());
    if (got != wanted)
        return "spell: the wheel selected \"" + got + "\" instead of \"" + wanted + "\"";
    return std::nullopt;
}

Result Shuffle(Engine& engine, const Args& a) {
    if (!a.empty()) return "usage: shuffle";
    Scene* scene = engine.scene();
    if (!scene) return "no scene loaded";
    for (Button* b : scene->FindObjectsOfType<Button>()) {
        if (b->gameObject().name() != kShuffleButtonName || !b->isActiveAndEnabled()) continue;
        if (!b->IsInteractable())
            return std::string("shuffle: the shuffle button is not interactable");
        Vector2 px = ScreenCentre(engine, b->transform());
        if (Result covered = CoveredCheck(engine, px, b->gameObject(), "the shuffle button"))
            return "shuffle: " + *covered;
        engine.PointerDown(px);
        engine.PointerUp(px);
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
        if (!gc || !gc->CurrentActiveLevel) return "cell: no level has been started";
        gc->OnWordGridCellClicked(*row, *col);
        return std::nullopt;
    }
    if (!cell) return "cell: the board has no cell at " + a[0] + " " + a[1];
    RunLayout(*scene);
    Vector2 px = ScreenCentre(engine, cell->transform());
    if (Result covered = CoveredCheck(engine, px, cell->gameObject(), "the cell"))
        return "cell: " + *covered;
    engine.PointerDown(px);
    engine.PointerUp(px);
    return std::nullopt;
}

}  // namespace

void RegisterPlayfieldCommands(ScriptDriver& driver) {
    Engine& engine = driver.engine();
    driver.AddCommand("spell", [&engine](const Args& a) { return Spell(engine, a); });
    driver.AddCommand("shuffle", [&engine](const Args& a) { return Shuffle(engine, a); });
    driver.AddCommand("cell", [&engine](const Args& a) { return TapCell(engine, a); });
    driver.AddStateWriter([&engine](Json& state) {
        Scene* scene = engine.scene();
        if (!scene) return;
        LetterWheel* wheel = ActiveWheel(*scene);
        state["wheel"] = wheel ? wheel->LettersInPlaceOrder() : std::string();
        SelectedLetters* box = scene->FindObjectOfType<SelectedLetters>(true);
        if (box && box->selectedLettersText) {
            // What the box shows: nothing once the letters or the box have faded out.
            bool shown = box->container && box->container->activeInHierarchy();
            if (CanvasGroup* group = shown ? box->container->GetComponent<CanvasGroup>() : nullptr)
                shown = group->alpha > 0.01f;
            shown = shown && box->selectedLettersText->color.a > 0.01f;
            state["selected"] = shown ? box->selectedLettersText->text : std::string();
        } else
            state["selected"] = wheel ? wheel->GetSelectedWord() : std::string();
    });
}

}  // namespace brenvik
