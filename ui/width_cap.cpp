#include "ui/width_cap.hpp"

#include <algorithm>
#include <cmath>

namespace drelko::ui {

WidthCap::WidthCap(double share, int maxWidth) : share_(share), maxWidth_(maxWidth) {}

WidthCap::~WidthCap() {
    if (child_ != nullptr) child_->unparent();
}

void WidthCap::setChild(Gtk::Widget* child) {
    if (child_ == child) return;
    if (child_ != nullptr) child_->unparent();
    child_ = child;
    if (child_ != nullptr) child_->set_parent(*this);
    queue_resize();
}

int WidthCap::stripWidth(int width) const {
    int childMin = 0;
    int childNat = 0;
    int ignored = 0;
    child_->measure(Gtk::Orientation::HORIZONTAL, -1, childMin, childNat, ignored, ignored);
    const int capped = std::min(static_cast<int>(std::floor(width * share_)), maxWidth_);
    return std::max(capped, childMin);
}

// An overlay gives its layers at least their minimum height for their minimum width; for a
// column of wrapped text squeezed to its narrowest that would be far taller than the window.
void WidthCap::measure_vfunc(Gtk::Orientation, int, int& minimum, int& natural,
                             int& minimumBaseline, int& naturalBaseline) const {
    minimum = natural = 0;
    minimumBaseline = naturalBaseline = -1;
}

void WidthCap::size_allocate_vfunc(int width, int height, int) {
    if (child_ == nullptr || !child_->get_visible()) return;
    const int strip = stripWidth(width);
    int minimum = 0;
    int natural = 0;
    int ignored = 0;
    child_->measure(Gtk::Orientation::VERTICAL, strip, minimum, natural, ignored, ignored);
    // In a window too low for the child, it keeps its height and hangs from the top.
    child_->size_allocate(Gtk::Allocation((width - strip) / 2, 0, strip, std::max(height, minimum)),
                          -1);
}

}  // namespace drelko::ui
