#pragma once

#include <gtkmm.h>

namespace drelko::ui {

// A centred column at most `maxWidth` pixels wide and as tall as its place (or as its child
// needs, whichever is more), for use inside a scroller: unlike WidthCap it asks for the size its
// child needs at the capped width, so the scroller knows how far there is to scroll.
class ColumnCap : public Gtk::Widget {
  public:
    explicit ColumnCap(int maxWidth);
    ~ColumnCap() override;
    ColumnCap(const ColumnCap&) = delete;
    ColumnCap& operator=(const ColumnCap&) = delete;

    // Replaces the child (which must outlive this widget or be replaced first); null for none.
    void setChild(Gtk::Widget* child);
    Gtk::Widget* child() const { return child_; }

  protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                       int& minimumBaseline, int& naturalBaseline) const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;

  private:
    void releaseChild();
    int stripWidth(int width) const;

    int maxWidth_;
    Gtk::Widget* child_ = nullptr;
};

}  // namespace drelko::ui
