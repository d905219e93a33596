/*
 * Collects messages in a list created on first use; Take moves it out and leaves an empty one
 * behind.
 */
#include "online/shown_messages.h"

#include <utility>

namespace brenvik::ShownMessages {
namespace {
std::vector<ShownMessage>& List() {
    static std::vector<ShownMessage> list;
    return list;
}
}  // namespace

void Record(ShownMessage message) { List().push_back(std::move(message)); }
std::vector<ShownMessage> Take() { return std::exchange(List(), {}); }

}  // namespace brenvik::ShownMessages
