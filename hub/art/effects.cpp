/*
 * Runs a set of drifting sprites. Setting a kind picks its table row, paints one image per motif
 * and colour pair, and scatters particles; each frame then turns a time stamp into a bounded step
 * that moves the particles and rebuilds the draw list. The window size must be adopted before a
 * kind is set, because the particle count and starting places come from the stored width and
 * height, which begin at zero.
 */
#include "hub/art/effects.hpp"

#include <algorithm>
#include <cmath>

#include "hub/art/look_tile.hpp"
#include "hub/art/motif.hpp"

namespace drelko::hub {

namespace {

constexpr std::string_view kGoldAccent = "#e0a225";
// Caps the jump after a stalled frame: at 48 pixels per second a particle falls at most 2.4 pixels
// in one step.
constexpr double kMaxDt = 0.05;

constexpr std::array<std::string_view, 4> kLightAccent = {"light*", "accent*"};

// The row of every kind outside the table: falling suns.
constexpr EffectKind kUnlisted{
    .name = "*", .motifs = {"sun"}, .motifCount = 1, .colours = kLightAccent, .colourCount = 2};

// Fields a row leaves out keep the defaults of EffectKind, so snow, with only sizeBase set, gets r
// from 4 up to 11. Each count must match the entries filled in, since the loops trust it and not
// the array length.
constexpr std::array<EffectKind, 8> kKinds = {{
    {.name = "snow",
     .motifs = {"snowflake"},
     .motifCount = 1,
     .colours = kLightAccent,
     .colourCount = 2,
     .sizeBase = 4},
    {.name = "petals",
     .motifs = {"blossom"},
     .motifCount = 1,
     .colours = kLightAccent,
     .colourCount = 2},
    {.name = "leaves",
     .motifs = {"leaf"},
     .motifCount = 1,
     .colours = {"base", "accent", "#e8b030"},
     .colourCount = 3},
    {.name = "bats",
     .motifs = {"bat", "pumpkin"},
     .motifCount = 2,
     .colours = {"#1a1024", "base"},
     .colourCount = 2,
     .sizeBase = 8,
     .sizeSpread = 8,
     .steadySpeed = true,
     .sways = true,
     .driftSpread = 60},
    {.name = "lanterns",
     .motifs = {"lantern", "star"},
     .motifCount = 2,
     .colours = kLightAccent,
     .colourCount = 2,
     .sizeBase = 9,
     .sizeSpread = 8,
     .rises = true,
     .opacity = 0.75,
     .sways = true},
    {.name = "stars",
     .motifs = {"star", "crescent"},
     .motifCount = 2,
     .colours = kLightAccent,
     .colourCount = 2},
    {.name = "confetti",
     .motifs = {"confetti", "firework"},
     .motifCount = 2,
     .colours = {"accent", "glow", "base", "#7ee0a8"},
     .colourCount = 4},
    {.name = "sunbeams",
     .motifs = {"sun"},
     .motifCount = 1,
     .colours = kLightAccent,
     .colourCount = 2,
     .sizeBase = 10,
     .sizeSpread = 14,
     .rises = true,
     .opacity = 0.22},
}};

// Only the starred names react to `golden`. A text that matches no name goes to colourOf as a hex
// colour, so a misspelt name comes out black.
table::Rgb resolve(std::string_view colour, const Palette& palette, bool golden) {
    if (colour == "light*") return colourOf(golden ? kGoldLight : std::string_view(palette.light));
    if (colour == "accent*") return spriteSecond(palette, golden);
    if (colour == "base") return colourOf(palette.base);
    if (colour == "accent") return colourOf(palette.accent);
    if (colour == "glow") return colourOf(palette.glow);
    return colourOf(colour);
}

}  // namespace

// The rows have static storage, so Effects can keep a pointer to the result. "none" has no row of
// its own and gets kUnlisted too, which is why callers test showing() and not the row.
const EffectKind& effectKind(std::string_view kind) {
    for (const EffectKind& row : kKinds) {
        if (row.name == kind) return row;
    }
    return kUnlisted;
}

table::Rgb spriteSecond(const Palette& palette, bool golden) {
    return colourOf(golden ? kGoldAccent : std::string_view(palette.accent));
}

std::vector<table::Rgb> spriteColours(const EffectKind& row, const Palette& palette, bool golden) {
    std::vector<table::Rgb> colours;
    for (std::size_t i = 0; i < row.colourCount; ++i) {
        colours.push_back(resolve(row.colours[i], palette, golden));
    }
    return colours;
}

// The cap applies before the sunbeams factor, so that kind stops at 18 (46 * 0.4 = 18.4). A 1300 x
// 800 window gives 40 particles, or 16 sunbeams.
int particleCount(std::string_view kind, double width, double height) {
    if (kind == "none") return 0;
    double n = std::min(46.0, std::max(0.0, width * height) / 26000);
    if (kind == "sunbeams") n *= 0.4;
    return static_cast<int>(std::floor(n + 0.5));
}

Effects::Effects(platform::Random& random, bool reduce)
    : random_(random), reduce_(reduce), row_(&effectKind("none")) {}

void Effects::size(double width, double height) {
    width_ = width;
    height_ = height;
}

// Everything old is cleared before the early return, so switching to "none" also empties the
// lists.
void Effects::set(std::string_view kind, const Palette& palette, bool golden) {
    kind_ = reduce_ ? std::string("none") : std::string(kind);
    row_ = &effectKind(kind_);
    ps_.clear();
    draws_.clear();
    sprites_.clear();
    if (!showing()) return;

    const std::vector<table::Rgb> colours = spriteColours(*row_, palette, golden);
    const table::Rgb second = spriteSecond(palette, golden);
    // Motifs on the outside and colours on the inside fix the sprite index that Particle::k relies
    // on: with two motifs and two colours, index 2 is the second motif in the first colour.
    for (std::size_t m = 0; m < row_->motifCount; ++m) {
        for (const table::Rgb colour : colours) {
            table::Surface image = table::newImage(kSpriteSide, kSpriteSide);
            const table::Context context = table::newContext(image.get());
            drawMotif(context.get(), row_->motifs[m], kSpriteSide / 2.0, kSpriteSide / 2.0,
                      kSpriteMotifSize, colour, second);
            // Completes pending drawing, so the image's pixels may be read directly afterwards.
            cairo_surface_flush(image.get());
            sprites_.push_back(std::move(image));
        }
    }

    const int n = particleCount(kind_, width_, height_);
    ps_.reserve(static_cast<std::size_t>(n));
    draws_.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) ps_.push_back(spawn(true));
}

