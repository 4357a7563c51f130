#pragma once

#include <array>
#include <cstdint>
#include <map>

#include <gtkmm.h>

namespace drelko::session::view {

// The four cards of the main menu's fan (A of spades, K of hearts, Q of diamonds, J of clubs),
// painted once per display scale and kept for the run.
class CardFanArt {
  public:
    static constexpr int kCards = 4;
    static constexpr int kCardWidth = 66;
    static constexpr int kCardHeight = 92;

    const std::array<Glib::RefPtr<Gdk::Texture>, kCards>& cards(int scale);

  private:
    std::map<int, std::array<Glib::RefPtr<Gdk::Texture>, kCards>> byScale_;
};

// The fan: a 200 x 112 area where the four cards, stacked at one place, turn about a point at
// their horizontal middle and 120 % of their height to -24, -8, 8 and 24 degrees. Once shown,
// they fan in from upright, 20 px lower and transparent over 0.6 s on an overshooting curve,
// 60 ms apart; the frame clock only runs while they move.
class CardFan : public Gtk::Widget {
  public:
    explicit CardFan(CardFanArt& art);

    bool animating() const { return tick_ != 0; }

  protected:
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                       int& minimumBaseline, int& naturalBaseline) const override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;
    void on_map() override;
    void on_unmap() override;

  private:
    bool step(const Glib::RefPtr<Gdk::FrameClock>& clock);
    double progress(int card) const;

    CardFanArt& art_;
    guint tick_ = 0;
    std::int64_t startUs_ = -1;
    std::int64_t nowUs_ = 0;
    bool settled_ = false;
};

}  // namespace drelko::session::view
