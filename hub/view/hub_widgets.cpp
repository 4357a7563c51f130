/*
 * Small builders shared by the hub's views: labels, the gem pill, control names, and the link from
 * a button to its action. The widgets are managed, so the container they are put in owns them.
 */
#include "hub/view/hub_widgets.hpp"

#include "ui/accessible.hpp"
#include "ui/word_wrap.hpp"

namespace drelko::hub::view {

void emitOnClick(Gtk::Button& button, const HubAction& action, const ActionSink& emit) {
    // The sink is copied along with the action, so the handler does not depend on the caller's
    // objects. An empty sink is skipped.
    button.signal_clicked().connect([emit, action] {
        if (emit) emit(action);
    });
}

std::string controlName(const HubAction& action) {
    // The second dash appears only with an argument: "claim" with "3:f" gives "hub-claim-3:f",
    // "close" alone gives "hub-close".
    return "hub-" + action.name + (action.arg.empty() ? "" : "-" + action.arg);
}

Gtk::Label& hubLabel(const std::string& text, const char* cssClass) {
    auto* label = Gtk::make_managed<Gtk::Label>(text);
    label->add_css_class(cssClass);
    label->set_can_target(false);
    return *label;
}

Gtk::Label& wrappedLabel(const std::string& text, const char* cssClass, float xalign) {
    Gtk::Label& label = hubLabel(text, cssClass);
    ui::wrapWords(label);
    label.set_xalign(xalign);
    // `xalign` places the text block in the label and justification places the lines within the
    // block, so both are set. Only exactly 0.5 centres the lines.
    label.set_justify(xalign == 0.5F ? Gtk::Justification::CENTER : Gtk::Justification::LEFT);
    return label;
}

std::string runsMarkup(const std::vector<TextRun>& runs) {
    std::string markup;
    for (const TextRun& run : runs) {
        // Escaped before the tags go round it, so a "<" or "&" in the text cannot break the
        // markup.
        const std::string text = Glib::Markup::escape_text(run.text);
        markup +=
            run.bold ? "<span weight=\"bold\" foreground=\"#ffffff\">" + text + "</span>" : text;
    }
    return markup;
}

Gtk::Widget& gemCount(const std::string& gems, HubArt& art) {
    auto* pill = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 5);
    pill->add_css_class("hub-gems");
    pill->set_valign(Gtk::Align::CENTER);
    pill->set_halign(Gtk::Align::END);
    pill->append(art.icon(HubIcon::Gem));
    pill->append(hubLabel(gems, "hub-gems-count"));
    pill->set_tooltip_text("Gems");
    ui::setAccessibleName(*pill, "Gems: " + gems);
    return *pill;
}

std::string rewardSpoken(const RewardView& reward) {
    switch (reward.kind) {
        case RewardView::Kind::Gems:
            return reward.text + " gems";
        case RewardView::Kind::Coins:
            return reward.text + " coins";
        case RewardView::Kind::Item:
            return reward.text;
        case RewardView::Kind::Nothing:
            break;
    }
    return "Nothing";
}

}  // namespace drelko::hub::view
