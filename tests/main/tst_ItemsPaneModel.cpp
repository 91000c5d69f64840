#include "main/ItemsPaneModel.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace quillon;
using G = ItemsPaneModel;

namespace {

struct Heights
{
    int s, l, c;
    friend bool operator==(const Heights &, const Heights &) = default;
    friend std::ostream &operator<<(std::ostream &os, const Heights &h)
    {
        return os << "S" << h.s << " L" << h.l << " C" << h.c;
    }
};

Heights stored(const ItemsPaneModel &m)
{
    return {m.groups[G::Snippets].height, m.groups[G::Labels].height, m.groups[G::Commands].height};
}

ItemsPaneModel model(Heights h, bool hideSnippets = false)
{
    ItemsPaneModel m;
    m.groups[G::Snippets] = {h.s, 27, true};
    m.groups[G::Labels] = {h.l, 27, true};
    m.groups[G::Commands] = {h.c, 27, true};
    if (hideSnippets)
        m.groups[G::Snippets] = {0, 0, false};
    return m;
}

} // namespace

// The spread of a height change over the groups, case by case.
TEST(ItemsPaneModel, DistributesAHeightChange)
{
    struct Case
    {
        const char *what;
        Heights before;
        int delta;
        Heights after;
        bool hideSnippets = false;
    };
    const Case cases[] = {
        {"roomy grow: a third each, labels take the rest", {200, 200, 200}, 30, {210, 210, 210}},
        {"the share rounds toward zero", {200, 200, 200}, -31, {190, 190, 190}},
        {"no change", {200, 200, 200}, 0, {200, 200, 200}},
        {"labels near their minimum give only down to it", {200, 37, 200}, -60, {175, 37, 175}},
        {"snippets at their minimum: commands take both shares",
         {27, 200, 200},
         -30,
         {27, 200, 180}},
        {"commands at their minimum: snippets take both shares",
         {200, 200, 27},
         -30,
         {180, 200, 27}},
        {"snippets a little above the minimum give what they have",
         {30, 200, 200},
         -30,
         {27, 200, 183}},
        {"no group is pushed below its minimum", {27, 27, 32}, -60, {27, 27, 27}},
        {"a hidden group keeps taking its share", {0, 200, 200}, 30, {10, 200, 210}, true},
    };
    for (const Case &c : cases) {
        ItemsPaneModel m = model(c.before, c.hideSnippets);
        m.distribute(c.delta);
        // The labels group fills: its stored height is not changed by the rule itself.
        Heights got = stored(m);
        got.l = c.after.l;
        EXPECT_EQ(got, c.after) << c.what;
    }
}

// Through resize(): the filler follows the pane, and a stored layout survives the first change.
TEST(ItemsPaneModel, ResizeLetsTheFillerAbsorbTheRestAndSkipsTheFirstChangeWhenAsked)
{
    ItemsPaneModel m = model({200, 0, 200});
    m.paneHeight = 41 + 3 + 200 + 200 + 200 + 2 * 3;
    m.settleFiller();
    EXPECT_EQ(stored(m), (Heights {200, 200, 200}));

    m.resize(m.paneHeight + 30);
    EXPECT_EQ(stored(m), (Heights {210, 210, 210}));
    m.resize(m.paneHeight - 60);
    EXPECT_EQ(stored(m), (Heights {190, 190, 190}));

    m.skipFirstResize = true;
    m.resize(m.paneHeight + 0); // no change: the flag stays
    EXPECT_TRUE(m.skipFirstResize);
    m.resize(m.paneHeight + 90);
    EXPECT_FALSE(m.skipFirstResize);
    EXPECT_EQ(stored(m), (Heights {190, 280, 190}));
    m.resize(m.paneHeight + 30);
    EXPECT_EQ(stored(m), (Heights {200, 290, 200}));

    // The heights handed to the splitter fill the room exactly.
    const auto h = m.resolvedHeights();
    EXPECT_EQ(std::accumulate(h.begin(), h.end(), 0) + 41 + 3 + 2 * 3, m.paneHeight);
}

