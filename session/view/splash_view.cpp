/*
 * Builds the start-up splash from a logo that sizes and draws itself above a line of text. The
 * layer reports its width to the logo, which derives its own width and height from it and asks for
 * a new layout when they change. Fading and removal only alter the layer, so the widgets stay in
 * place until the view ends.
 */
#include "session/view/splash_view.hpp"

#include <algorithm>
#include <cmath>

#include "session/view/brand_mark.hpp"
#include "ui/accessible.hpp"
#include "ui/graphene_values.hpp"
#include "ui/painted_texture.hpp"
#include "ui/texture_node.hpp"

namespace drelko::session::view {

constexpr double kLogoShare = 0.62;
constexpr int kLineGap = 18;

// The maker's logo, as wide as 62 % of the window up to its painted width, height to scale.
class MakerLogo : public Gtk::Widget {
  public:
    MakerLogo() {
        set_halign(Gtk::Align::CENTER);
        set_can_target(false);
    }

    void setWindowWidth(int windowWidth) {
        // A 500 px window gives round(500 * 0.62) = 310 px; a wide one stops at the painted width.
        const int width =
            std::min(kMakerLogoWidth, static_cast<int>(std::lround(windowWidth * kLogoShare)));
        // A repeated width ends here and causes no new layout.
        if (width == width_) return;
        width_ = width;
        queue_resize();
    }

  protected:
    void measure_vfunc(Gtk::Orientation orientation, int, int& minimum, int& natural,
                       int& minimumBaseline, int& naturalBaseline) const override {
        // Minimum and natural are equal, so the logo is never squeezed below its chosen size; -1
        // reports no baseline.
        minimum = natural = orientation == Gtk::Orientation::HORIZONTAL ? width_ : height();
        minimumBaseline = naturalBaseline = -1;
    }

    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override {
        const int scale = get_scale_factor();
        // The texture is painted at full logo size and scaled to the bounds when drawn, so a new
        // window width needs no repaint. A new scale factor does, or the logo would blur on a
        // denser display.
        if (!logo_ || scale != scale_) {
            scale_ = scale;
            logo_ = ui::paintTexture(kMakerLogoWidth, kMakerLogoHeight, scale, paintMakerLogo);
        }
        const graphene_rect_t bounds =
            ui::rectOf(0, 0, static_cast<float>(width_), static_cast<float>(height()));
        ui::appendTexture(snapshot->gobj(), GTK_WIDGET(gobj()), logo_->gobj(), bounds);
    }

  private:
    int height() const {
        // The double makes this a real division, so the ratio is rounded once at the end instead
        // of being cut to a whole number.
        return static_cast<int>(std::lround(width_ * double{kMakerLogoHeight} / kMakerLogoWidth));
    }

    int width_ = kMakerLogoWidth;
    Glib::RefPtr<Gdk::Texture> logo_;
    int scale_ = 0;
};

SplashView::SplashView() : content_(Gtk::Orientation::VERTICAL, kLineGap) {
    layer_.add_css_class("splash");
    layer_.set_name("splash");
    content_.set_halign(Gtk::Align::CENTER);
    content_.set_valign(Gtk::Align::CENTER);

    logo_ = Gtk::make_managed<MakerLogo>();
    content_.append(*logo_);
    auto* line = Gtk::make_managed<Gtk::Label>();
    line->add_css_class("splash-line");
    line->set_markup("a kavoru game <span foreground=\"#5cbde0\">by quorvel</span>");
    line->set_justify(Gtk::Justification::CENTER);
    content_.append(*line);
    ui::setAccessibleName(content_, "a kavoru game by quorvel");

    layer_.append(content_);
    // The callback holds `this`, so the view has to stay at one address while the layer lives.
    layer_.onWidth = [this](int width) { logo_->setWindowWidth(width); };
}

Gtk::Widget& SplashView::widget() {
    return layer_;
}

void SplashView::startFade() {
    layer_.add_css_class("out");
    layer_.set_can_target(false);
}

void SplashView::remove() {
    // Repeated from startFade so that the splash can also be removed without a fade.
    layer_.set_can_target(false);
    layer_.set_visible(false);
}

}  // namespace drelko::session::view
