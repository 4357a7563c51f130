#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/game.hpp"
#include "table/table_view.hpp"
#include "tools/commands.hpp"

namespace drelko::tools {

namespace {

using nlohmann::ordered_json;

constexpr std::string_view kUsage = "usage: layout MODE_KEY W H [--dpr X] [--left-hand]";

// Window sizes beyond this are no window at all; they would only overflow the arithmetic.
constexpr double kMaxSize = 100000;
// The window never gets smaller than this, and the layout is only made for what it can be:
// below it the card sizes come out negative.
constexpr int kMinWidth = 360;
constexpr int kMinHeight = 520;

// A finite number in (0, max], written as a plain decimal.
std::optional<double> parsePositive(std::string_view text, double max) {
    double v = 0;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(text.data(), last, v);
    if (ec != std::errc() || end != last || !std::isfinite(v) || v <= 0 || v > max) {
        return std::nullopt;
    }
    return v;
}

// Whole values print as integers ("151", not "151.0").
ordered_json number(double v) {
    if (v == std::floor(v) && std::abs(v) < 1e15) return static_cast<std::int64_t>(v);
    return v;
}

}  // namespace

int runLayout(std::span<const std::string_view> args, CommandIo io) {
    if (args.size() < 3) return fail(io, kUsage);
    const auto mode = engine::modeByKey(args[0]);
    if (!mode) return fail(io, "unknown mode key '" + std::string(args[0]) + "'");
    const auto width = parsePositive(args[1], kMaxSize);
    const auto height = parsePositive(args[2], kMaxSize);
    if (!width || !height) return fail(io, "W and H must be numbers above 0 and at most 100000");
    if (*width < kMinWidth || *height < kMinHeight) {
        return fail(io, "size must be at least " + std::to_string(kMinWidth) + " x " +
                            std::to_string(kMinHeight));
    }

    double dpr = 1;
    bool leftHand = false;
    for (std::size_t i = 3; i < args.size(); ++i) {
        if (args[i] == "--left-hand") {
            leftHand = true;
        } else if (args[i] == "--dpr" && i + 1 < args.size()) {
            const auto scale = parsePositive(args[++i], kMaxSize);
            if (!scale) return fail(io, "--dpr must be a number above 0");
            dpr = *scale;
        } else {
            return fail(io, kUsage);
        }
    }

    // The bands the controller leaves to the heads-up display.
    table::TableView view;
    view.top = 58;
    view.bottom = *width > *height ? 76 : 82;
    view.leftHand = leftHand;
    view.layout(*width, *height, dpr);
    view.setGame(std::make_shared<const engine::Game>(mode->mode, mode->variant, 1));

    ordered_json out;
    out["cw"] = view.cw;
    out["ch"] = view.ch;
    out["gap"] = view.gap;
    out["padX"] = view.padX;
    ordered_json slots = ordered_json::array();
    for (const table::Slot& s : view.slots) {
        slots.push_back({{"x", number(s.x)}, {"y", number(s.y)}, {"h", number(s.h)}});
    }
    out["slots"] = std::move(slots);
    io.out << out.dump() << '\n';
    return kExitOk;
}

}  // namespace drelko::tools