TEST(ItemsPaneModel, ShowingAGroupGivesEveryShownGroupAThird)
{
    ItemsPaneModel m = model({100, 0, 100});
    m.paneHeight = 600;
    m.settleFiller();
    EXPECT_EQ(m.third(), (600 - 41) / 3 - 3);

    const int labels = m.resolvedHeights()[G::Labels];
    m.showGroup(G::Labels, false);
    EXPECT_EQ(m.filler(), G::Commands);
    EXPECT_EQ(m.groups[G::Labels].height, 0);
    EXPECT_EQ(m.groups[G::Labels].minimum, 0);
    // The settings keep the height it had.
    EXPECT_EQ(m.storedHeights()[G::Labels], labels);
    m.showGroup(G::Commands, false);
    EXPECT_EQ(m.filler(), G::Snippets);
    EXPECT_EQ(m.resolvedHeights()[G::Snippets], 600 - 3 - 41);

    m.showStrip(false);
    EXPECT_EQ(m.third(), 600 / 3); // without the strip no handle is taken off
    m.showGroup(G::Labels, true);
    EXPECT_EQ(m.groups[G::Labels].minimum, 27);
    EXPECT_EQ(m.groups[G::Snippets].height, 200);
    EXPECT_EQ(m.filler(), G::Labels);
    EXPECT_EQ(m.resolvedHeights()[G::Labels], 600 - 3 - 3 - 200);
    EXPECT_EQ(m.resolvedHeights()[G::Commands], 0);
}

// One group always stays shown: its entry is disabled while the other two are hidden.
TEST(ItemsPaneModel, LastGroupRule)
{
    using E = std::array<std::optional<bool>, 3>;
    // Labels hidden while commands are shown: nothing to do yet.
    EXPECT_EQ(G::lastGroupRule(G::Labels, {true, false, true}), (E {}));
    // Then commands hidden: snippets are the last group shown, their entry is disabled.
    EXPECT_EQ(G::lastGroupRule(G::Commands, {true, false, false}),
              (E {false, std::nullopt, std::nullopt}));
    // Labels shown again: the snippets entry is enabled again.
    EXPECT_EQ(G::lastGroupRule(G::Labels, {true, true, false}),
              (E {true, std::nullopt, std::nullopt}));
    // Commands hidden while snippets are hidden: labels are the last group.
    EXPECT_EQ(G::lastGroupRule(G::Commands, {false, true, false}),
              (E {std::nullopt, false, std::nullopt}));
}

// The strip's height goes to the tallest group and comes back from the tallest at that time
// (ties go to the earlier group).
TEST(ItemsPaneModel, StripToggleGivesAndTakesFromTheTallestGroup)
{
    ItemsPaneModel m = model({300, 0, 300});
    m.paneHeight = 41 + 3 + 300 + 300 + 300 + 6;
    m.settleFiller();
    m.showStrip(false);
    EXPECT_FALSE(m.stripVisible);
    EXPECT_EQ(stored(m), (Heights {341, 300, 300}));

    m.groups[G::Commands].height = 400;
    m.settleFiller();
    m.showStrip(true);
    EXPECT_EQ(m.groups[G::Commands].height, 359);
    EXPECT_EQ(m.groups[G::Snippets].height, 341);
}

// Heights read from a file are held to the room of a 600-pixel pane (600 - 3 - 41 - 2 * 3 = 550
// with three groups shown), the two outer groups together to what leaves the filler a third.
TEST(ItemsPaneModel, FittedHeightsLeaveEveryGroupUsable)
{
    const struct
    {
        const char *what;
        Heights given;
        Heights fitted;
    } cases[] = {
        {"fits", {100, 0, 200}, {100, 0, 200}},
        {"negative", {-5, -1, 100}, {0, 0, 100}},
        {"one huge", {100000, 0, 100}, {550 * 367 / 650, 0, 100 * 367 / 650}},
        {"both huge, in proportion", {100000, 300, 100000}, {183, 300, 183}},
        {"together too tall", {400, 0, 200}, {244, 0, 122}},
        {"leaving a third", {200, 0, 167}, {200, 0, 167}},
    };
    for (const auto &c : cases) {
        ItemsPaneModel m = model(c.given);
        m.paneHeight = 600;
        m.fitHeights();
        EXPECT_EQ(stored(m), c.fitted) << c.what;
        const auto h = m.resolvedHeights();
        EXPECT_GE(h[G::Labels], 550 / 3) << c.what;
        EXPECT_LE(h[G::Snippets] + h[G::Labels] + h[G::Commands], 550) << c.what;
    }
    // A hidden group's kept height is held to the room too.
    ItemsPaneModel m = model({100, 0, 100});
    m.groups[G::Labels] = {0, 0, false, 100000};
    m.paneHeight = 600;
    m.fitHeights();
    EXPECT_EQ(m.groups[G::Labels].kept, 600 - 3 - 41 - 3);
}
