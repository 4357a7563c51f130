/*
 * Stores card backs by id for lookup and passes motif drawing on to the installed painter.
 */
#include "table/art/look_backs.hpp"

#include <utility>

namespace drelko::table {

void LookBacks::registerBack(std::string id, LookBack back) {
    // Replacing assigns into the existing map entry, so pointers from `find` stay valid and see
    // the new back.
    backs_.insert_or_assign(std::move(id), std::move(back));
}

const LookBack* LookBacks::find(std::string_view id) const {
    const auto found = backs_.find(id);
    return found == backs_.end() ? nullptr : &found->second;
}

void LookBacks::drawMotif(cairo_t* cr, std::string_view motif, double cx, double cy, double size,
                          Rgb colour, Rgb second) const {
    if (!painter_) return;
    // Shields the caller from changes the painter makes to colour, line or transform.
    cairo_save(cr);
    painter_(cr, motif, cx, cy, size, colour, second);
    cairo_restore(cr);
}

}  // namespace drelko::table
