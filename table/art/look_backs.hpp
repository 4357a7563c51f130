#pragma once

#include <cairo.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "table/art/paint_colour.hpp"
#include "table/look_back.hpp"

namespace drelko::table {

// Paints a named motif centred on (cx, cy) at the given size in `colour`, with `second` as its
// second colour, leaving the context's drawing state as it found it.
using MotifPainter = std::function<void(cairo_t* cr, std::string_view motif, double cx, double cy,
                                        double size, Rgb colour, Rgb second)>;

// The card backs the hub has applied, by back id ("zq-" and the look's id). Entries are never
// removed; registering an id again replaces its entry. Also holds the painter of their motifs.
class LookBacks {
  public:
    LookBacks() = default;
    explicit LookBacks(MotifPainter painter) : painter_(std::move(painter)) {}

    void setPainter(MotifPainter painter) { painter_ = std::move(painter); }
    void registerBack(std::string id, LookBack back);
    const LookBack* find(std::string_view id) const;

    // Paints the motif if a painter is installed; otherwise leaves the centre plain.
    void drawMotif(cairo_t* cr, std::string_view motif, double cx, double cy, double size,
                   Rgb colour, Rgb second) const;

  private:
    std::map<std::string, LookBack, std::less<>> backs_;
    MotifPainter painter_;
};

}  // namespace drelko::table
