/*
 * Turns the items of a panel into widgets. `appendPanelItems` picks a maker for each item by its
 * type, and the makers share a few builders for boxes, buttons and rewards. While they work they
 * leave in the `PanelBuild` what the panel layer needs afterwards: the main button, the key text,
 * the key field and the controls noted for focus. Presses leave through `build.emit`, and no
 * widget is updated from the content later: new content means a new build. Only the key text is
 * resized in place, through `sizeKeyText`.
 */
#include "hub/view/panel_items.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "hub/view/tier_columns.hpp"
#include "ui/accessible.hpp"
#include "ui/column_cap.hpp"
#include "ui/even_columns.hpp"
#include "ui/wrap_row.hpp"

namespace drelko::hub::view {

namespace {

constexpr int kDayColumns = 4;
constexpr int kDayGap = 8;
constexpr int kGridGap = 8;
constexpr int kItemColumnMin = 118;
constexpr int kTabGap = 6;
constexpr int kTierGap = 6;
constexpr int kTierRowGap = 6;
constexpr int kNumberColumn = 30;
constexpr int kPointsColumn = 56;
constexpr int kRewardNameMaxWidth = 84;

Gtk::Box& column(int gap, const char* cssClass) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, gap);
    box->add_css_class(cssClass);
    return *box;
}

Gtk::Box& row(int gap, const char* cssClass) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, gap);
    box->add_css_class(cssClass);
    return *box;
}

// A button whose content is `child`, with its name and accessible name, pressing for `action`.
Gtk::Button& actionButton(Gtk::Widget& child, const HubAction& action, const std::string& spoken,
                          const char* cssClass, PanelBuild& build) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->add_css_class(cssClass);
    // The name comes from the action, so the same control in a rebuilt panel has the same name and
    // the panel layer can give it the focus again.
    button->set_name(controlName(action));
    button->set_child(child);
    ui::setAccessibleName(*button, spoken);
    emitOnClick(*button, action, build.emit);
    // Noted in the order of building, which is the order of the items.
    build.noteControl(*button);
    return *button;
}

Gtk::Button& textButton(const std::string& label, const HubAction& action, const char* cssClass,
                        PanelBuild& build) {
    Gtk::Label& text = hubLabel(label, "hub-btn-label");
    return actionButton(text, action, label, cssClass, build);
}

// ------------------------------------------------------------------ rewards

Gtk::Widget& rewardView(const RewardView& reward, HubArt& art) {
    // Draws the reward only. Claimed, locked and ready states are added by the callers, which put
    // the result in a cell of their own. Its boxes take no pointer events.
    switch (reward.kind) {
        case RewardView::Kind::Gems:
        case RewardView::Kind::Coins: {
            Gtk::Box& box = row(4, "hub-reward");
            box.set_halign(Gtk::Align::CENTER);
            box.append(
                art.icon(reward.kind == RewardView::Kind::Gems ? HubIcon::Gem : HubIcon::Coin));
            box.append(hubLabel(reward.text, "hub-reward-amount"));
            box.set_can_target(false);
            return box;
        }
        case RewardView::Kind::Item: {
            Gtk::Box& box = column(4, "hub-reward-item");
            box.set_halign(Gtk::Align::CENTER);
            // The tile is optional; without one the item shows its name alone.
            if (reward.tile) box.append(art.tile(*reward.tile, "hub-reward-tile"));
            auto* cap = Gtk::make_managed<ui::ColumnCap>(kRewardNameMaxWidth);
            cap->setChild(&wrappedLabel(reward.text, "hub-reward-name", 0.5F));
            box.append(*cap);
            box.set_can_target(false);
            return box;
        }
        case RewardView::Kind::Nothing:
            break;
    }
    // An empty box and not null, so that callers can align and append the result like any other
    // reward.
    Gtk::Box& none = column(0, "hub-reward");
    none.set_can_target(false);
    return none;
}

// ------------------------------------------------------------------ items

Gtk::Widget& makeText(const PanelText& text) {
    auto* label = Gtk::make_managed<Gtk::Label>();
    // The runs need `set_markup`, so this label is made by hand instead of by `wrappedLabel`,
    // which sets plain text. `runsMarkup` has escaped the texts already.
    label->set_markup(runsMarkup(text.runs));
    label->add_css_class("hub-text");
    label->set_wrap(true);
    label->set_wrap_mode(Pango::WrapMode::WORD);
    label->set_xalign(0);
    label->set_can_target(false);
    return *label;
}

