#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <gtkmm.h>

#include "session/screen_presenter.hpp"
#include "session/view/back_previews.hpp"
#include "session/view/card_fan.hpp"
#include "session/view/filling_layers.hpp"
#include "session/view/logo_word.hpp"
#include "session/view/modal_backdrop.hpp"
#include "ui/column_cap.hpp"

namespace drelko::session::view {

class HudView;

// The window's screen layer: the overlay panel that shows one screen at a time over the table,
// built afresh from the screen's content each time it is presented, plus the heads-up display
// it hands over to. The screen body is a centred column at most 520 px wide that scrolls when
// the window is too low. When no screen is shown the layer is invisible and lets every press
// through to the table.
class ScreensView final : public ScreenPresenter {
  public:
    explicit ScreensView(HudView& hud);
    ~ScreensView() override;
    ScreensView(const ScreensView&) = delete;
    ScreensView& operator=(const ScreensView&) = delete;

    // The layer to lay over the table (above the HUD and the toasts).
    Gtk::Widget& widget();

    // The widget whose picture the modal screens blur behind them, captured once as a modal
    // opens. Best the window's whole layer stack (table, HUD, toasts): this layer hides itself
    // while the picture is taken. Must outlive this object.
    void setBackdropSource(Gtk::Widget& source);

    // Called for a press on an enabled button, a toggle, an open theme tile, or the brand line
    // (action "brand"). The screen may be presented anew from inside the call.
    std::function<void(const ScreenAction&)> onAction;

    // Fills the place the main menu keeps for the hub's bar; optional.
    std::function<void(Gtk::Box& slot)> onHubBar;
    // Fills the places kept for the hub's additions to a results screen.
    std::function<void(Gtk::Box& slot, const HubResults& item)> onHubResults;

    void present(const ScreenContent& content) override;
    void closePanel() override;
    void showHud(std::string_view modeName) override;
    void hideHud() override;
    void updateHud(const engine::Game& game, bool finish) override;

    PanelStyle style() const { return style_; }
    // Whether the screen shown hides the table whole: the main menu's own background, or a
    // modal's backdrop, which pictures the table as it was when the modal opened.
    bool hidesTable() const;
    const std::string& screenName() const { return screenName_; }
    const BackPreviews& backPreviews() const { return previews_; }

  private:
    void applyStyle(PanelStyle style);
    void captureBackdrop();
    void retireColumn();
    int windowWidth() const;

    HudView& hud_;
    LogoArt logoArt_;
    CardFanArt fanArt_;
    BackPreviews previews_;

    // Children before parents: each parent lets its children go as it ends.
    ui::ColumnCap column_;
    ModalBackdrop backdrop_;
    Gtk::ScrolledWindow scroller_;
    FillingLayers layer_;

    Gtk::Widget* backdropSource_ = nullptr;
    PanelStyle style_ = PanelStyle::Hidden;
    std::string screenName_;
    std::map<std::string, bool> toggles_;
    LogoWord* logoWord_ = nullptr;  // owned by the column's tree
    int layerWidth_ = 0;
    // The screen shown before the current one: a press on one of its buttons may be what
    // presented the new screen, so its widgets live on until the next change.
    Glib::RefPtr<Gtk::Widget> retired_;
};

}  // namespace drelko::session::view
