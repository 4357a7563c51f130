#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glibmm/extraclassinit.h>
#include <gtkmm.h>

#include "hub/art/effects.hpp"
#include "hub/palette.hpp"
#include "platform/random.hpp"

namespace drelko::hub::view {

// The falling-effects layer: a transparent widget meant to fill
// the window as an overlay child above the game's screens and below the hub's panels. It never
// takes pointer input and is hidden from assistive technology. It runs its own frame callback
// only while a visible kind is set and the window is shown and not minimised; each frame steps
// the particles of its Effects model and draws each as a texture node of its sprite.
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
    bool ticking() const { return tick_ != 0; }
    std::uint64_t framesStepped() const { return frames_; }
    const Effects& effects() const { return effects_; }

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
    bool tick(const Glib::RefPtr<Gdk::FrameClock>& clock);

    Effects effects_;
    std::vector<Glib::RefPtr<Gdk::Texture>> textures_;
    std::optional<Choice> waiting_;  // a visible kind set before the layer had a size
    guint tick_ = 0;
    std::uint64_t frames_ = 0;
    bool minimised_ = false;
    Glib::RefPtr<Gdk::Toplevel> toplevel_;
    sigc::connection stateChanged_;
};

}  // namespace drelko::hub::view
