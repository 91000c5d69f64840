/*
 * Works out how the items pane's height is split among its three stacked groups. The stored
 * heights in groups are inputs: resolvedHeights turns them into heights in the pane, with the
 * filler taking what is left, and storedHeights adds the kept heights of hidden groups for the
 * settings. fitHeights tames heights read from a file, and distribute spreads a change of the
 * pane's height. resize, showGroup and showStrip each end with settleFiller, so the filler's
 * stored height matches its resolved one before the next rule reads it.
 */
#include "main/ItemsPaneModel.h"

#include <algorithm>
#include <cstdint>

namespace quillon {

// Tried in the order Labels, Commands, Snippets; Snippets comes back as the last choice even when
// it is hidden as well.
ItemsPaneModel::Group ItemsPaneModel::filler() const
{
    if (groups[Labels].visible)
        return Labels;
    if (groups[Commands].visible)
        return Commands;
    return Snippets;
}

int ItemsPaneModel::visibleCount() const
{
    return int(
        std::count_if(groups.begin(), groups.end(), [](const GroupState &g) { return g.visible; }));
}

// Example: a pane of 500 with the strip shown leaves 500 - 3 - 41 = 456; three shown groups take
// two handles, leaving 450; Snippets 146 and Commands 262 leave Labels 450 - 408 = 42.
std::array<int, 3> ItemsPaneModel::resolvedHeights() const
{
    std::array<int, 3> heights {};
    const Group fill = filler();
    int rest = paneHeight - bottomPadding - (stripVisible ? stripHeight : 0);
    const int shown = visibleCount();
    if (shown > 1)
        rest -= (shown - 1) * handleHeight;
    for (int g = 0; g < 3; ++g) {
        if (g == fill || !groups[g].visible)
            continue;
        heights[g] = std::max(groups[g].height, groups[g].minimum);
        rest -= heights[g];
    }
    // When the other groups overrun the room, rest goes negative and the minimum wins, so the
    // heights then add up to more than the room.
    heights[fill] = std::max(rest, groups[fill].minimum);
    return heights;
}

// Starts from the resolved heights so that a shown filler saves its leftover, not a stale stored
// value.
std::array<int, 3> ItemsPaneModel::storedHeights() const
{
    std::array<int, 3> heights = resolvedHeights();
    for (int g = 0; g < 3; ++g) {
        if (!groups[g].visible)
            heights[g] = groups[g].kept;
    }
    return heights;
}

void ItemsPaneModel::fitHeights()
{
    const int shown = visibleCount();
    // The outer max keeps room at 0 when padding, strip and handles already exceed the pane, so
    // each clamp below gets a valid range.
    const int room = std::max(0,
                              paneHeight - bottomPadding - (stripVisible ? stripHeight : 0)
                                  - std::max(0, shown - 1) * handleHeight);
    for (GroupState &g : groups) {
        g.height = std::clamp(g.height, 0, room);
        g.kept = std::clamp(g.kept, 0, room);
    }
    // Example: room 450 gives limit 450 - max(27, 150) = 300; Snippets 146 and Commands 262 sum to
    // 408, so they scale to 146 * 300 / 408 = 107 and 262 * 300 / 408 = 192.
    const Group fill = filler();
    // The filling group keeps a third of the room, at least its minimum.
    const int limit = std::max(0, room - std::max(groups[fill].minimum, room / 3));
    // 64-bit so that the sum and the product height * limit can't overflow int for a very large
    // pane.
    std::int64_t sum = 0;
    for (int g = 0; g < 3; ++g) {
        if (g != fill && groups[g].visible)
            sum += groups[g].height;
    }
    if (sum <= limit)
        return;
    for (int g = 0; g < 3; ++g) {
        if (g != fill && groups[g].visible)
            groups[g].height = int(groups[g].height * std::int64_t(limit) / sum);
    }
}

void ItemsPaneModel::settleFiller()
{
    const Group fill = filler();
    groups[fill].height = resolvedHeights()[fill];
}

void ItemsPaneModel::resize(int newHeight)
{
    const int delta = newHeight - paneHeight;
    // A zero change leaves the flag set, so the bypass waits for the first real change.
    if (delta != 0 && skipFirstResize) {
        skipFirstResize = false;
        paneHeight = newHeight;
        settleFiller();
        return;
    }
    // The filler is settled first because distribute reads the Labels height but never moves
    // Labels itself.
    settleFiller();
    distribute(delta);
    paneHeight = newHeight;
    // Settled against the new height so the filler takes what distribute left over; with Labels
    // filling, a delta of -31 gives Snippets and Commands -10 each, and Labels takes the remaining
    // -11.
    settleFiller();
}

void ItemsPaneModel::distribute(int delta)
{
    if (delta == 0)
        return;
    GroupState &s = groups[Snippets];
    GroupState &l = groups[Labels];
    GroupState &c = groups[Commands];
    // Integer division in C++ rounds toward zero, as the rule wants (-31 / 3 == -10).
    int share = delta / 3;
    // Labels gives only down to its minimum, and the rest of delta is split between the other two.
    // Example: delta -60 with Labels 37 over a minimum of 27: share -20 would leave 17, so share =
    // (-60 + 10) / 2 = -25.
    if (l.height + share < l.minimum)
        share = (delta + (l.height - l.minimum)) / 2;
    // The receiving group never goes below its own minimum either.
    auto grow = [](GroupState &g, int by) { g.height = std::max(g.height + by, g.minimum); };
    // Snippets is pinned at its minimum; r is what it could still give, and Commands takes both
    // shares less that. Example: Snippets 30, minimum 27, share -10 gives r = 3, so Commands grows
    // by -20 + 3 = -17.
    if (s.height + share < s.minimum) {
        const int r = s.height - s.minimum;
        s.height = s.minimum;
        grow(c, 2 * share + r);
    } else if (c.height + share < c.minimum) {
        const int r = c.height - c.minimum;
        c.height = c.minimum;
        grow(s, 2 * share + r);
    } else {
        grow(s, share);
        grow(c, share);
    }
}

// Example: a pane of 500 with the strip gives (500 - 41) / 3 - 3 = 150; without the strip it gives
// 500 / 3 = 166.
int ItemsPaneModel::third() const
{
    if (stripVisible)
        return (paneHeight - stripHeight) / 3 - handleHeight;
    return paneHeight / 3;
}

void ItemsPaneModel::showGroup(Group group, bool show)
{
    GroupState &g = groups[group];
    // The kept height is read before visible is cleared, while resolvedHeights still counts this
    // group.
    if (g.visible && !show)
        g.kept = resolvedHeights()[group];
    g.visible = show;
    if (show) {
        g.minimum = shownMinimum;
        const int h = third();
        for (GroupState &each : groups) {
            if (each.visible)
                each.height = h;
        }
    } else {
        g.minimum = 0;
        g.height = 0;
    }
    // Showing or hiding can change which group fills, so the filler is settled again.
    settleFiller();
}

void ItemsPaneModel::showStrip(bool show)
{
    // Settled first so the filler's height is current when the tallest group is picked.
    settleFiller();
    int tallest = Snippets;
    // The strict > keeps the lower index on a tie: Snippets before Labels before Commands.
    for (int g = Labels; g <= Commands; ++g) {
        if (groups[g].height > groups[tallest].height)
            tallest = g;
    }
    groups[tallest].height += show ? -stripHeight : stripHeight;
    // The floor at the minimum means a short tallest group can give up less than the strip's
    // height.
    groups[tallest].height = std::max(groups[tallest].height, groups[tallest].minimum);
    stripVisible = show;
    settleFiller();
}

std::array<std::optional<bool>, 3> ItemsPaneModel::lastGroupRule(Group changed,
                                                                 const std::array<bool, 3> &checked)
{
    std::array<std::optional<bool>, 3> enables;
    for (int y = 0; y < 3; ++y) {
        if (y == changed)
            continue;
        // The group indices sum to 3, so z is the group that is neither changed nor y. Example:
        // Labels is unchecked while Commands is unchecked: for y = Snippets, z = Commands, so the
        // Snippets entry is disabled and stays the last one shown.
        const int z = 3 - changed - y;
        if (!checked[z])
            enables[y] = checked[changed];
    }
    return enables;
}

} // namespace quillon