Particle Effects::spawn(bool anywhere) {
    const EffectKind& row = *row_;
    const auto u = [this] { return random_.uniform(); };
    Particle p;
    p.r = row.sizeBase + row.sizeSpread * u();
    p.x = u() * width_;
    if (anywhere) {
        p.y = u() * height_;
    } else {
        // The entry point lies 20 pixels outside the window but within the limits step() tests, so
        // a newcomer is not replaced straight away.
        p.y = row.rises ? height_ + 20 : -20;
    }
    p.vx = (u() - 0.5) * row.driftSpread;
    if (row.steadySpeed) {
        p.vy = 10;
    } else {
        // y grows downwards, so rising kinds need a negative speed.
        p.vy = (18 + 30 * u()) * (row.rises ? -1 : 1);
    }
    p.rot = 6 * u();
    p.vr = (u() - 0.5) * 1.5;
    const int sprites = static_cast<int>(row.spriteCount());
    // Scales u to an index: with 4 sprites, 0.6 gives floor(2.4) = 2. The clamp keeps a u of
    // exactly 1 from pointing one past the end.
    p.k = std::clamp(static_cast<int>(std::floor(u() * sprites)), 0, std::max(0, sprites - 1));
    p.ph = 6 * u();
    return p;
}

void Effects::frame(double nowMs) {
    const double dt = (nowMs - last_) / 1000;
    last_ = nowMs;
    step(dt);
}

void Effects::step(double dt) {
    // The lower bound keeps a time stamp that runs backwards from reversing the motion.
    dt = std::clamp(dt, 0.0, kMaxDt);
    const EffectKind& row = *row_;
    draws_.clear();
    for (std::size_t i = 0; i < ps_.size(); ++i) {
        Particle& p = ps_[i];
        p.ph += dt;
        // The sine adds up to 12 pixels per second either way to the particle's own drift.
        p.x += (p.vx + 12 * std::sin(1.3 * p.ph)) * dt;
        p.y += p.vy * dt;
        p.rot += p.vr * dt;
        if (p.y > height_ + 30 || p.y < -40 || p.x < -40 || p.x > width_ + 40) {
            // Overwriting the slot keeps the list's length and the other particles' indices.
            // spawn() does not touch ps_, so the reference `p` stays valid.
            p = spawn(false);
            continue;
        }
        const double angle = row.sways ? 0.2 * std::sin(p.ph) : p.rot;
        // Stores `i` because skipped particles make positions in draws_ differ from those in ps_.
        draws_.push_back({i, p.k, p.x, p.y, p.r, angle, row.opacity});
    }
}

}  // namespace drelko::hub
