#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "hub/palette.hpp"

namespace drelko::hub {

// What the hub shows, as plain data: the menu bar, the panels and the results additions are
// built here from the hub's state and drawn by the window's hub layers (hub/view), which turn
// each item into widgets styled by the hub's stylesheet. Every action rebuilds the whole panel
// from the current state; nothing is updated in place.

// A press's meaning: the hub's action name and, for some, one text argument.
struct HubAction {
    std::string name;
    std::string arg;

    friend bool operator==(const HubAction&, const HubAction&) = default;
};

// A look tile to paint at a displayed size: the tile of a palette, motif and style.
struct TileSpec {
    Palette palette;
    std::string motif;
    std::string style;   // "season" for a season's motif tile
    int size = 0;        // displayed width and height: 44, 56, 88 or 96
    bool blank = false;  // the season or item is unknown: an empty space of that size

    friend bool operator==(const TileSpec&, const TileSpec&) = default;
};

// The small view of a reward: a gem or coin icon with its amount, or an item's tile and name.
struct RewardView {
    enum class Kind { Gems, Coins, Item, Nothing };
    Kind kind = Kind::Nothing;
    std::string text;  // the amount as shown ("15", "1,000") or the item's name
    std::optional<TileSpec> tile;

    friend bool operator==(const RewardView&, const RewardView&) = default;
};

// A run of a text line; bold runs are white.
struct TextRun {
    std::string text;
    bool bold = false;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

struct PanelText {
    std::vector<TextRun> runs;
};

// A section heading of the shop.
struct Heading {
    std::string text;
};

// The daily gift's seven days; the seventh spans two columns.
struct DayCell {
    int day = 1;  // 1-7
    RewardView reward;
    bool done = false;     // dimmed
    bool current = false;  // gold border: today's gift, ready to take
};

struct DayCells {
    std::vector<DayCell> cells;
};

// The big gold button of a panel.
struct MainButton {
    std::string label;
    HubAction action;
};

// An underlined text button.
struct LinkButton {
    std::string label;
    HubAction action;
};

// The season panel's head: the big motif tile, the tagline, the days and points, the progress.
struct Hero {
    TileSpec tile;
    std::string tagline;
    std::string daysLine;  // "<n> days left · <points> season points"
    int percent = 0;       // progress toward the last tier, 0-100
    std::string playLine;
};

// The labels over the reward columns.
struct TierHeader {
    std::string free;
    std::string premium;
};

struct RewardCell {
    RewardView reward;
    bool premium = false;
    bool claimed = false;            // dimmed, with a tick
    std::optional<HubAction> claim;  // a "Claim" button when the reward waits
};

// One tier of the track: its number, points, and the free and premium cells (none: empty space).
struct TierRow {
    int number = 1;      // 1-10
    std::string points;  // "<pts> pts"
    bool reached = false;
    std::optional<RewardCell> free;
    std::optional<RewardCell> premium;
};

// A row of tab or segment buttons; the selected one is highlighted.
struct Tabs {
    struct Tab {
        std::string label;
        HubAction action;
        bool selected = false;
    };
    std::vector<Tab> tabs;
};

// A look in a shop grid.
struct ItemTile {
    enum class Control {
        Using,         // highlighted, puts the slot back to the game's own choice
        Use,           // puts the owned look in use
        SeasonReward,  // a text, no button: the look comes from the season's track
        Buy,           // a gem icon and the price
    };
    std::string id;
    TileSpec tile;
    std::string name;
    std::optional<std::string> note;  // only for looks not yet owned
    Control control = Control::Buy;
    HubAction action;  // for Using, Use and Buy
    std::int64_t price = 0;
    bool inUse = false;          // gold border
    std::string accessibleName;  // "Aurora table, 300 gems", "Aurora table, Using", ...
};

struct ItemGrid {
    std::vector<ItemTile> tiles;
};

// The player's key in display form, selectable as a whole.
struct KeyBox {
    std::string caption;
    std::string key;
};

// The field for a key from another device, with its button.
struct KeyField {
    std::string placeholder;
    std::string buttonLabel;
    HubAction action;
};

using PanelItem = std::variant<PanelText, Heading, DayCells, MainButton, LinkButton, Hero,
                               TierHeader, TierRow, Tabs, ItemGrid, KeyBox, KeyField>;

// One panel: a head with the title, the gem count and the close button, then its items.
struct Panel {
    std::string name;  // "daily", "season", "shop", or "seasons" for the no-season panel
    std::string title;
    bool wide = false;  // 620 px instead of 460 px
    std::string gems;   // the balance, grouped in thousands
    std::vector<PanelItem> items;
};

// The season button of the menu bar.
struct SeasonButton {
    TileSpec tile;
    std::string name;
    std::string line;  // "<tagline> · <n> days left"
    int badge = 0;     // claimable rewards; no badge at 0
};

// The hub's bar in the game's main menu: a snapshot of the state when the menu was built.
struct MenuBar {
    std::optional<SeasonButton> season;
    bool giftReady = false;
    std::string gems;  // grouped in thousands
};

// One of the maker's other games.
struct OtherGame {
    std::string id;
    std::string name;
    std::string colour;  // "#rrggbb"
};

// What the hub adds to a results screen: the share button before its last row of buttons, and
// the other-games block at its end.
struct ResultsAdditions {
    std::string shareMessage;
    std::string caption;
    std::vector<OtherGame> games;
};

}  // namespace drelko::hub
