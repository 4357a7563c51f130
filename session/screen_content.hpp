#pragma once

#include <string>
#include <variant>
#include <vector>

namespace drelko::session {

// What the screens show, as plain data: the screens are built here from the profile and drawn
// by the window's screen layer (session/view/screens_view), which turns each item into widgets
// styled by the game's stylesheet. Keeping the content apart from the widgets lets the screens'
// rules be checked without a display.

// How the overlay panel lies over the table.
enum class PanelStyle {
    Hidden,
    MenuBackground,  // the main menu: its own green background hides the table
    Plain,           // the list screens: the table shows through
    Modal,           // the in-game menu: a dimmed, blurred backdrop
    ModalPop,        // the results: the same backdrop, the panel pops in
};

// A press's meaning: an action name and, for some, an argument (a mode key, a felt id, ...).
struct ScreenAction {
    std::string name;
    std::string arg;

    friend bool operator==(const ScreenAction&, const ScreenAction&) = default;
};

// The looks a button may combine.
enum ButtonLook : unsigned {
    kPlainButton = 0,
    kBig = 1U << 0,
    kPrimary = 1U << 1,
    kGhost = 1U << 2,
    kSmall = 1U << 3,
    kDanger = 1U << 4,
    kDaily = 1U << 5,
    kDoneToday = 1U << 6,  // the daily button at half saturation; still pressable
};

struct Button {
    std::string label;
    std::string small;  // the second line inside the button; "" for none
    ScreenAction action;
    unsigned look = kPlainButton;
    bool enabled = true;
    std::string id;  // the widget's name, for tools and tests; "" for none

    // What a screen reader says: the label, then the second line.
    std::string accessibleName() const { return small.empty() ? label : label + ", " + small; }
};

// A run of text inside a line.
struct TextRun {
    std::string text;
    bool bold = false;
    bool highlight = false;  // gold in announcements, brand green in the brand line

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

enum class LineStyle {
    Title,           // 30 px bold
    SectionTitle,    // 18 px bold, 8 px above
    Subtitle,        // the main menu's "SOLITAIRE"
    TagLine,         // the main menu's "Klondike · Spider · FreeCell"
    Text,            // a sub-line: 15 px muted
    Small,           // 13 px muted: the totals line, the version line, notes
    Promise,         // the main menu's foot line
    Announce,        // bold gold: a new best time, an award
    ResultsHeading,  // 42 px gold with a hard shadow
    Paragraph,       // a panel card's paragraph
};

struct Line {
    std::vector<TextRun> runs;
    LineStyle style = LineStyle::Text;

    std::string text() const {
        std::string all;
        for (const TextRun& run : runs) all += run.text;
        return all;
    }
};

// The top bar: a back button on the left (or the brand line), the level pill on the right.
struct TopBar {
    bool brand = false;       // the brand line instead of a back button
    bool backButton = false;  // "← Back", action "menu"
    bool levelPill = false;
    int level = 1;   // the pill's level
    int tenths = 0;  // the pill's bar, 0 to 10
};

struct Logo {};     // the word "drelko", sized from the window's width
struct CardFan {};  // four cards fanning in
struct HubBar {};   // the place kept for the hub's bar

// The places kept for the hub's additions to a results screen: its share button goes before the
// screen's last row of buttons, its row of other games at the end. Both know the screen's heading
// and text, from which the share message is made.
struct HubResults {
    enum class Part { Share, MoreGames };
    Part part = Part::Share;
    std::string heading;
    std::string text;
};

// Buttons side by side in equal columns.
struct ButtonRow {
    std::vector<Button> buttons;
    int gap = 8;
};

// A game of the game list: a button showing the name, sub-line, description and status.
struct ModeCard {
    ScreenAction action;
    std::string name;
    std::string sub;
    std::string desc;
    std::string status;  // "<won> won · <percent>%" or "New"
};

struct StatsRow {
    std::string name;
    std::string sub;
    std::vector<std::string> cells;  // played, won, win %, best streak, best time
};

struct StatsTable {
    std::vector<std::string> header;
    std::vector<StatsRow> rows;
};

// A panel card holding lines.
struct Card {
    std::vector<Line> lines;
};

struct AwardTile {
    std::string name;
    std::string desc;
    bool earned = false;
};

struct AwardGrid {
    std::vector<AwardTile> tiles;
};

// A table felt or card back of the themes screen.
struct ThemeTile {
    ScreenAction action;  // "table" or "back" with the id
    std::string id;
    bool cardBack = false;  // a card-back preview instead of a felt swatch
    std::string name;
    std::string status;  // "In use", "Use" or "Level <n>"
    bool selected = false;
    bool locked = false;  // dimmed and unpressable
};

struct TileGrid {
    std::vector<ThemeTile> tiles;
};

// A setting's row: its label and a switch.
struct Toggle {
    std::string label;
    std::string setting;
    bool on = false;
};

// The figures of a win, boxed three abreast.
struct ResultBox {
    std::string label;
    std::string value;
};

struct ResultBoxes {
    std::vector<ResultBox> boxes;
};

using ScreenItem =
    std::variant<TopBar, Line, Logo, CardFan, HubBar, HubResults, Button, ButtonRow, ModeCard,
                 StatsTable, Card, AwardGrid, TileGrid, Toggle, ResultBoxes>;

// One whole screen. The main menu and the modal screens centre `body` vertically; every screen
// keeps `top` above and `foot` below it.
struct ScreenContent {
    std::string
        name;  // "menu", "modes", "stats", "themes", "settings", "game-menu", "results", "how"
    PanelStyle style = PanelStyle::Plain;
    std::vector<ScreenItem> top;
    std::vector<ScreenItem> body;
    std::vector<ScreenItem> foot;
};

}  // namespace drelko::session
