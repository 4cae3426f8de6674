/*
 * Turns the lines of a book into page slots and finds the pair of slots that shows a row.
 * PageSlots parses each line, asks exists about the picture and lets TSlotLayout split spreads and
 * grow the slot list as pages are placed. FacingPairOf relies on the resulting numbering, where an
 * even slot and the next odd one face each other.
 */
#include "maker/model/FacingPages.h"

namespace zelkit {

namespace {

using folivo::TEntryPages;
using folivo::TFileKind;
using folivo::TPageEntry;

class TSlotLayout {
public:
    explicit TSlotLayout(TFileKind kind) : FKind(kind) {}

    TEntryPages PagesOf(const TPageEntry& entry) const { return folivo::SplitEntry(entry, FKind); }

    void Place(int slot, int row, const folivo::TRect& rect) {
        if (slot < 0) return;
        // Slots skipped over keep Row -1 and show nothing until they are placed.
        if (static_cast<int>(FSlots.size()) <= slot) FSlots.resize(static_cast<std::size_t>(slot) + 1);
        FSlots[static_cast<std::size_t>(slot)] = {row, rect};
    }

    // A spread of a left-reading pair: its right part in the odd slot, its
    // left part in the even slot before it.
    void PlaceSpread(int slot, int row, const TPageEntry& entry) {
        const TEntryPages pages = PagesOf(entry);
        Place(slot, row, pages.Rects[1]);
        Place(slot - 1, row, pages.Rects[0]);
    }

    std::vector<TPageSlot> Take() { return std::move(FSlots); }

private:
    TFileKind FKind;
    std::vector<TPageSlot> FSlots;
};

}  // namespace

std::vector<TPageSlot> PageSlots(const std::vector<std::string>& rows, TFileKind bookKind,
                                 const std::function<bool(const TPageEntry&)>& exists) {
    TSlotLayout layout(bookKind);
    const bool leftReading = bookKind == TFileKind::fkBookLeft;
    // In a right-reading book, the next free slot. In a left-reading one, even while no entry is
    // held and the odd, right-hand slot of the pair while one is.
    int n = 0;
    std::optional<std::pair<int, TPageEntry>> held;
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        folivo::Result<TPageEntry> parsed = folivo::ParseEntryLine(rows[static_cast<std::size_t>(row)]);
        if (!parsed) continue;
        const TPageEntry& e = *parsed;
        if (!leftReading) {
            if (!exists(e)) continue;
            // Spreads are not aligned to pairs: after one single page, a spread takes slots 1 and
            // 2.
            for (const folivo::TRect& rect : layout.PagesOf(e)) layout.Place(n++, row, rect);
            continue;
        }
        if (!held) {
            // Only the entry that starts a pair is looked for.
            if (!exists(e)) continue;
            // Copied, because parsed ends with this pass of the loop.
            held.emplace(row, e);
            ++n;
            continue;
        }
        const auto& [heldRow, h] = *held;
        if (layout.PagesOf(h).IsSpread() && layout.PagesOf(e).IsSpread()) {
            // With n at 1, the held spread fills slots 1 and 0, the new one 3 and 2, and n ends at
            // 4.
            layout.PlaceSpread(n, heldRow, h);
            n += 2;
            layout.PlaceSpread(n, row, e);
        } else {
            layout.Place(n, heldRow, h.Rect);
            layout.Place(n - 1, row, e.Rect);
        }
        held.reset();
        ++n;
    }
    // An entry left without a partner goes on the right; a single page leaves the slot to its left
    // empty.
    if (held) {
        const auto& [heldRow, h] = *held;
        if (layout.PagesOf(h).IsSpread())
            layout.PlaceSpread(n, heldRow, h);
        else
            layout.Place(n, heldRow, h.Rect);
    }
    return layout.Take();
}

std::optional<TFacingPair> FacingPairOf(const std::vector<TPageSlot>& pageSlots, int row) {
    for (std::size_t i = 0; i < pageSlots.size(); ++i) {
        if (pageSlots[i].Row != row) continue;
        // Rounds down to the even slot: 5 gives 4. row must not be negative, as -1 would match an
        // empty slot.
        const std::size_t left = i - i % 2;
        TFacingPair pair;
        pair.Left = pageSlots[left];
        // An odd number of slots leaves the last pair without a right one, which then keeps Row
        // -1.
        if (left + 1 < pageSlots.size()) pair.Right = pageSlots[left + 1];
        return pair;
    }
    return std::nullopt;
}

}  // namespace zelkit
