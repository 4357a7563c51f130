#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "hub/hub_presenter.hpp"
#include "platform/browser.hpp"
#include "platform/clipboard.hpp"

namespace drelko::testing {

// Keeps what the hub asked the window to show.
class RecordingHubPresenter final : public hub::HubPresenter {
  public:
    struct Effect {
        std::string kind;
        hub::Palette palette;
        bool golden = false;
    };

    void showPanel(const hub::Panel& panel) override { panels.push_back(panel); }
    void closePanel() override { ++closes; }
    void showToast(std::string_view text) override { toasts.emplace_back(text); }
    void showNotice(std::string_view text) override { notices.emplace_back(text); }
    void setEffect(std::string_view kind, const hub::Palette& palette, bool golden) override {
        effects.push_back({std::string(kind), palette, golden});
    }
    void setTokens(const hub::Palette& palette) override { tokens.push_back(palette); }

    std::vector<hub::Panel> panels;
    int closes = 0;
    std::vector<std::string> toasts;
    std::vector<std::string> notices;
    std::vector<Effect> effects;
    std::vector<hub::Palette> tokens;
};

// No browser can open here: the addresses are kept, and the answer is the test's.
class RecordingBrowser final : public platform::Browser {
  public:
    bool openUrl(std::string_view url) override {
        urls.emplace_back(url);
        return works;
    }
    std::vector<std::string> urls;
    bool works = true;
};

class RecordingClipboard final : public platform::Clipboard {
  public:
    bool setText(std::string_view text) override {
        if (!works) return false;
        texts.emplace_back(text);
        return true;
    }
    std::vector<std::string> texts;
    bool works = true;
};

}  // namespace drelko::testing
