/*
 * Turns screen content into a new widget tree and swaps that tree into one scrolled column, inside
 * a layer that also holds a backdrop for modal screens. present gathers what the sections need in
 * a build context, lets appendItems fill it with toggle states, focus candidates and the logo
 * word, then keeps those results for the next screen. retireColumn holds the outgoing tree back
 * for one change, and applyStyle alone sets the style, its classes and the layer's visibility. The
 * HUD calls pass straight through.
 */
#include "session/view/screens_view.hpp"

#include <utility>

#include "session/view/build_context.hpp"
#include "session/view/hud_view.hpp"
#include "session/view/screen_items.hpp"
#include "ui/next_frame_class.hpp"

namespace drelko::session::view {

namespace {

constexpr int kColumnMaxWidth = 520;
constexpr int kItemGap = 12;
constexpr int kFallbackWindowWidth = 1100;

bool isModal(PanelStyle style) {
    return style == PanelStyle::Modal || style == PanelStyle::ModalPop;
}

Gtk::Box& section(const char* cssClass, Gtk::Align valign) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, kItemGap);
    box->add_css_class(cssClass);
    box->set_valign(valign);
    return *box;
}

}  // namespace

ScreensView::ScreensView(HudView& hud) : hud_(hud), column_(kColumnMaxWidth) {
    layer_.add_css_class("screens");
    layer_.set_name("screens-panel");
    layer_.append(backdrop_);
    layer_.append(scroller_);
    // The width is stored even while no logo word is shown, since windowWidth hands it to the next
    // build.
    layer_.onWidth = [this](int width) {
        layerWidth_ = width;
        if (logoWord_ != nullptr) logoWord_->setWindowWidth(width);
    };
    backdrop_.set_visible(false);
    scroller_.add_css_class("screen-scroll");
    scroller_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    scroller_.set_child(column_);
    applyStyle(PanelStyle::Hidden);
}

ScreensView::~ScreensView() {
    // Parts the column from the scroller while both still exist; the members themselves end only
    // after this body.
    scroller_.unset_child();
}

Gtk::Widget& ScreensView::widget() {
    return layer_;
}

void ScreensView::setBackdropSource(Gtk::Widget& source) {
    backdropSource_ = &source;
}

// Prefers the layer's last reported width, then the root's, then the fallback, so a screen
// presented before the first layout still gets a usable width.
int ScreensView::windowWidth() const {
    if (layerWidth_ > 0) return layerWidth_;
    const auto* root = dynamic_cast<const Gtk::Widget*>(layer_.get_root());
    if (root != nullptr && root->get_width() > 0) return root->get_width();
    return kFallbackWindowWidth;
}

void ScreensView::retireColumn() {
    Gtk::Widget* old = column_.child();
    if (old == nullptr) return;
    // make_refptr_for_instance adopts a reference without adding one, so one is taken here first.
    // With A on screen, presenting B retires A, and presenting C retires B and lets A go. When
    // there is no column the early return leaves the last retired tree alone.
    old->reference();
    retired_ = Glib::make_refptr_for_instance(old);
    column_.setChild(nullptr);
}

