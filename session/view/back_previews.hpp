#pragma once

#include <map>
#include <string>
#include <string_view>

#include <gtkmm.h>

#include "table/art/look_backs.hpp"

namespace drelko::session::view {

// The card backs' preview images for the themes screen: each back is painted once, at 84 x 118
// pixels with the table's own back painter, the first time it is asked for, and kept for the
// whole run.
class BackPreviews {
  public:
    static constexpr int kShownWidth = 54;
    static constexpr int kShownHeight = 76;

    Glib::RefPtr<Gdk::Texture> preview(std::string_view backId);

    // How many previews have been painted so far.
    int paintedCount() const { return static_cast<int>(images_.size()); }

  private:
    table::LookBacks noLookBacks_;  // the themes screen offers the catalogue's backs only
    std::map<std::string, Glib::RefPtr<Gdk::Texture>, std::less<>> images_;
};

}  // namespace drelko::session::view
