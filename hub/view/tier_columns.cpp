/*
 * Lays children out in a single row: the first columns have fixed widths and the rest share what
 * remains equally. A child's place in the order of append calls decides its column. measure_vfunc
 * and size_allocate_vfunc both take positions from columnsAt, so heights are measured at the
 * widths later allocated.
 */
#include "hub/view/tier_columns.hpp"

#include <algorithm>
#include <numeric>

namespace drelko::hub::view {

TierColumns::TierColumns(std::vector<int> fixedWidths, int sharedColumns, int gap)
    : fixed_(std::move(fixedWidths)), shared_(sharedColumns), gap_(gap) {
    // Built managed, this widget is disposed before its C++ side ends; the children go then.
    signal_destroy().connect([this] { releaseChildren(); });
}

TierColumns::~TierColumns() {
    releaseChildren();
}

void TierColumns::releaseChildren() {
    // Runs from the destroy signal and again from the destructor; clearing the list leaves the
    // second run nothing to unparent.
    for (Gtk::Widget* child : children_) child->unparent();
    children_.clear();
}

void TierColumns::append(Gtk::Widget& child) {
    children_.push_back(&child);
    child.set_parent(*this);
}

int TierColumns::fixedTotal() const {
    return std::accumulate(fixed_.begin(), fixed_.end(), 0);
}

int TierColumns::widestSharedMinimum() const {
    int widest = 0;
    // Starts past the fixed columns, whose widths do not depend on their children.
    for (std::size_t i = fixed_.size(); i < children_.size(); ++i) {
        int childMin = 0;
        int ignored = 0;
        children_[i]->measure(Gtk::Orientation::HORIZONTAL, -1, childMin, ignored, ignored,
                              ignored);
        widest = std::max(widest, childMin);
    }
    return widest;
}

std::vector<std::pair<int, int>> TierColumns::columnsAt(int width) const {
    const int count = static_cast<int>(fixed_.size()) + shared_;
    std::vector<std::pair<int, int>> columns;
    columns.reserve(static_cast<std::size_t>(count));
    // Fixed widths 40 and 60, two shared columns and a gap of 8 in a width of 300 leave 300 - 100
    // - 24 = 176, so 88 each. The columns then start at 0, 48, 116 and 212.
    const int rest = std::max(0, width - fixedTotal() - gap_ * (count - 1));
    // Whole-number division can leave a few pixels unused at the right end.
    const int share = shared_ > 0 ? rest / shared_ : 0;
    int x = 0;
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const int w = index < fixed_.size() ? fixed_[index] : share;
        columns.emplace_back(x, w);
        x += w + gap_;
    }
    return columns;
}

Gtk::SizeRequestMode TierColumns::get_request_mode_vfunc() const {
    return Gtk::SizeRequestMode::HEIGHT_FOR_WIDTH;
}

void TierColumns::measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum,
                                int& natural, int& minimumBaseline, int& naturalBaseline) const {
    minimumBaseline = naturalBaseline = -1;
    const int count = static_cast<int>(fixed_.size()) + shared_;
    // Shared columns are equal, so each must fit the neediest child: if that needs 50, the
    // example's row asks for 100 + 100 + 24 = 224.
    const int narrowest = fixedTotal() + shared_ * widestSharedMinimum() + gap_ * (count - 1);
    if (orientation == Gtk::Orientation::HORIZONTAL) {
        minimum = natural = narrowest;
        return;
    }
    // An unknown width comes as -1, and the maximum turns it into the narrowest layout.
    const auto columns = columnsAt(std::max(forSize, narrowest));
    minimum = 0;
    for (std::size_t i = 0; i < children_.size() && i < columns.size(); ++i) {
        int childMin = 0;
        int ignored = 0;
        children_[i]->measure(orientation, columns[i].second, childMin, ignored, ignored, ignored);
        minimum = std::max(minimum, childMin);
    }
    natural = minimum;
}

void TierColumns::size_allocate_vfunc(int width, int height, int) {
    const auto columns = columnsAt(width);
    for (std::size_t i = 0; i < children_.size() && i < columns.size(); ++i) {
        // Every child placed gets the full row height, so shorter ones align by their own valign.
        children_[i]->size_allocate(Gtk::Allocation(columns[i].first, 0, columns[i].second, height),
                                    -1);
    }
}

}  // namespace drelko::hub::view
