#pragma once

#include <optional>

namespace kit {

// The transport commands of now playing. Each value is the command's number, the same that
// sources list among what they take and that the media bridge reads on its input.
enum class MediaCommand : int {
    play = 0,
    pause = 1,
    toggle = 2,
    next = 4,
    previous = 5,
    skipForward = 17,
    skipBackward = 18,
    seek = 24,
};

// Whether a player driven by the helper's one-shot form takes the command as such: the
// interval skips and seeking go by position instead.
constexpr bool isOneShotCommand(MediaCommand command)
{
    switch (command) {
    case MediaCommand::play:
    case MediaCommand::pause:
    case MediaCommand::toggle:
    case MediaCommand::next:
    case MediaCommand::previous:
        return true;
    case MediaCommand::skipForward:
    case MediaCommand::skipBackward:
    case MediaCommand::seek:
        return false;
    }
    return false;
}

} // namespace kit
