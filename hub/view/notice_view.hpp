#pragma once

#include <string>

#include <gtkmm.h>

#include "hub/view/hub_art.hpp"

namespace drelko::hub::view {

// The blocking notice: a dark layer over the whole window with a centred column of a turning
// spinner, the text in bold and "This takes a few seconds. Your progress is safe." It takes every
// press and the keyboard focus; once shown it stays.
class NoticeView {
  public:
    NoticeView();
    NoticeView(const NoticeView&) = delete;
    NoticeView& operator=(const NoticeView&) = delete;

    // The layer to lay over everything else.
    Gtk::Widget& widget();

    void show(const std::string& text, int scale);
    bool shown() const;

  private:
    Gtk::Box layer_;
    // Owned by the layer's tree.
    Gtk::Box* column_ = nullptr;
    Gtk::Label* text_ = nullptr;
    Gtk::Label* small_ = nullptr;
};

}  // namespace drelko::hub::view
