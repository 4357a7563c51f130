#pragma once

#include <map>
#include <utility>

#include <gtkmm.h>

namespace drelko::session::view {

// The logo word's type size for a window `windowWidth` pixels wide: 15 % of the width, kept
// between 52 and 84 pixels.
int logoFontPx(int windowWidth);

// The logo word "drelko" painted once per type size and display scale: a vertical gold
// gradient, a hard dark shadow 4 px below and a soft gold glow 10 px below, which GTK's CSS
// cannot put on text with a gradient fill. Kept for the whole run.
class LogoArt {
  public:
    struct Image {
        Glib::RefPtr<Gdk::Texture> texture;
        // Where the texture lies relative to the word's line box, in logical pixels.
        int offsetX = 0;
        int offsetY = 0;
        int width = 0;
        int height = 0;
    };

    struct Box {
        int width = 0;
        int height = 0;  // the line box: 0.95 of the type size
    };

    // The word's line box at a type size, without painting.
    Box box(int fontPx) const;
    const Image& image(int fontPx, int scale);

    int paintedCount() const { return static_cast<int>(images_.size()); }

  private:
    mutable std::map<int, Box> boxes_;
    std::map<std::pair<int, int>, Image> images_;
};

// The logo word on the main menu, sized from the window's width.
class LogoWord : public Gtk::Widget {
  public:
    LogoWord(LogoArt& art, int windowWidth);

    // Called as the window's width changes; resizes the word when its type size changes.
    void setWindowWidth(int windowWidth);
    int fontPx() const { return fontPx_; }

  protected:
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                       int& minimumBaseline, int& naturalBaseline) const override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

  private:
    LogoArt& art_;
    int fontPx_;
};

}  // namespace drelko::session::view
