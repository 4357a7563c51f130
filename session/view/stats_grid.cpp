/*
 * Lays a statistics table out as a grid of labels, with the header in row 0, and wraps it in a
 * sideways scroller inside a card.
 */
#include "session/view/stats_grid.hpp"

#include "session/view/line_markup.hpp"

#include <string>

namespace drelko::session::view {

namespace {

Gtk::Label& cell(Gtk::Grid& grid, int column, int row, bool header) {
    auto* label = Gtk::make_managed<Gtk::Label>();
    label->add_css_class("stats-cell");
    if (header) label->add_css_class("stats-head");
    label->set_xalign(column == 0 ? 0.0F : 1.0F);
    // Only the first column expands, so spare width goes to the names and the figures stay
    // together on the right.
    label->set_hexpand(column == 0);
    label->set_can_target(false);
    grid.attach(*label, column, row);
    return *label;
}

}  // namespace

Gtk::Widget& makeStatsCard(const StatsTable& table) {
    auto* grid = Gtk::make_managed<Gtk::Grid>();
    grid->add_css_class("stats-table");
    for (std::size_t c = 0; c < table.header.size(); ++c) {
        cell(*grid, static_cast<int>(c), 0, true).set_text(table.header[c]);
    }
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const StatsRow& row = table.rows[r];
        const int y = static_cast<int>(r) + 1;
        // Name and sub are escaped because they go through set_markup, where a bare "&" or "<"
        // would break the parsing; the other cells use set_text and need none.
        std::string name = "<b>" + markupEscaped(row.name) + "</b>";
        if (!row.sub.empty()) name += " " + markupEscaped(row.sub);
        cell(*grid, 0, y, false).set_markup(name);
        // Shifted by one for the name column: rows[2].cells[0] lands in column 1, row 3. The count
        // comes from the row itself, not from the header.
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            cell(*grid, static_cast<int>(c) + 1, y, false).set_text(row.cells[c]);
        }
    }

    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::PolicyType::AUTOMATIC, Gtk::PolicyType::NEVER);
    // Without the natural sizes the scroller would ask for little room and scroll even where the
    // table fits.
    scroller->set_propagate_natural_width(true);
    scroller->set_propagate_natural_height(true);
    scroller->set_child(*grid);

    auto* card = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 0);
    card->add_css_class("panel-card");
    card->add_css_class("stats-card");
    card->append(*scroller);
    return *card;
}

}  // namespace drelko::session::view
