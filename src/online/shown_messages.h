#pragma once
// A record of every message the online side has put on screen (server messages, push
// messages, notices), so that the script driver can say what a player has seen.
#include <string>
#include <vector>

namespace brenvik {

struct ShownMessage {
    std::string type;  // "S", "L", "P", "push", "signIn" or "dailyPuzzle"
    std::string title;
    std::string body;
};

namespace ShownMessages {
void Record(ShownMessage message);
// Everything recorded since the last call.
std::vector<ShownMessage> Take();
}  // namespace ShownMessages

}  // namespace brenvik
