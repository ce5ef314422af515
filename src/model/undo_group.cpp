// Recording changes into one step of the history.
#include <algorithm>
#include <memory>

#include "model/commands.h"
#include "model/jc_do.h"

namespace {

uint64_t addressKey(int32_t x, int32_t y) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}

}  // namespace

void JCDo::UndoGroup::forgetIndex() {
    // Swapped out rather than cleared, so that a committed step keeps no buckets.
    std::unordered_map<uint64_t, JCBaseCommand*>().swap(index.commands);
    index.synced = 0;
}

void JCDo::UndoGroup::syncIndex() {
    if (index.synced > commands.size()) {
        forgetIndex();
    }
    for (size_t i = index.synced; i < commands.size(); ++i) {
        if (auto* dot = dynamic_cast<JCDotCommand*>(commands[i].get())) {
            index.commands[addressKey(dot->x, dot->y)] = dot;
        }
    }
    index.synced = commands.size();
}

void JCDo::UndoGroup::addDotCommand(JCDo* solution, int32_t x, int32_t y, int32_t value) {
    auto command = std::make_unique<JCDotCommand>(solution, x, y, value);
    if (command->isEmpty()) {
        return;
    }
    syncIndex();
    const uint64_t key = addressKey(x, y);
    const auto found = index.commands.find(key);
    if (found == index.commands.end()) {
        index.commands.emplace(key, command.get());
        commands.push_back(std::move(command));
        index.synced = commands.size();
        return;
    }
    auto& earlier = static_cast<JCDotCommand&>(*found->second);
    earlier.value = command->value;
    if (!earlier.isEmpty()) {
        return;
    }
    // Back to the value before the group: the address leaves the step. The command is looked
    // for from the end, where a change just undone by the user sits.
    const JCBaseCommand* target = found->second;
    index.commands.erase(found);
    const auto at = std::find_if(commands.rbegin(), commands.rend(),
                                 [target](const auto& c) { return c.get() == target; });
    if (at != commands.rend()) {
        commands.erase(std::next(at).base());
    }
    index.synced = commands.size();
}

std::vector<PhilPath> JCDo::UndoGroup::getPhilPathes() const {
    std::vector<PhilPath> paths;
    for (const auto& command : commands) {
        if (const auto* path = dynamic_cast<const JCPathCommand*>(command.get())) {
            paths.push_back(path->path);
        }
    }
    return paths;
}
