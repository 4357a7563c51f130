#pragma once

namespace drelko::session::view {

// The CSS timing function cubic-bezier(x1, y1, x2, y2): the eased progress at a time fraction
// t in [0, 1]. With y1 or y2 above 1 the progress overshoots before settling at 1.
class CubicBezier {
  public:
    constexpr CubicBezier(double x1, double y1, double x2, double y2)
        : x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}

    double at(double t) const;

  private:
    double x1_;
    double y1_;
    double x2_;
    double y2_;
};

}  // namespace drelko::session::view
