#include "ui/wrap_row.hpp"

#include <algorithm>

namespace drelko::ui {

WrapRow::WrapRow(int gap) : gap_(gap) {
    // Built managed, this widget is disposed by GTK before its C++ side ends; the children must
    // go at disposal, or GTK finds them still attached when it finalizes the widget.
    signal_destroy().connect([this] { releaseChildren(); });
}

WrapRow::~WrapRow() {
    releaseChildren();
}

void WrapRow::releaseChildren() {
    for (Gtk::Widget* child : children_) child->unparent();
    children_.clear();
}

void WrapRow::append(Gtk::Widget& child) {
    children_.push_back(&child);
    child.set_parent(*this);
}

std::vector<WrapRow::Placed> WrapRow::place(int width, std::vector<int>& lineHeights) const {
    std::vector<Placed> placed;
    placed.reserve(children_.size());
    lineHeights.clear();
    int x = 0;
    for (Gtk::Widget* child : children_) {
        int minimum = 0;
        int natural = 0;
        int ignored = 0;
        child->measure(Gtk::Orientation::HORIZONTAL, -1, minimum, natural, ignored, ignored);
        // A child wider than the whole row gets the row and no more (never less than it needs).
        const int childWidth = std::max(minimum, std::min(natural, width));
        if (lineHeights.empty() || (x > 0 && x + childWidth > width)) {
            lineHeights.push_back(0);
            x = 0;
        }
        int height = 0;
        child->measure(Gtk::Orientation::VERTICAL, childWidth, height, ignored, ignored, ignored);
        lineHeights.back() = std::max(lineHeights.back(), height);
        placed.push_back({x, static_cast<int>(lineHeights.size()) - 1, childWidth});
        x += childWidth + gap_;
    }
    return placed;
}

int WrapRow::linesAt(int width) const {
    std::vector<int> heights;
    place(width, heights);
    return static_cast<int>(heights.size());
}

Gtk::SizeRequestMode WrapRow::get_request_mode_vfunc() const {
    return Gtk::SizeRequestMode::HEIGHT_FOR_WIDTH;
}

void WrapRow::measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                            int& minimumBaseline, int& naturalBaseline) const {
    minimumBaseline = naturalBaseline = -1;
    minimum = natural = 0;
    if (children_.empty()) return;
    if (orientation == Gtk::Orientation::HORIZONTAL) {
        // At its narrowest every child has a line of its own; at ease they all share one.
        int count = 0;
        for (Gtk::Widget* child : children_) {
            int childMin = 0;
            int childNat = 0;
            int ignored = 0;
            child->measure(orientation, -1, childMin, childNat, ignored, ignored);
            minimum = std::max(minimum, childMin);
            natural += childNat + (count++ > 0 ? gap_ : 0);
        }
        return;
    }
    std::vector<int> heights;
    place(forSize < 0 ? 0 : forSize, heights);
    for (const int line : heights) minimum += line;
    minimum += gap_ * (static_cast<int>(heights.size()) - 1);
    natural = minimum;
}

void WrapRow::size_allocate_vfunc(int width, int, int) {
    std::vector<int> heights;
    const std::vector<Placed> placed = place(width, heights);
    std::vector<int> tops(heights.size(), 0);
    for (std::size_t line = 1; line < heights.size(); ++line) {
        tops[line] = tops[line - 1] + heights[line - 1] + gap_;
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        const Placed& p = placed[i];
        const auto line = static_cast<std::size_t>(p.line);
        children_[i]->size_allocate(Gtk::Allocation(p.x, tops[line], p.width, heights[line]), -1);
    }
}

}  // namespace drelko::ui
