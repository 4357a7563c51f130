#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glibmm/extraclassinit.h>
#include <gtkmm.h>

#include "hub/art/effects.hpp"
#include "hub/art/repaint_plan.hpp"
#include "hub/palette.hpp"
#include "platform/random.hpp"
#include "table/art/paint_handles.hpp"
#include "ui/render_node.hpp"

namespace drelko::hub::view {

// The falling-effects layer: a transparent widget meant to fill the window as an overlay child
// above the game's screens and below the hub's panels. It never takes pointer input and is hidden
// from assistive technology. Its own timer steps the particles of its Effects model, kStepMs
// apart, only while a visible kind is set and the window is shown, not minimised and not left
// without the focus for long. Each particle is drawn by a render node of its own, kept until the
// particle has drifted a pixel from it; a step paints anew only as many particles as the
// toolkit's damage tracking follows box by box (planRepaint), so that the window repaints those
// boxes alone and not everything beneath the layer.
class EffectsOverlay : public Glib::ExtraClassInit, public Gtk::Widget {
  public:
    // Reads the system's reduced-motion preference once (GTK's enable-animations setting): with
    // it, every kind shows as "none".
    explicit EffectsOverlay(platform::Random& random);
    ~EffectsOverlay() override;

    EffectsOverlay(const EffectsOverlay&) = delete;
    EffectsOverlay& operator=(const EffectsOverlay&) = delete;

    // Replaces the effect with fresh particles of `kind` in the palette's colours (gold ones for
    // a golden effect). "none" hides the layer and stops its frame callback. Before the layer
    // has a size, the particles are made when it first gets one.
    void set(std::string_view kind, const Palette& palette, bool golden = false);

    // What tests may look at.
    bool reduce() const { return effects_.reduce(); }
    const std::string& kind() const { return effects_.kind(); }
    std::size_t particleCount() const { return effects_.particles().size(); }
    bool ticking() const { return step_.connected(); }
    std::uint64_t framesStepped() const { return frames_; }
    const Effects& effects() const { return effects_; }
    // The particles painted anew in all frames so far.
    std::uint64_t repaints() const { return repaints_; }
    const std::vector<ShownParticle>& shown() const { return shown_; }

    // Time between two steps of the particles, milliseconds: 25 a second. A frame repaints only
    // the particles lagging furthest, so each one moves about ten times a second, a pixel or a
    // few at a time; the window's frames, each of which draws the whole tree of the window
    // within its damage, stay few.
    static constexpr unsigned kStepMs = 40;
    // Damage rectangles a step may make while other parts of the window move too, so that
    // theirs and the particles' together stay within what the toolkit tracks one by one.
    static constexpr int kCrowdedRectangles = 8;

    // A window that lost the focus this long ago and has not had it back shows its particles
    // standing still: nobody is watching them fall, and the laptop's battery is spared.
    static constexpr unsigned kDozeAfterMs = 30000;

    // Whether other parts of the window (the table's cards) are moving now.
    void setOthersMoving(bool moving) { othersMoving_ = moving; }

  protected:
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                       int& minimumBaseline, int& naturalBaseline) const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;
    void on_map() override;
    void on_unmap() override;

  private:
    struct Choice {
        std::string kind;
        Palette palette;
        bool golden = false;
    };

    void apply(const Choice& choice);
    void adoptWindowSize();
    void watchWindow();
    void unwatchWindow();
    void updateLoop();
    bool step();
    void forgetShown();

    Effects effects_;
    std::vector<ShownParticle> shown_;   // by particle
    std::vector<ui::RenderNode> nodes_;  // by particle; none until first painted
    // By particle: its sprite at its size, made again when a new particle takes its place.
    struct Sized {
        int sprite = -1;
        double r = 0;
        int scale = 0;
        table::Surface image;
    };
    std::vector<Sized> sized_;
    std::optional<Choice> waiting_;  // a visible kind set before the layer had a size
    sigc::connection step_;
    std::uint64_t frames_ = 0;
    std::uint64_t repaints_ = 0;
    bool othersMoving_ = false;
    bool minimised_ = false;
    bool focused_ = false;
    bool dozing_ = false;  // the window lost the focus kDozeAfterMs ago and has not had it back
    sigc::connection focusLost_;
    Glib::RefPtr<Gdk::Toplevel> toplevel_;
    sigc::connection stateChanged_;
};

}  // namespace drelko::hub::view
