#pragma once

#include <gtkmm.h>

namespace drelko::session::view {

// The place of one tool button in the bottom bar. In a homogeneous bar every slot gets an equal
// share of the width, at most kMaxWidth when there is room. The slot is itself pickable: when its
// button is disabled (and so no longer picked), the press lands on the slot and ends there
// instead of falling through to the table.
class ToolSlot : public Gtk::Box {
  public:
    static constexpr int kMaxWidth = 120;

    explicit ToolSlot(Gtk::Widget& button);
};

}  // namespace drelko::session::view
