/*
 * Builds the widgets of a screen's top bar. makeTopBar lays out one row: the brand line or a back
 * button, then a stretching spacer, then the level pill. Every widget is created managed, so the
 * container it is appended to owns it, and the returned references are for the caller to place in
 * a parent. Presses leave through the BuildContext handed to the button helpers; the pill and the
 * painted mark take no pointer input.
 */
#include "session/view/top_bar.hpp"

#include "ui/graphene_values.hpp"
#include "ui/texture_node.hpp"

#include <algorithm>
#include <string>

#include "session/view/brand_mark.hpp"
#include "session/view/screen_button.hpp"
#include "ui/accessible.hpp"
#include "ui/painted_texture.hpp"

namespace drelko::session::view {

namespace {

constexpr int kMarkWidth = 36;
constexpr int kMarkHeight = 17;
constexpr int kBarWidth = 60;

// The mark is painted when first drawn, at the display's scale, and kept by its widget.
class BrandMarkArea : public Gtk::Widget {
  public:
    // The mark sits inside the brand button, so it must not become the pointer's target itself.
    BrandMarkArea() { set_can_target(false); }

  protected:
    void measure_vfunc(Gtk::Orientation orientation, int, int& minimum, int& natural,
                       int& minimumBaseline, int& naturalBaseline) const override {
        // Minimum equals natural, so the layout cannot squeeze the mark below 36 x 17.
        minimum = natural = orientation == Gtk::Orientation::HORIZONTAL ? kMarkWidth : kMarkHeight;
        // -1 tells GTK that the widget has no baseline to align on.
        minimumBaseline = naturalBaseline = -1;
    }
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override {
        const int scale = get_scale_factor();
        // Repaints when the scale factor changes, for example after a move to a display of another
        // density; otherwise the kept texture is reused on each draw.
        if (!mark_ || scale != scale_) {
            scale_ = scale;
            mark_ = ui::paintTexture(kMarkWidth, kMarkHeight, scale, [](cairo_t* cr) {
                paintBrandMark(cr, 0, 0, kMarkWidth, kMarkHeight);
            });
        }
        // Bounds are in logical pixels, so the mark keeps its size on screen whatever scale it was
        // painted at.
        const graphene_rect_t bounds = ui::rectOf(0, 0, kMarkWidth, kMarkHeight);
        ui::appendTexture(snapshot->gobj(), GTK_WIDGET(gobj()), mark_->gobj(), bounds);
    }

  private:
    Glib::RefPtr<Gdk::Texture> mark_;
    int scale_ = 0;
};

}  // namespace

Gtk::Widget& makeLevelPill(int level, int tenths) {
    auto* pill = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 6);
    pill->add_css_class("level-pill");
    pill->set_valign(Gtk::Align::CENTER);
    pill->set_can_target(false);
    auto* number = Gtk::make_managed<Gtk::Label>(std::to_string(level));
    number->add_css_class("level-num");
    pill->append(*number);

    auto* track = Gtk::make_managed<Gtk::Box>();
    track->add_css_class("level-track");
    track->set_valign(Gtk::Align::CENTER);
    // The width is fixed at 60; -1 leaves the height to the style.
    track->set_size_request(kBarWidth, -1);
    // Values outside 0 to 10 are pulled in, so 13 draws as a full bar. The accessible name uses
    // the same clamped value, which keeps the spoken and the drawn progress equal.
    const int filled = std::clamp(tenths, 0, 10);
    // At zero no fill is added, so a minimum size or padding in its style cannot show as progress.
    if (filled > 0) {
        auto* fill = Gtk::make_managed<Gtk::Box>();
        fill->add_css_class("level-fill");
        fill->set_halign(Gtk::Align::START);
        // Multiplying before dividing keeps the integer result exact: 7 tenths give 60 * 7 / 10 =
        // 42, while 7 / 10 first would give 0.
        fill->set_size_request(kBarWidth * filled / 10, -1);
        track->append(*fill);
    }
    pill->append(*track);
    pill->set_name("level-pill");
    ui::setAccessibleName(*pill, "Level " + std::to_string(level) + ", " +
                                     std::to_string(filled * 10) + " % to the next");
    return *pill;
}

Gtk::Button& makeBrandLine(BuildContext& context) {
    auto* link = Gtk::make_managed<Gtk::Button>();
    link->add_css_class("brand-line");
    link->set_name("brand");
    link->set_valign(Gtk::Align::CENTER);
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    content->set_can_target(false);
    content->append(*Gtk::make_managed<BrandMarkArea>());
    auto* words = Gtk::make_managed<Gtk::Label>();
    words->set_markup(
        "a <span weight=\"bold\" foreground=\"#7ee0a8\">kavoru</span> game · by quorvel");
    // Lets the label shrink below its text width, so a narrow window shortens the words instead of
    // forcing the bar wider.
    words->set_ellipsize(Pango::EllipsizeMode::END);
    content->append(*words);
    link->set_child(*content);
    ui::setAccessibleName(*link, "a kavoru game · by quorvel");
    emitOnClick(*link, ScreenAction{"brand", ""}, context);
    return *link;
}

Gtk::Widget& makeTopBar(const TopBar& bar, BuildContext& context) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    row->add_css_class("screen-topbar");
    // The brand line wins when both flags are set; with neither, the row starts with the spacer.
    if (bar.brand) {
        Gtk::Button& brand = makeBrandLine(context);
        brand.set_hexpand(true);
        // The brand and the spacer both expand and share the spare width; aligning to the start
        // keeps the button at its own width instead of stretching its pressable area.
        brand.set_halign(Gtk::Align::START);
        row->append(brand);
    } else if (bar.backButton) {
        Gtk::Button& back = makeScreenButton(
            Button{"← Back", "", ScreenAction{"menu", ""}, kGhost | kSmall, true, "back"}, context);
        back.set_valign(Gtk::Align::CENTER);
        row->append(back);
    }
    // Takes up the spare width, which pushes the pill to the right edge even when nothing stands
    // on the left.
    auto* spacer = Gtk::make_managed<Gtk::Box>();
    spacer->set_hexpand(true);
    row->append(*spacer);
    if (bar.levelPill) row->append(makeLevelPill(bar.level, bar.tenths));
    return *row;
}

}  // namespace drelko::session::view
