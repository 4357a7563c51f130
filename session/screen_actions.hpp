#pragma once

#include <string_view>

namespace drelko::session {

// The controller's operations that the screens invoke.
class ScreenActions {
  public:
    virtual ~ScreenActions() = default;

    virtual void play(std::string_view modeKey) = 0;
    virtual void daily() = 0;
    virtual void resumeSaved() = 0;
    // Saves the profile and hands the sound settings over.
    virtual void persist() = 0;
    virtual void menu() = 0;
    virtual void newGame() = 0;
    virtual void undo() = 0;
    virtual void hint() = 0;
    virtual void finish() = 0;
    virtual void restartDeal() = 0;
    // Re-applies hand, felt and card back and lays the table out again.
    virtual void setTheme() = 0;
};

}  // namespace drelko::session