Gtk::Widget& makeHeading(const Heading& heading) {
    return wrappedLabel(heading.text, "hub-heading", 0);
}

std::string daySpoken(const DayCell& cell) {
    std::string spoken = "Day " + std::to_string(cell.day) + ", " + rewardSpoken(cell.reward);
    // Puts into words what the cell otherwise shows only by its style classes. Day 3 with 15 gems,
    // when current, reads "Day 3, 15 gems, ready to take".
    if (cell.current) spoken += ", ready to take";
    if (cell.done) spoken += ", taken";
    return spoken;
}

Gtk::Widget& makeDayCells(const DayCells& days, PanelBuild& build) {
    auto* grid = Gtk::make_managed<Gtk::Grid>();
    grid->add_css_class("hub-days");
    grid->set_column_homogeneous(true);
    grid->set_column_spacing(kDayGap);
    grid->set_row_spacing(kDayGap);
    // Counts grid places from left to right and on to the next line, so a place gives the column
    // by remainder and the line by division.
    int place = 0;
    for (const DayCell& cell : days.cells) {
        // Decided by the day's number and not by its position in the list.
        const bool seventh = cell.day == 7;
        const int span = seventh ? 2 : 1;
        // A wide cell that would not fit on what is left of a line starts the next one.
        if (place % kDayColumns + span > kDayColumns) place += kDayColumns - place % kDayColumns;
        Gtk::Box& box = column(4, "hub-day");
        if (seventh) box.add_css_class("seventh");
        if (cell.current) box.add_css_class("current");
        if (cell.done) box.add_css_class("done");
        box.set_name("hub-day-" + std::to_string(cell.day));
        Gtk::Label& label = hubLabel("Day " + std::to_string(cell.day), "hub-day-label");
        box.append(label);
        Gtk::Widget& reward = rewardView(cell.reward, build.art);
        // The reward takes the height left below the label and is centred in it, so cells on one
        // line look alike when their rewards differ in height.
        reward.set_vexpand(true);
        reward.set_valign(Gtk::Align::CENTER);
        box.append(reward);
        ui::setAccessibleName(box, daySpoken(cell));
        grid->attach(box, place % kDayColumns, place / kDayColumns, span, 1);
        // Moves on by the width of the cell, so the next one does not land on the second half of a
        // wide cell.
        place += span;
    }
    return *grid;
}

Gtk::Widget& makeMainButton(const MainButton& main, PanelBuild& build) {
    Gtk::Button& button = textButton(main.label, main.action, "hub-main", build);
    // The first main button of a panel is the one that gets the focus; later ones are built the
    // same but not recorded.
    if (build.mainButton == nullptr) build.mainButton = &button;
    return button;
}

Gtk::Widget& makeLinkButton(const LinkButton& link, PanelBuild& build) {
    Gtk::Button& button = textButton(link.label, link.action, "hub-link", build);
    button.set_halign(Gtk::Align::CENTER);
    return button;
}

Gtk::Widget& makeHero(const Hero& hero, PanelBuild& build) {
    Gtk::Box& box = row(12, "hub-hero");
    box.append(build.art.tile(hero.tile, "hub-hero-tile"));
    Gtk::Box& text = column(4, "hub-hero-text");
    text.set_hexpand(true);
    text.set_valign(Gtk::Align::CENTER);
    text.append(wrappedLabel(hero.tagline, "hub-tagline", 0));
    text.append(wrappedLabel(hero.daysLine, "hub-small", 0));
    auto* progress = Gtk::make_managed<Gtk::ProgressBar>();
    progress->add_css_class("hub-progress");
    // The bar takes a fraction from 0 to 1. A percent of 140 is held at 100 and gives 1.0, and a
    // negative one gives 0; the spoken value below is held in the same way.
    progress->set_fraction(std::clamp(hero.percent, 0, 100) / 100.0);
    progress->set_can_target(false);
    ui::setAccessibleName(
        *progress, "Season progress, " + std::to_string(std::clamp(hero.percent, 0, 100)) + "%");
    text.append(*progress);
    text.append(wrappedLabel(hero.playLine, "hub-small", 0));
    box.append(text);
    return box;
}

