#pragma once

#include "engine/game.hpp"
#include "table/art/paint_handles.hpp"

namespace drelko::table {

class CardFont;

// What an empty pile's place shows inside its outline.
enum class SlotMark { None, Ace, King, Free, Recycle };

// The mark of pile `pile` as the game stands: "K" on Spider's foundations and Klondike's
// columns, "A" on the other foundations, "free" on free cells, and on Klondike's stock, while
// the waste holds cards, the recycle mark (a full stock covers it anyway).
SlotMark slotMark(const engine::Game& game, int pile);

// A pile's place, `cw` x `ch` logical pixels at `dpr` device pixels each: the dark outlined
// rounded rectangle and its mark. The fonts are the card typeface at weights 700 and 600; either
// may be null (the system's sans-serif stands in).
Surface paintSlot(SlotMark mark, int cw, int ch, double dpr, const CardFont* bold,
                  const CardFont* semiBold);

// Spider's count of deals left in white at `size` px, weight 700, centred in an image of
// 2 x size by 2 x size logical pixels.
Surface paintDealsLeft(int count, int size, double dpr, const CardFont* bold);

}  // namespace drelko::table
