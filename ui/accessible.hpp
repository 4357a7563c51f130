#pragma once

#include <string>

#include <gtkmm.h>

namespace drelko::ui {

// Sets one of the widget's text properties for assistive technology.
inline void setAccessibleText(Gtk::Widget& widget, Gtk::Accessible::Property property,
                              const std::string& text) {
    Glib::Value<Glib::ustring> value;
    value.init(Glib::Value<Glib::ustring>::value_type());
    value.set(text);
    widget.update_property(property, value);
}

// Sets what a screen reader announces for the widget.
inline void setAccessibleName(Gtk::Widget& widget, const std::string& name) {
    setAccessibleText(widget, Gtk::Accessible::Property::LABEL, name);
}

// Sets what a screen reader adds after the widget's name.
inline void setAccessibleDescription(Gtk::Widget& widget, const std::string& description) {
    setAccessibleText(widget, Gtk::Accessible::Property::DESCRIPTION, description);
}

// Asks the screen reader to speak `text` now. GTK 4.14 brought the call; built against an older
// GTK it does nothing, and the words reach the reader only through what the caller also puts in
// a name or description.
inline void announce([[maybe_unused]] Gtk::Widget& widget,
                     [[maybe_unused]] const std::string& text) {
#if GTK_CHECK_VERSION(4, 14, 0)
    gtk_accessible_announce(GTK_ACCESSIBLE(widget.gobj()), text.c_str(),
                            GTK_ACCESSIBLE_ANNOUNCEMENT_PRIORITY_MEDIUM);
#endif
}

}  // namespace drelko::ui