TierColumns& tierColumns(const char* cssClass) {
    auto* columns =
        Gtk::make_managed<TierColumns>(std::vector<int>{kNumberColumn, kPointsColumn}, 2, kTierGap);
    columns->add_css_class(cssClass);
    return *columns;
}

Gtk::Widget& makeTierHeader(const TierHeader& header) {
    TierColumns& columns = tierColumns("hub-tier-head");
    // Two empty labels fill the number and points columns; without them the "free" and "premium"
    // titles would land there.
    columns.append(hubLabel("", "hub-tier-label"));
    columns.append(hubLabel("", "hub-tier-label"));
    columns.append(wrappedLabel(header.free, "hub-tier-label", 0.5F));
    columns.append(wrappedLabel(header.premium, "hub-tier-label", 0.5F));
    return columns;
}

Gtk::Widget& makeRewardCell(const std::optional<RewardCell>& cell, const TierRow& tier,
                            PanelBuild& build) {
    Gtk::Box& box = column(4, "hub-cell");
    // A tier may have no reward on one side. The cell is still returned, because `makeTierRow`
    // fills its columns by order and a missing one would shift the next.
    if (!cell) {
        box.add_css_class("empty");
        box.set_can_target(false);
        return box;
    }
    const char* side = cell->premium ? "p" : "f";
    // The name counts tiers from 0 while the spoken text counts from 1: the free side of tier 4 is
    // "hub-cell-3:f".
    box.set_name("hub-cell-" + std::to_string(tier.number - 1) + ":" + side);
    if (cell->premium) box.add_css_class("premium");
    if (cell->claimed) box.add_css_class("claimed");
    Gtk::Widget& reward = rewardView(cell->reward, build.art);
    reward.set_valign(Gtk::Align::CENTER);
    auto* middle = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 4);
    // The reward and what stands below it are centred together as one block, so a cell with a tick
    // and one with a button both look balanced.
    middle->set_valign(Gtk::Align::CENTER);
    middle->set_vexpand(true);
    middle->append(reward);
    const std::string spoken = rewardSpoken(cell->reward);
    std::string state;
    // The order decides when several hold: claimed comes before a claim action, and that before
    // locked. A reached tier that is neither claimed nor claimable gets no state at all.
    if (cell->claimed) {
        Gtk::Widget& tick = build.art.icon(HubIcon::Tick);
        tick.set_halign(Gtk::Align::CENTER);
        ui::setAccessibleName(tick, "Claimed");
        middle->append(tick);
        state = ", Claimed";
    } else if (cell->claim) {
        Gtk::Button& claim = textButton("Claim", *cell->claim, "hub-small-btn", build);
        claim.set_halign(Gtk::Align::CENTER);
        // Replaces the accessible name "Claim" set by `textButton`, which would be the same on
        // each of these buttons. It now reads, say, "Claim 15 gems, tier 4".
        ui::setAccessibleName(claim, "Claim " + spoken + ", tier " + std::to_string(tier.number));
        middle->append(claim);
        state = ", ready to claim";
    } else if (!tier.reached) {
        state = ", Locked";
    }
    box.append(*middle);
    // The cell speaks for its whole content, with the state last: "Free reward, tier 4: 15 gems,
    // ready to claim".
    ui::setAccessibleName(box, std::string(cell->premium ? "Premium" : "Free") + " reward, tier " +
                                   std::to_string(tier.number) + ": " + spoken + state);
    return box;
}

Gtk::Widget& makeTierRow(const TierRow& tier, PanelBuild& build) {
    TierColumns& columns = tierColumns("hub-tier");
    if (tier.reached) columns.add_css_class("reached");
    columns.set_name("hub-tier-" + std::to_string(tier.number));
    Gtk::Label& number = hubLabel(std::to_string(tier.number), "hub-tier-num");
    number.set_halign(Gtk::Align::CENTER);
    number.set_valign(Gtk::Align::CENTER);
    // The order of the four appends sets the columns: number, points, free, premium.
    // `makeTierHeader` follows the same order.
    columns.append(number);
    Gtk::Label& points = wrappedLabel(tier.points, "hub-tier-pts", 0.5F);
    points.set_valign(Gtk::Align::CENTER);
    columns.append(points);
    columns.append(makeRewardCell(tier.free, tier, build));
    columns.append(makeRewardCell(tier.premium, tier, build));
    return columns;
}