void ScreensView::present(const ScreenContent& content) {
    if (content.style == PanelStyle::Hidden) {
        closePanel();
        return;
    }
    // The picture behind a modal is taken while the window is still laid out as it was.
    if (isModal(content.style) && !isModal(style_)) captureBackdrop();
    const bool centred = content.style == PanelStyle::MenuBackground || isModal(content.style);
    // Old toggle states are passed on only when the same screen is presented again; under another
    // name the map is empty and no switch slides.
    BuildContext context{
        .emit =
            [this](const ScreenAction& action) {
                // onAction is looked up at the press, so a handler set after the screen was built
                // is still reached.
                if (onAction) onAction(action);
            },
        .fillHubBar = onHubBar,
        .fillHubResults = onHubResults,
        .logo = logoArt_,
        .fan = fanArt_,
        .previews = previews_,
        .windowWidth = windowWidth(),
        .centred = centred,
        .previousToggles = content.name == screenName_ ? toggles_ : std::map<std::string, bool>{},
        .firstPrimary = nullptr,
        .firstButton = nullptr,
        .logoWord = nullptr,
        .toggles = {},
    };

    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, kItemGap);
    column->add_css_class("screen-column");
    column->add_css_class("screen-" + (content.name.empty() ? std::string("plain") : content.name));
    if (!content.top.empty()) {
        Gtk::Box& top = section("screen-top", Gtk::Align::START);
        appendItems(top, content.top, context);
        column->append(top);
    }
    Gtk::Box& body = section("screen-body", centred ? Gtk::Align::CENTER : Gtk::Align::START);
    // The body takes the spare height, which pushes the foot to the bottom edge.
    body.set_vexpand(true);
    appendItems(body, content.body, context);
    column->append(body);
    if (!content.foot.empty()) {
        Gtk::Box& foot = section("screen-foot", Gtk::Align::END);
        appendItems(foot, content.foot, context);
        column->append(foot);
    }

    // This has to come before the new child is set, as it retires whatever column_ holds. Until
    // logoWord_ is replaced below it still points into the old tree, which retired_ keeps alive.
    retireColumn();
    column_.setChild(column);
    screenName_ = content.name;
    toggles_ = std::move(context.toggles);
    logoWord_ = context.logoWord;
    applyStyle(content.style);

    // When the build noted neither kind of control, the focus is left as it is.
    if (Gtk::Widget* first =
            context.firstPrimary != nullptr ? context.firstPrimary : context.firstButton) {
        first->grab_focus();
    }
    // Comes after the focus, since focusing a control can scroll it into view; the screen should
    // open at its top.
    scroller_.get_vadjustment()->set_value(0);
}

void ScreensView::closePanel() {
    retireColumn();
    screenName_.clear();
    toggles_.clear();
    logoWord_ = nullptr;
    applyStyle(PanelStyle::Hidden);
}

bool ScreensView::hidesTable() const {
    // A modal without a captured picture doesn't count, as the table itself must then stay drawn
    // behind it.
    return style_ == PanelStyle::MenuBackground || (isModal(style_) && backdrop_.captured());
}

void ScreensView::captureBackdrop() {
    if (backdropSource_ == nullptr) {
        backdrop_.clear();
        return;
    }
    backdrop_.capture(*backdropSource_, layer_);
}

void ScreensView::applyStyle(PanelStyle style) {
    style_ = style;
    // Clearing every style class first lets a repeated ModalPop lose "in" and play its entrance
    // again.
    for (const char* cssClass : {"menu-bg", "modal", "pop"}) layer_.remove_css_class(cssClass);
    scroller_.remove_css_class("pop");
    scroller_.remove_css_class("in");

    const bool hidden = style == PanelStyle::Hidden;
    // A change from one modal to another skips this, so the picture taken when the first one
    // opened stays in use.
    if (!isModal(style)) backdrop_.clear();
    backdrop_.set_visible(isModal(style));
    switch (style) {
        case PanelStyle::MenuBackground:
            layer_.add_css_class("menu-bg");
            break;
        case PanelStyle::Modal:
            layer_.add_css_class("modal");
            break;
        case PanelStyle::ModalPop:
            layer_.add_css_class("modal");
            scroller_.add_css_class("pop");
            ui::setClassNextFrame(scroller_, "in");
            break;
        case PanelStyle::Plain:
        case PanelStyle::Hidden:
            break;
    }
    layer_.set_can_target(!hidden);
    layer_.set_visible(!hidden);
}

void ScreensView::showHud(std::string_view modeName) {
    hud_.show(modeName);
}

void ScreensView::hideHud() {
    hud_.hide();
}

void ScreensView::updateHud(const engine::Game& game, bool finish) {
    hud_.update(game, finish);
}

}  // namespace drelko::session::view
