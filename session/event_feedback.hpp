#pragma once

#include <string_view>

#include "engine/event.hpp"

namespace drelko::session {

// What the player hears and reads when the game reports an event; empty parts mean none.
struct Feedback {
    std::string_view sound;
    std::string_view toast;

    friend bool operator==(const Feedback&, const Feedback&) = default;
};

Feedback feedbackOf(engine::EventKind kind);

}  // namespace drelko::session