Gtk::Widget& makeTabs(const Tabs& tabs, PanelBuild& build) {
    auto* wrap = Gtk::make_managed<ui::WrapRow>(kTabGap);
    wrap->add_css_class("hub-tabs");
    for (const Tabs::Tab& tab : tabs.tabs) {
        Gtk::Button& button = textButton(tab.label, tab.action, "hub-tab", build);
        if (tab.selected) button.add_css_class("selected");
        // The toolkit reads this state as a number (it may also be "undefined").
        Glib::Value<int> selected;
        // A `Glib::Value` has no type until `init` and cannot hold a number before that.
        selected.init(Glib::Value<int>::value_type());
        selected.set(tab.selected ? 1 : 0);
        // Set on the unselected tabs too, so that each tab says it is not selected instead of
        // leaving the state undefined.
        button.update_state(Gtk::Accessible::State::SELECTED, selected);
        wrap->append(button);
    }
    return *wrap;
}

Gtk::Widget& itemControl(const ItemTile& item, PanelBuild& build) {
    switch (item.control) {
        case ItemTile::Control::Using: {
            // An item in use still has a working button with its action; only the style differs.
            Gtk::Button& button = textButton("Using", item.action, "hub-small-btn", build);
            button.add_css_class("using");
            // "Using" and "Use" are the same on many tiles, so the item's own accessible name
            // replaces the label's.
            ui::setAccessibleName(button, item.accessibleName);
            return button;
        }
        case ItemTile::Control::Use: {
            Gtk::Button& button = textButton("Use", item.action, "hub-small-btn", build);
            ui::setAccessibleName(button, item.accessibleName);
            return button;
        }
        case ItemTile::Control::SeasonReward:
            // Nothing can be done with such an item here, so it gets a label and no button, and
            // Tab passes it by.
            return wrappedLabel("Season reward", "hub-note", 0.5F);
        case ItemTile::Control::Buy:
            break;
    }
    // The buy button shows a price with a gem, so `textButton` will not do and the content is
    // built here for `actionButton`.
    Gtk::Box& content = row(4, "hub-price");
    content.set_halign(Gtk::Align::CENTER);
    content.set_can_target(false);
    content.append(build.art.icon(HubIcon::Gem));
    content.append(hubLabel(std::to_string(item.price), "hub-btn-label"));
    return actionButton(content, item.action, item.accessibleName, "hub-small-btn", build);
}

Gtk::Widget& makeItemTile(const ItemTile& item, PanelBuild& build) {
    Gtk::Box& box = column(4, "hub-item");
    if (item.inUse) box.add_css_class("in-use");
    box.set_name("hub-item-" + item.id);
    box.append(build.art.tile(item.tile, "hub-item-img"));
    box.append(wrappedLabel(item.name, "hub-item-name", 0.5F));
    // Added only when there is a note; tiles with and without one differ in height, which the foot
    // below evens out.
    if (item.note) box.append(wrappedLabel(*item.note, "hub-note", 0.5F));
    // The controls of a row of tiles line up along its bottom.
    auto* foot = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 0);
    foot->set_vexpand(true);
    foot->set_valign(Gtk::Align::END);
    Gtk::Widget& control = itemControl(item, build);
    // Applies to buttons and to the "Season reward" label alike, so they keep their own width and
    // do not stretch over the tile.
    control.set_halign(Gtk::Align::CENTER);
    foot->append(control);
    box.append(*foot);
    ui::setAccessibleName(box, item.accessibleName);
    return box;
}

Gtk::Widget& makeItemGrid(const ItemGrid& grid, PanelBuild& build) {
    auto* columns = Gtk::make_managed<ui::EvenColumns>(0, kItemColumnMin, kGridGap);
    columns->add_css_class("hub-grid");
    for (const ItemTile& item : grid.tiles) columns->append(makeItemTile(item, build));
    return *columns;
}

