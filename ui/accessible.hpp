#pragma once

#include <string>

#include <gtkmm.h>

namespace drelko::ui {

// Sets what a screen reader announces for the widget.
inline void setAccessibleName(Gtk::Widget& widget, const std::string& name) {
    Glib::Value<Glib::ustring> value;
    value.init(Glib::Value<Glib::ustring>::value_type());
    value.set(name);
    widget.update_property(Gtk::Accessible::Property::LABEL, value);
}

}  // namespace drelko::ui
