#pragma once
// The headless script driver: reads one command per line and drives the real game through
// the engine, the same input path as a player's finger. `#` starts a comment. A command that is
// unknown or cannot be carried out prints {"error": "..."} and the run goes on; Run returns 1
// when any error was printed.
//
// Subsystems add their own commands and `state` keys through AddCommand / AddStateWriter, so
// the driver itself knows only the engine.
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/json_reader.h"

namespace brenvik {

class Button;
class Selectable;
class Engine;

class ScriptDriver {
public:
    using Args = std::vector<std::string>;
    // Carries out a command; returns an error text when it cannot.
    using Command = std::function<std::optional<std::string>(const Args& args)>;
    // Adds keys to the `state` object.
    using StateWriter = std::function<void(Json& state)>;

    explicit ScriptDriver(Engine& engine);

    void AddCommand(const std::string& name, Command command);
    void AddStateWriter(StateWriter writer);

    // Runs every line of in; writes answers to out. Returns the exit status.
    int Run(std::istream& in, std::ostream& out);
    // Runs one line; false when it printed an error.
    bool Execute(const std::string& line, std::ostream& out);

    Json State() const;
    Engine& engine() { return engine_; }

    // A run stops with an error once this many frames have passed (a hung script fails
    // instead of running for ever).
    void SetFrameBudget(long long frames) { frameBudget_ = frames; }
    // Longest tick one command may ask for.
    static constexpr double kMaxTickSeconds = 1e6;
    // Advances whole frames; error text when the budget is exhausted.
    std::optional<std::string> Tick(double seconds);
    bool budgetExceeded() const { return budgetExceeded_; }

    // Presses and releases on the centre of the active button whose object name (or the end
    // of its name path) is name, through the real pointer path; an error when it is missing,
    // not interactable or covered by something else. Of several buttons of that name, the one
    // a tap would reach is pressed; when none or more than one would be, the error names the
    // paths of all of them, so a name path can pick one.
    // A button inside a scroll list is first scrolled into view, as a player would.
    std::optional<std::string> TapButton(const std::string& name);
    // The screen point a tap on name would press, or why it would not land.
    std::optional<std::string> TapPoint(const std::string& name, Vector2& point);
    // Why TapButton(name) would fail now, or nullopt when its press would land (on *found
    // when given); scrolls a list item into view, as the tap does.
    std::optional<std::string> WhyNotTappable(const std::string& name, Selectable** found = nullptr);
    // Why a press on the centre of button would not reach it now (not active, not
    // interactable, covered by something else); nullopt when it would.
    std::optional<std::string> ButtonUnreachable(Selectable& button) const;
    // Names of the buttons a tap would reach now, in scene order.
    std::vector<std::string> ReachableButtons() const;
    // The same buttons themselves.
    std::vector<Selectable*> ReachableSelectables() const;

    // Argument helpers for commands: nullopt for text that is not a whole number, or a number
    // outside [lo, hi] (so a huge value is a usage error, never a silent overflow).
    static std::optional<double> ParseNumber(const std::string& text, double lo = -1e9,
                                             double hi = 1e9);
    static std::optional<int> ParseInt(const std::string& text);

private:
    void AddBuiltins();
    Engine& engine_;
    std::map<std::string, Command> commands_;
    std::vector<StateWriter> stateWriters_;
    long long frameBudget_ = 200000;
    long long framesRun_ = 0;
    bool budgetExceeded_ = false;
    bool quit_ = false;
    std::ostream* out_ = nullptr;  // where the running command answers
};

}  // namespace brenvik
