#include "app/script_driver.h"

#include <cctype>
#include <cmath>
#include <iostream>
#include <sstream>

#include "platform/button.h"
#include "platform/selectable.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/web_requests.h"
#include "platform/layout_pass.h"
#include "platform/rect_transform.h"
#include "platform/utf8.h"
#include "platform/scroll_rect.h"

namespace brenvik {
namespace {

// Splits at runs of whitespace. There is no quoting, so an argument can't contain a space.
std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Builds the path root first by prepending each parent's name, giving for example
// "Canvas/Popup/Close".
std::string PathOf(const GameObject& obj) {
    std::string path = obj.name();
    for (const GameObject* p = obj.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// True when name is the object's name or a trailing part of its name path.
bool NameMatches(const GameObject& obj, const std::string& name) {
    if (obj.name() == name) return true;
    std::string path = PathOf(obj);
    // The character before the matched tail must be a slash, so that only whole path parts match:
    // for "Canvas/Popup/Close", "Popup/Close" matches, while "up/Close" doesn't because a 'p'
    // precedes it.
    return path == name || (path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
                            path[path.size() - name.size() - 1] == '/');
}

// A null obj, as when a raycast hits nothing, gives false.
bool IsSelfOrDescendant(const GameObject* obj, const GameObject* ancestor) {
    for (; obj; obj = obj->parent())
        if (obj == ancestor) return true;
    return false;
}

}  // namespace

ScriptDriver::ScriptDriver(Engine& engine) : engine_(engine) {
    // Frames are drawn only when a screenshot asks for one; nothing else looks at them.
    engine_.SetDrawEveryFrame(false);
    // The built-ins go in first, so a command registered later under the same name replaces the
    // built-in.
    AddBuiltins();
}

void ScriptDriver::AddCommand(const std::string& name, Command command) {
    commands_[name] = std::move(command);
}

void ScriptDriver::AddStateWriter(StateWriter writer) { stateWriters_.push_back(std::move(writer)); }

std::optional<double> ScriptDriver::ParseNumber(const std::string& text, double lo, double hi) {
    try {
        size_t used = 0;
        double v = std::stod(text, &used);
        // stod stops at the first character it can't use, so "5s" leaves used at 1 of 2 and is
        // refused. The range test is written as a negated "inside" check because NaN fails every
        // comparison and is thereby rejected too.
        if (used != text.size() || !(v >= lo && v <= hi)) return std::nullopt;
        return v;
    } catch (...) {
        // stod throws both for text that is no number and for one too large for a double; either
        // way the caller just sees no value.
        return std::nullopt;
    }
}

std::optional<int> ScriptDriver::ParseInt(const std::string& text) {
    try {
        size_t used = 0;
        long v = std::stol(text, &used);
        // The explicit bounds matter where long is wider than int: 3000000000 would parse there
        // but not fit the cast. Text such as "1.5" is refused because parsing stops at the dot.
        if (used != text.size() || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return static_cast<int>(v);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::string> ScriptDriver::Tick(double seconds) {
    if (!(seconds >= 0 && seconds <= kMaxTickSeconds))
        return "tick needs a time of 0 to " + std::to_string(static_cast<int>(kMaxTickSeconds)) +
               " seconds";
    const double step = engine_.clock().fixedStep();
    // Rounds to the nearest whole frame: with a step of 0.02, 0.035 seconds is 1.75 and runs 2
    // frames, while 0.009 is 0.45 and runs none.
    const long long frames = std::llround(seconds / step);
    for (long long i = 0; i < frames && !engine_.quitting(); ++i) {
        // Checked before each step, and framesRun_ carries over between calls: with a budget of
        // 100 and 90 frames already run, a tick of 20 frames runs 10 and then fails. The flag
        // makes Run stop reading the script.
        if (framesRun_ >= frameBudget_) {
            budgetExceeded_ = true;
            return "frame budget of " + std::to_string(frameBudget_) + " frames exhausted";
        }
        // Requests in flight get up to a frame of real time to finish, so that a headless run
        // keeps pace with the network instead of racing past the answers.
        if (WebRequests::SharedBusy()) WebRequests::Instance().WaitForCompletion(step);
        engine_.Step(step);
        ++framesRun_;
    }
    return std::nullopt;
}

Json ScriptDriver::State() const {
    Json state = Json::object();
    state["frame"] = engine_.clock().frameCount();
    state["time"] = std::round(engine_.clock().time() * 1000.0) / 1000.0;
    state["scene"] = engine_.sceneName();
    // Defaults for keys that writers may overwrite, so both are present even when no writer sets
    // them.
    state["screen"] = "";
    state["popups"] = Json::array();
    for (const StateWriter& w : stateWriters_) {
        // Repeated for each writer, so that one which changes the current scene doesn't affect the
        // next.
        if (engine_.scene()) Scene::SetCurrent(engine_.scene());
        w(state);
    }
    return state;
}

namespace {

// What a tap can press: buttons and switches (anything selectable that takes a click).
std::vector<Selectable*> Tappables(Scene& scene) {
    std::vector<Selectable*> out;
    for (Selectable* s : scene.FindObjectsOfType<Selectable>())
        if (dynamic_cast<IPointerClickHandler*>(s)) out.push_back(s);
    return out;
}

// Moves the scroll list holding button so that its centre is inside the list's view.
void ScrollIntoView(Selectable& button) {
    // The search starts at the parent, so a scroll component on the button itself isn't taken for
    // the list that holds it.
    GameObject* parent = button.gameObject().parent();
    ScrollRect* scroll = parent ? parent->GetComponentInParent<ScrollRect>() : nullptr;
    if (!scroll || !scroll->content) return;
    RectTransform& view = scroll->viewport ? *scroll->viewport : scroll->transform();
    const Vector2 centre = button.transform().WorldMatrix().Apply(button.transform().rect().center());
    const Vector2 local = view.WorldToLocal(centre);
    const Rect box = view.rect();
    const float half = button.transform().rect().height / 2;
    float dy = 0;
    // Shifts by just enough to bring the edge inside: in a view from 0 to 100, a button centred at
    // 120 with a half height of 10 reaches 130, so dy is -30. For a button taller than the view
    // the second test wins and lines up its lower edge.
    if (local.y + half > box.y + box.height) dy = (box.y + box.height) - (local.y + half);
    if (local.y - half < box.y) dy = box.y - (local.y - half);
    if (dy == 0) return;
    // Movement still under way could otherwise shift the content further after it has been placed.
    scroll->StopMovement();
    // The content is a child of the view: a shift in view space is a shift of its position.
    scroll->content->anchoredPosition.y += dy;
}

}  // namespace

// Gives the first reason a press at the button's centre would miss it, or nothing if it would
// land. It measures current positions, so callers run the layout beforehand.
std::optional<std::string> ScriptDriver::ButtonUnreachable(Selectable& target) const {
    if (!target.isActiveAndEnabled()) return "button " + target.gameObject().name() + " is not active";
    if (!target.IsInteractable()) return "button " + target.gameObject().name() + " is not interactable";
    Vector2 centre = engine_.mapping().CanvasToScreen(
        target.transform().WorldMatrix().Apply(target.transform().rect().center()));
    EventSystem* es = engine_.eventSystem();
    GameObject* top = es ? es->RaycastTop(centre) : nullptr;
    // The topmost hit may be a child of the button, such as its label, and still counts as the
    // button. Without an event system top stays null and the button is reported as unreachable.
    if (!IsSelfOrDescendant(top, &target.gameObject()))
        return "button " + target.gameObject().name() + " is covered by " +
               (top ? PathOf(*top) : std::string("nothing hit"));
    return std::nullopt;
}

std::vector<Selectable*> ScriptDriver::ReachableSelectables() const {
    std::vector<Selectable*> out;
    Scene* scene = engine_.scene();
    if (!scene) return out;
    RunLayout(*scene);
    for (Selectable* b : Tappables(*scene))
        if (!ButtonUnreachable(*b)) out.push_back(b);
    return out;
}

std::vector<std::string> ScriptDriver::ReachableButtons() const {
    std::vector<std::string> names;
    for (Selectable* b : ReachableSelectables()) names.push_back(b->gameObject().name());
    return names;
}

std::optional<std::string> ScriptDriver::WhyNotTappable(const std::string& name, Selectable** found) {
    Scene* scene = engine_.scene();
    if (!scene) return "no scene loaded";
    std::vector<Selectable*> matches;
    for (Selectable* b : Tappables(*scene))
        if (b->isActiveAndEnabled() && NameMatches(b->gameObject(), name)) matches.push_back(b);
    if (matches.empty()) return "no active button named " + name;
    Selectable* target = matches.front();
    if (matches.size() > 1) {
        // Several of that name (a screen hidden behind the shown one has its own): the one a
        // press would land on, as a player sees it.
        RunLayout(*scene);
        std::vector<Selectable*> reached;
        for (Selectable* b : matches)
            if (!ButtonUnreachable(*b)) reached.push_back(b);
        if (reached.size() != 1) {
            std::string paths;
            for (Selectable* b : matches) paths += (paths.empty() ? "" : ", ") + PathOf(b->gameObject());
            return "tap: " + name + " is ambiguous (" +
                   (reached.empty() ? std::string("none can be reached") : std::to_string(reached.size()) + " can be reached") +
                   "): " + paths;
        }
        target = reached.front();
    }
    if (!target->IsInteractable()) return "button " + name + " is not interactable";
    RunLayout(*scene);
    ScrollIntoView(*target);
    RunLayout(*scene);
    if (auto why = ButtonUnreachable(*target)) return why;
    if (found) *found = target;
    return std::nullopt;
}

std::optional<std::string> ScriptDriver::TapPoint(const std::string& name, Vector2& point) {
    Selectable* target = nullptr;
    if (auto why = WhyNotTappable(name, &target)) return why;
    point = engine_.mapping().CanvasToScreen(
        target->transform().WorldMatrix().Apply(target->transform().rect().center()));
    return std::nullopt;
}

std::optional<std::string> ScriptDriver::TapButton(const std::string& name) {
    Vector2 centre;
    if (auto why = TapPoint(name, centre)) return why;
    engine_.PointerDown(centre);
    engine_.PointerUp(centre);
    return std::nullopt;
}

void ScriptDriver::AddBuiltins() {
    AddCommand("tick", [this](const Args& a) -> std::optional<std::string> {
        if (a.size() != 1) return "usage: tick SECONDS";
        auto s = ParseNumber(a[0], 0, kMaxTickSeconds);
        if (!s)
            return "usage: tick SECONDS (a number from 0 to " +
                   std::to_string(static_cast<int>(kMaxTickSeconds)) + "): " + a[0];
        return Tick(*s);
    });
    auto pointer = [this](void (Engine::*fn)(Vector2), const char* name) {
        return [this, fn, name](const Args& a) -> std::optional<std::string> {
            if (a.size() != 2) return std::string("usage: ") + name + " X Y";
            // Far beyond any screen, yet well inside what a float holds.
            constexpr double kFar = 1e6;
            auto x = ParseNumber(a[0], -kFar, kFar), y = ParseNumber(a[1], -kFar, kFar);
            if (!x || !y) return std::string("usage: ") + name + " X Y (pixels, at most 1000000 away)";
            (engine_.*fn)({static_cast<float>(*x), static_cast<float>(*y)});
            return std::nullopt;
        };
    };
    AddCommand("down", pointer(&Engine::PointerDown, "down"));
    AddCommand("move", pointer(&Engine::PointerMove, "move"));
    AddCommand("up", pointer(&Engine::PointerUp, "up"));
    AddCommand("key", [this](const Args& a) -> std::optional<std::string> {
        static const char* usage = "usage: key back|enter|backspace|escape|space|LETTER";
        if (a.size() != 1) return usage;
        std::string key = a[0];
        if (key == "back") {
            engine_.BackKey();
            return std::nullopt;
        }
        // One letter, in either case, or a named key; the same path as the window's keys.
        if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0])))
            key[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
        else if (key != "enter" && key != "backspace" && key != "escape" && key != "space")
            return usage;
        engine_.KeyPress(key);
        return std::nullopt;
    });
    AddCommand("pause", [this](const Args&) -> std::optional<std::string> {
        engine_.Pause(true);
        return std::nullopt;
    });
    AddCommand("resume", [this](const Args&) -> std::optional<std::string> {
        engine_.Pause(false);
        return std::nullopt;
    });
    AddCommand("quit", [this](const Args&) -> std::optional<std::string> {
        engine_.Quit();
        quit_ = true;
        return std::nullopt;
    });
    AddCommand("tap", [this](const Args& a) -> std::optional<std::string> {
        if (a.size() != 1) return "usage: tap NAME";
        return TapButton(a[0]);
    });
    // `where NAME`: the screen pixel a tap on NAME would press now, for driving the game in a
    // window from a rehearsal of the same run.
    AddCommand("where", [this](const Args& a) -> std::optional<std::string> {
        if (a.size() != 1) return "usage: where NAME";
        Vector2 point;
        if (auto why = TapPoint(a[0], point)) return why;
        *out_ << JsonText(Json{{"where", a[0]}, {"x", point.x}, {"y", point.y}}) << std::endl;
        return std::nullopt;
    });
    AddCommand("state", [this](const Args&) -> std::optional<std::string> {
        *out_ << JsonText(State()) << std::endl;
        return std::nullopt;
    });
    AddCommand("screenshot", [this](const Args& a) -> std::optional<std::string> {
        if (a.size() != 1) return "usage: screenshot FILE";
        engine_.DrawFull();
        if (!engine_.SaveScreenshot(a[0])) return "cannot write screenshot " + a[0];
        return std::nullopt;
    });
}

bool ScriptDriver::Execute(const std::string& rawLine, std::ostream& out) {
    // Kept for the state command, whose handler receives only its arguments and prints through
    // this pointer.
    out_ = &out;
    // Everything from the first '#' on is a comment; without one, find gives npos and substr keeps
    // the whole line. Blank and comment-only lines count as success, even after quitting.
    std::string line = rawLine.substr(0, rawLine.find('#'));
    Args words = SplitWords(line);
    if (words.empty()) return true;
    if (quit_ || engine_.quitting()) {
        out << JsonText(Json{{"error", "the game has quit; ignored: " + words[0]}}) << std::endl;
        return false;
    }
    auto it = commands_.find(words[0]);
    std::optional<std::string> error;
    if (it == commands_.end()) {
        error = "unknown command: " + words[0];
    } else {
        Args args(words.begin() + 1, words.end());
        if (engine_.scene()) Scene::SetCurrent(engine_.scene());
        error = it->second(args);
    }
    if (error) {
        out << JsonText(Json{{"error", *error}}) << std::endl;
        return false;
    }
    return true;
}

int ScriptDriver::Run(std::istream& in, std::ostream& out) {
    bool ok = true;
    bool first = true;
    for (std::string line; std::getline(in, line);) {
        // A script saved by an editor may start with a byte-order mark or end lines with CR.
        if (first) line = std::string(Utf8::WithoutByteOrderMark(line));
        first = false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Execute stands on the left of && so that later lines still run after a failure; a single
        // failed line is enough to make the exit code 1.
        ok = Execute(line, out) && ok;
        if (budgetExceeded_) break;
    }
    // A script that ends without a quit command, or is cut short by the frame budget, still shuts
    // the engine down.
    if (!engine_.quitting()) engine_.Quit();
    return ok ? 0 : 1;
}

}  // namespace brenvik
