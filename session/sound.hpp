#pragma once

#include <string_view>

namespace drelko::session {

// The game's sound effects and music as the controller sees them. This base is silent; the
// synthesizer is `sound::SoundEngine` (session/sound/). The operations are virtual so that a
// recording double can stand in.
class Sound {
  public:
    virtual ~Sound() = default;

    // Lets audio start; called on the player's first input.
    virtual void unlock() {}
    // Plays a named effect: "card", "flip", "found", "shuffle", "nope", "ui", "win".
    virtual void play(std::string_view /*effect*/) {}
    virtual void setSound(bool /*on*/) {}
    virtual void setMusic(bool /*on*/) {}
};

}  // namespace drelko::session