Gtk::Widget& makeKeyBox(const KeyBox& key, PanelBuild& build) {
    Gtk::Box& box = column(8, "hub-key-box");
    Gtk::Label& caption = wrappedLabel(key.caption, "hub-key-caption", 0.5F);
    box.append(caption);
    auto* text = Gtk::make_managed<Gtk::Label>(key.key);
    text->add_css_class("hub-key-text");
    text->set_name("hub-key-text");
    text->set_wrap(true);
    // The key has no spaces; it may break between any two of its few characters.
    text->set_wrap_mode(Pango::WrapMode::CHAR);
    text->set_justify(Gtk::Justification::CENTER);
    // This lets the user select the key by hand, and it is also what makes `takesFocus` count the
    // label as a stop for Tab and lets `selectKey` mark the text.
    text->set_selectable(true);
    // Sized at once for the current window, so the first drawing is right; the panel layer sizes
    // it again when the window's width changes the result.
    sizeKeyText(*text, build.windowWidth);
    ui::setAccessibleName(*text, key.caption + ": " + key.key);
    box.append(*text);
    // Hands the label to the panel layer, which needs it for resizing and selecting.
    build.keyText = text;
    return box;
}

Gtk::Widget& makeKeyField(const KeyField& field, PanelBuild& build) {
    Gtk::Box& box = row(8, "hub-key-row");
    auto* entry = Gtk::make_managed<Gtk::Entry>();
    entry->add_css_class("hub-key-field");
    entry->set_name("hub-key-field");
    entry->set_hexpand(true);
    entry->set_placeholder_text(field.placeholder);
    entry->set_max_length(40);
    entry->set_input_purpose(Gtk::InputPurpose::FREE_FORM);
    entry->set_input_hints(Gtk::InputHints::NO_SPELLCHECK | Gtk::InputHints::UPPERCASE_CHARS |
                           Gtk::InputHints::NO_EMOJI);
    ui::setAccessibleName(*entry, "Key from another device");
    // Keys show in capitals, as they are written out; the stylesheet cannot transform an
    // entry's text, so the text itself is raised as it is typed. Case means nothing in a key.
    entry->signal_changed().connect([entry] {
        const Glib::ustring text = entry->get_text();
        const Glib::ustring upper = text.uppercase();
        // `set_text` below fires this signal again. That run finds nothing left to raise and
        // returns here, which ends the recursion.
        if (upper == text) return;
        // `set_text` moves the cursor, so its place is saved first and put back. Without this,
        // typing in the middle of a key would throw the cursor out of place at each small letter.
        const int position = entry->get_position();
        entry->set_text(upper);
        entry->set_position(position);
    });
    // The typed key goes with the action: the hub reads it from there.
    const auto submit = [entry, action = field.action, emit = build.emit] {
        if (!emit) return;
        // A copy for each press: the field's own action stays as it was, and the text is read at
        // the moment of the press.
        HubAction withKey = action;
        withKey.arg = entry->get_text();
        emit(withKey);
    };
    // Enter in the field does the same as the button beside it.
    entry->signal_activate().connect(submit);
    build.noteControl(*entry);
    // Lets the panel layer read what has been typed through `keyFieldText`.
    build.keyField = entry;
    box.append(*entry);

    auto* button = Gtk::make_managed<Gtk::Button>();
    button->add_css_class("hub-small-btn");
    // Named from the action without the typed key, so the name stays the same whatever is in the
    // field.
    button->set_name(controlName(field.action));
    button->set_child(hubLabel(field.buttonLabel, "hub-btn-label"));
    button->set_valign(Gtk::Align::CENTER);
    ui::setAccessibleName(*button, field.buttonLabel);
    // Connected by hand instead of through `emitOnClick`, which would send the action as it was at
    // build time, without the typed text.
    button->signal_clicked().connect(submit);
    box.append(*button);
    return box;
}

bool isTierRow(const PanelItem& item) {
    return std::holds_alternative<TierRow>(item);
}

}  // namespace

