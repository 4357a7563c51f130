#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "hub/palette.hpp"
#include "platform/random.hpp"
#include "table/art/paint_handles.hpp"
#include "table/colour.hpp"

namespace drelko::hub {

// One row of the effect kinds table. Sprite colours are written as names: "light*" and
// "accent*" (gold for a golden effect, else the palette's), "base", "accent" and "glow" (always
// the palette's), or a fixed "#rrggbb".
struct EffectKind {
    std::string_view name;                   // the kind; "*" for the row of unlisted kinds
    std::array<std::string_view, 2> motifs;  // sprite motifs, table order
    std::size_t motifCount = 0;
    std::array<std::string_view, 4> colours;  // sprite colours, table order
    std::size_t colourCount = 0;
    double sizeBase = 6;  // r = sizeBase + sizeSpread * U
    double sizeSpread = 7;
    bool rises = false;        // enters at the bottom and moves up
    bool steadySpeed = false;  // vy = 10 instead of 18 + 30 U ("bats")
    double opacity = 0.8;
    bool sways = false;       // turned by 0.2 sin(ph) instead of spinning
    double driftSpread = 18;  // vx = (U - 0.5) * driftSpread

    std::size_t spriteCount() const { return motifCount * colourCount; }
};

// The row of a kind; any text outside the table (other than "none") gets the row of unlisted
// kinds, falling suns.
const EffectKind& effectKind(std::string_view kind);

// The sprite colours of a row for a palette, in table order.
std::vector<table::Rgb> spriteColours(const EffectKind& row, const Palette& palette, bool golden);

// accent*: every sprite's second colour.
table::Rgb spriteSecond(const Palette& palette, bool golden);

// The number of particles of a kind over a W x H window: min(46, W * H / 26000), times 0.4 for
// "sunbeams", rounded to the nearest whole number. 0 for "none".
int particleCount(std::string_view kind, double width, double height);

// Side of a sprite image, pixels; the motif is drawn at its centre at size kSpriteMotifSize.
inline constexpr int kSpriteSide = 48;
inline constexpr double kSpriteMotifSize = 20;

// One moving sprite. Centre, velocity and size in logical pixels (per second); angles in
// radians; `ph` in seconds drives the sideways drift and the sway.
struct Particle {
    double x = 0;
    double y = 0;
    double vx = 0;
    double vy = 0;
    double r = 0;
    double rot = 0;
    double vr = 0;
    int k = 0;
    double ph = 0;
};

// What to draw for particle `particle`: sprite `sprite` centred on (x, y), turned clockwise by
// `angle` radians, drawn over a 2r x 2r square at `opacity`.
struct ParticleDraw {
    std::size_t particle = 0;  // its place in the particle list
    int sprite = 0;
    double x = 0;
    double y = 0;
    double r = 0;
    double angle = 0;
    double opacity = 1;
};

// The falling-effects model: the particles of the current kind, their sprites and their motion,
// with no toolkit in it. The window layer calls `size` on resizes, `set` when the hub picks an
// effect, `resume` when its frame loop (re)starts and `frame` once per display frame, then draws
// `draws()` with `sprites()`.
class Effects {
  public:
    // `reduce`: the system asks for reduced motion; every kind then becomes "none".
    explicit Effects(platform::Random& random, bool reduce = false);

    bool reduce() const { return reduce_; }

    // Adopts the window's size. Particles keep their positions and their number.
    void size(double width, double height);
    double width() const { return width_; }
    double height() const { return height_; }

    // Replaces the effect: drops every particle and draw, paints the kind's sprites and spawns
    // particleCount(kind) particles anywhere in the window. "none" (or any kind with `reduce`)
    // leaves no sprites and no particles.
    void set(std::string_view kind, const Palette& palette, bool golden = false);

    // The kind shown, "none" when nothing is.
    const std::string& kind() const { return kind_; }
    bool showing() const { return kind_ != "none"; }
    const EffectKind& row() const { return *row_; }

    // A new particle of the current kind. Draws U in a fixed order: r, x, y (only when
    // `anywhere`), vx, vy (not for "bats"), rot, vr, k, ph.
    Particle spawn(bool anywhere);

    // The time stamp of the previous frame becomes `nowMs` (at the start of a frame loop and when
    // the window shows again, so hidden time is not counted).
    void resume(double nowMs) { last_ = nowMs; }

    // One frame at `nowMs`: step by the time since the previous frame, at most 0.05 s.
    void frame(double nowMs);

    // Moves every particle by `dt` seconds (taken as 0 to 0.05), replaces those that left the
    // window in place by new ones entering at the edge, and rebuilds the draw list (which
    // leaves out the replaced ones for this frame).
    void step(double dt);

    const std::vector<Particle>& particles() const { return ps_; }
    // Writable, for tests and tools that place particles.
    std::vector<Particle>& particles() { return ps_; }

    // The particles to draw after the latest frame, in list order.
    const std::vector<ParticleDraw>& draws() const { return draws_; }

    // The current kind's sprites, kSpriteSide square ARGB32 images, indexed by Particle::k:
    // motif position x colour count + colour position.
    const std::vector<table::Surface>& sprites() const { return sprites_; }

  private:
    platform::Random& random_;
    bool reduce_;
    double width_ = 0;
    double height_ = 0;
    std::string kind_ = "none";
    const EffectKind* row_;
    std::vector<Particle> ps_;
    std::vector<ParticleDraw> draws_;
    std::vector<table::Surface> sprites_;
    double last_ = 0;
};

}  // namespace drelko::hub
