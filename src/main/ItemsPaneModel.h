#pragma once

#include <array>
#include <optional>

namespace quillon {

// The heights of the three stacked groups of the items pane (code snippets, labels, commands)
// and the rules by which they share the pane when the window changes height or a group or the
// registers strip is shown or hidden. The snippets group sits at the top, the commands group at
// the bottom, and one group fills the rest: the labels group when it is shown, otherwise the
// commands group when it is shown, otherwise the snippets group. The filler's height is never
// set by the rules: it is whatever the others leave.
class ItemsPaneModel
{
public:
    enum Group { Snippets = 0, Labels = 1, Commands = 2 };

    struct GroupState
    {
        int height = 0;
        int minimum = 27;
        bool visible = true;
        // While hidden, the height the group keeps for the settings: the one it had when it was
        // hidden, or the one read for it. Its height in the pane is then 0 or what the height
        // changes spread to it.
        int kept = 0;
    };

    static constexpr int shownMinimum = 27;
    static constexpr int handleHeight = 3; // the splitter between two groups
    static constexpr int bottomPadding = 3;

    std::array<GroupState, 3> groups {GroupState {146}, GroupState {0}, GroupState {262}};
    bool stripVisible = true;
    int stripHeight = 41;
    int paneHeight = 0; // the whole items pane: strip, groups, handles and padding
    // Set when the settings file existed at start-up: the first height change keeps the stored
    // heights as they are.
    bool skipFirstResize = false;

    Group filler() const;
    int visibleCount() const;

    // The height each group gets in the pane now; the filler takes what the others leave, at
    // least its minimum. Hidden groups report 0.
    std::array<int, 3> resolvedHeights() const;
    // The heights the settings keep: the resolved one of a shown group, the kept one of a hidden
    // group.
    std::array<int, 3> storedHeights() const;
    // Holds every group's heights (the kept ones too) to the room the pane has, and the shown
    // groups other than the filler together to what leaves the filler a third of the room (at
    // least its minimum), shrinking them in proportion: heights read from a file may hold any
    // number.
    void fitHeights();
    // Copies the filler's resolved height into its stored height (the rules read it).
    void settleFiller();

    // The items pane changes from paneHeight to newHeight.
    void resize(int newHeight);
    // Spreads a change of the pane's height over the groups; hidden groups take part too.
    void distribute(int delta);

    // The height the show rules give the groups: a third of the room, less one handle when the
    // strip is shown.
    int third() const;

    // Shows or hides one group; every shown group then gets a third of the room, and a group
    // hidden keeps the height it had.
    void showGroup(Group group, bool show);
    // Shows or hides the registers strip; the tallest group gives or takes its height.
    void showStrip(bool show);

    // The enabled states the view entries of the other two groups take after `changed` was
    // switched, so that one group always stays shown (nullopt: left as it is). `checked` holds
    // the entries' checked states after the switch.
    static std::array<std::optional<bool>, 3> lastGroupRule(Group changed,
                                                            const std::array<bool, 3> &checked);
};

} // namespace quillon