Gtk::Widget& makeHead(const Panel& panel, PanelBuild& build) {
    Gtk::Box& head = row(10, "hub-head");
    Gtk::Label& title = wrappedLabel(panel.title, "hub-title", 0);
    // The title takes the spare width and so pushes the gem count and the close button to the
    // right edge.
    title.set_hexpand(true);
    head.append(title);
    head.append(gemCount(panel.gems, build.art));
    auto* close = Gtk::make_managed<Gtk::Button>();
    close->add_css_class("hub-close");
    // The same name that `controlName` gives for "close". The panel layer looks for it when
    // nothing else can take the focus; the button is not noted in `build`, so it does not count as
    // the first control.
    close->set_name("hub-close");
    close->set_child(hubLabel("×", "hub-close-label"));
    close->set_valign(Gtk::Align::CENTER);
    ui::setAccessibleName(*close, "Close");
    emitOnClick(*close, HubAction{"close", ""}, build.emit);
    head.append(*close);
    return head;
}

void appendPanelItems(Gtk::Box& box, const std::vector<PanelItem>& items, PanelBuild& build) {
    // The column for the current run of tier rows. It is not reset after a run; the test of the
    // previous item below decides when a new one starts.
    Gtk::Box* tiers = nullptr;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const PanelItem& item = items[i];
        if (isTierRow(item)) {
            // Consecutive tier rows stand 6 px apart in a column of their own.
            if (tiers == nullptr || i == 0 || !isTierRow(items[i - 1])) {
                tiers = &column(kTierRowGap, "hub-tiers");
                box.append(*tiers);
            }
            tiers->append(makeTierRow(std::get<TierRow>(item), build));
            continue;
        }
        // The visitor must name its return type, as each maker is called in a branch of its own
        // and `std::visit` needs one type for all of them.
        box.append(std::visit(
            [&build](const auto& it) -> Gtk::Widget& {
                using Item = std::decay_t<decltype(it)>;
                if constexpr (std::is_same_v<Item, PanelText>) {
                    return makeText(it);
                } else if constexpr (std::is_same_v<Item, Heading>) {
                    return makeHeading(it);
                } else if constexpr (std::is_same_v<Item, DayCells>) {
                    return makeDayCells(it, build);
                } else if constexpr (std::is_same_v<Item, MainButton>) {
                    return makeMainButton(it, build);
                } else if constexpr (std::is_same_v<Item, LinkButton>) {
                    return makeLinkButton(it, build);
                } else if constexpr (std::is_same_v<Item, Hero>) {
                    return makeHero(it, build);
                } else if constexpr (std::is_same_v<Item, TierHeader>) {
                    return makeTierHeader(it);
                } else if constexpr (std::is_same_v<Item, TierRow>) {
                    // Rows are handled before the visit, but the visitor has to compile for each
                    // type in the variant.
                    return makeTierRow(it, build);
                } else if constexpr (std::is_same_v<Item, Tabs>) {
                    return makeTabs(it, build);
                } else if constexpr (std::is_same_v<Item, ItemGrid>) {
                    return makeItemGrid(it, build);
                } else if constexpr (std::is_same_v<Item, KeyBox>) {
                    return makeKeyBox(it, build);
                } else {
                    // An item type added to the variant without a maker stops the build here
                    // instead of being taken for a key field.
                    static_assert(std::is_same_v<Item, KeyField>);
                    return makeKeyField(it, build);
                }
            },
            item));
    }
}

int keyTextPx(int windowWidth) {
    // 4.2 % of the window's width, held between 15 and 21 px: 300 gives 12.6 and so 15, 400 gives
    // 16.8 and so 17, and 500 or more gives 21.
    return std::clamp(static_cast<int>(std::lround(windowWidth * 0.042)), 15, 21);
}

void sizeKeyText(Gtk::Label& keyText, int windowWidth) {
    const int px = keyTextPx(windowWidth);
    Pango::AttrList attrs;
    // An absolute size is in device units and does not follow the font's point size. Pango counts
    // in 1/1024, so 17 px is 17408.
    auto size = Pango::Attribute::create_attr_size_absolute(px * PANGO_SCALE);
    attrs.insert(size);
    // Letter spacing of 0.06 em, at this size.
    auto spacing = Pango::Attribute::create_attr_letter_spacing(
        static_cast<int>(std::lround(px * 0.06 * PANGO_SCALE)));
    attrs.insert(spacing);
    // Replaces the whole list, so repeated calls do not pile up sizes.
    keyText.set_attributes(attrs);
}

}  // namespace drelko::hub::view
