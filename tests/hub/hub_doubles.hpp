#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "hub/hub_presenter.hpp"
#include "platform/browser.hpp"
#include "platform/clipboard.hpp"
#include "platform/http_client.hpp"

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

// The portal as a script: requests are kept, and the test answers them when it chooses.
class ScriptedHttp final : public platform::HttpClient {
  public:
    platform::HttpRequest get(std::string_view url, platform::HttpCallback callback) override {
        requests.emplace_back(url);
        callbacks.push_back(std::move(callback));
        return platform::HttpRequest([this, i = callbacks.size() - 1] { callbacks[i] = {}; });
    }
    platform::HttpRequest postJson(std::string_view url, std::string_view body, bool,
                                   platform::HttpCallback callback) override {
        bodies.emplace_back(body);
        return get(url, std::move(callback));
    }
    // Answers request i; a request its owner let go of gets nothing.
    void answer(std::size_t i, platform::HttpAnswer reply) {
        if (callbacks.at(i)) callbacks[i](std::move(reply));
    }

    std::vector<std::string> requests;
    std::vector<std::string> bodies;
    std::vector<platform::HttpCallback> callbacks;
};

}  // namespace drelko::testing
