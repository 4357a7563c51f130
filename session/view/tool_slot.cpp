#include "session/view/tool_slot.hpp"

namespace drelko::session::view {

namespace {

// An empty strip that asks for no width but would like `natural`; laid above the button, it
// gives the slot that natural width while the button keeps its own minimum. (Boxes measure
// through their layout manager, so a box cannot simply report a different natural width.)
class NaturalWidth : public Gtk::Widget {
  public:
    explicit NaturalWidth(int natural) : natural_(natural) { set_can_target(false); }

  protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override {
        return Gtk::SizeRequestMode::CONSTANT_SIZE;
    }

    void measure_vfunc(Gtk::Orientation orientation, int, int& minimum, int& natural,
                       int& minimumBaseline, int& naturalBaseline) const override {
        minimum = 0;
        natural = orientation == Gtk::Orientation::HORIZONTAL ? natural_ : 0;
        minimumBaseline = naturalBaseline = -1;
    }

  private:
    int natural_;
};

}  // namespace

ToolSlot::ToolSlot(Gtk::Widget& button) : Gtk::Box(Gtk::Orientation::VERTICAL, 0) {
    add_css_class("hud-tool-slot");
    append(*Gtk::make_managed<NaturalWidth>(kMaxWidth));
    button.set_vexpand(true);
    append(button);
}

}  // namespace drelko::session::view
