/*
 * Drives FindDialog and ReplaceDialog through their controls, reached by object name, with a
 * SearchContext, a StubTarget and ScriptedPrompts behind them. The tests check that
 * context.options follows the checkboxes and radio buttons live, and that confirming commits
 * control states which a later cancel restores. They check that blank or invalid search text is
 * reported through the prompts. They also check that searches reach the target with the right
 * text, flags, engine and dialog visibility. Each fixture builds its dialog from the context,
 * target and prompts, and SetUp gives the dialog to the target so it can record visibility.
 */
#include "dialogs/FindDialog.h"
#include "dialogs/ReplaceDialog.h"
#include "dialogs/SearchContext.h"
#include "support/Parts.h"
#include "support/ScriptedPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace quillon;
using namespace quillon::search_option;

namespace {

// Records the searches the dialogs start, with whether a dialog was visible then.
struct StubTarget : SearchTarget
{
    // One searchReplace request; dialogVisible tells whether the dialog was showing when the
    // search began.
    struct Call
    {
        QString search, replacement;
        SearchOptionSet options;
        bool dialogVisible;
    };
    std::vector<Call> calls;
    // One entry per findInDocuments call, in call order, holding its grouped flag.
    std::vector<bool> findInDocumentsCalls; // grouped
    // Set in SetUp; while it is null, every call is recorded as made with no dialog visible.
    QDialog *dialog = nullptr;
    // Returned by every searchReplace; with 0 the dialogs report the text as not found, as the
    // tests below expect.
    int result = 1;
    // Runs inside searchReplace after the call is recorded, so state can be checked while the
    // search is under way.
    std::function<void()> during;

    int searchReplace(const QString &search, const QString &replacement,
                      SearchOptionSet options) override
    {
        calls.push_back({search, replacement, options, dialog && dialog->isVisible()});
        if (during)
            during();
        return result;
    }
    void findInDocuments(bool grouped) override { findInDocumentsCalls.push_back(grouped); }
};

class FindDialogTest : public ::testing::Test
{
protected:
    SearchContext context;
    StubTarget target;
    ScriptedPrompts prompts;
    // Declared after context, target and prompts, so those exist when the dialog is built and are
    // destroyed after it.
    FindDialog dialog {context, target, prompts};

    // The dialog's address is handed over before any test step, so visibility is recorded from the
    // first search on.
    void SetUp() override { target.dialog = &dialog; }
    QComboBox &combo(const char *name) { return part<QComboBox>(dialog, name); }
    QCheckBox &box(const char *name) { return part<QCheckBox>(dialog, name); }
    QRadioButton &radio(const char *name) { return part<QRadioButton>(dialog, name); }
    void ok() { part<QPushButton>(dialog, "btnOK").click(); }
    void cancel() { part<QPushButton>(dialog, "btnCancel").click(); }
};

TEST_F(FindDialogTest, CancelPutsTheCommittedStatesBackAndTheFlagsFollow)
{
    dialog.show();
    box("cbCase1").setChecked(true);
    box("cbGroupResults").setChecked(false);
    radio("rgDirection11").setChecked(true);
    // The flags change as soon as a control does, before any confirm.
    EXPECT_EQ(context.options, MatchCase | Backwards);
    // Cancel puts back the states from construction (case off, grouping on, forward direction),
    // and the flags go back to 0 with them.
    cancel();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(box("cbCase1").isChecked());
    EXPECT_TRUE(box("cbGroupResults").isChecked());
    EXPECT_TRUE(radio("rgDirection10").isChecked());
    EXPECT_EQ(context.options, 0);
}

TEST_F(FindDialogTest, BlankTextKeepsTheDialogOpenAndCommitsNothing)
{
    dialog.show();
    box("cbCase1").setChecked(true);
    ok();
    // Blank text is refused with an error, and unlike the replace dialog the find dialog stays
    // open.
    EXPECT_EQ(prompts.asked, QStringList {"error: The search string cannot be blank."});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.history().isEmpty());
    EXPECT_TRUE(target.calls.empty());
    cancel();
    // Nothing was committed, so cancel unchecks case again.
    EXPECT_FALSE(box("cbCase1").isChecked());
}

TEST_F(FindDialogTest, ConfirmCommitsBothPagesAndSearchesWithTheFlags)
{
    dialog.show();
    box("cbCase1").setChecked(true);
    box("cbWholeWords2").setChecked(true); // the other page's box drives the same flag
    radio("rgOrigin11").setChecked(true);
    combo("comboFind").setEditText(QStringLiteral("mov"));
    target.result = 0;
    // With result 0 the dialog closes and reports the text as not found; the expression box is
    // off, so the plain engine gets the pattern.
    ok();
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0].search, QStringLiteral("mov"));
    EXPECT_EQ(target.calls[0].options, MatchCase | WholeWord | EntireScope);
    EXPECT_EQ(prompts.asked, QStringList {"info: Search string 'mov' not found."});
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(context.engine, &context.plain);
    EXPECT_EQ(context.plain.pattern(), QStringLiteral("mov"));

    // Committed: a later cancelled showing comes back to these states.
    dialog.show();
    box("cbCase1").setChecked(false);
    box("cbWholeWords2").setChecked(false);
    // Cancel goes back to the states committed by the confirm above, not to the first ones.
    cancel();
    EXPECT_TRUE(box("cbCase1").isChecked());
    EXPECT_TRUE(box("cbWholeWords2").isChecked());
    EXPECT_TRUE(radio("rgOrigin11").isChecked());
}

TEST_F(FindDialogTest, HistoryIsSharedByBothBoxesAndKeepsTheEditTexts)
{
    // Three confirms, where ABC and abc differ only in case.
    for (const char *text : {"ABC", "x", "abc"}) {
        dialog.setPage(FindDialog::FindPage);
        dialog.show();
        combo("comboFind").setEditText(QString::fromUtf8(text));
        ok();
    }
    // abc replaced ABC, so duplicates are matched ignoring case and the newest spelling goes to
    // the front.
    EXPECT_EQ(dialog.history(), (QStringList {"abc", "x"}));
    // The find-in-files box shares the history, and the text typed in it must survive the update.
    QComboBox &other = combo("comboFindInFiles");
    other.setEditText(QStringLiteral("typed"));
    dialog.setPage(FindDialog::FindPage);
    dialog.show();
    combo("comboFind").setEditText(QStringLiteral("y"));
    ok();
    QStringList items;
    for (int i = 0; i < other.count(); ++i)
        items << other.itemText(i);
    // y, the newest entry, comes first.
    EXPECT_EQ(items, (QStringList {"y", "abc", "x"}));
    EXPECT_EQ(other.currentText(), QStringLiteral("typed"));
}

TEST_F(FindDialogTest, SwitchingPagesTakesTheTextAlong)
{
    dialog.setPage(FindDialog::FindPage);
    dialog.show();
    combo("comboFind").setEditText(QStringLiteral("one"));
    // Index 1 is the find-in-files page; switching tabs copies the edit text into the new page's
    // box.
    part<QTabWidget>(dialog, "PageControl1").setCurrentIndex(1);
    EXPECT_EQ(combo("comboFindInFiles").currentText(), QStringLiteral("one"));
    combo("comboFindInFiles").setEditText(QStringLiteral("two"));
    part<QTabWidget>(dialog, "PageControl1").setCurrentIndex(0);
    EXPECT_EQ(combo("comboFind").currentText(), QStringLiteral("two"));
    cancel();
}

TEST_F(FindDialogTest, FindInFilesRunsGroupedOrNot)
{
    // The find-in-files text is filled in beforehand, so confirming needs no typing.
    dialog.setFindInFilesText(QStringLiteral("mov"));
    dialog.setPage(FindDialog::FindInFilesPage);
    dialog.show();
    ok();
    dialog.show();
    box("cbGroupResults").setChecked(false);
    ok();
    // Grouping is on by default for the first run and off for the second.
    EXPECT_EQ(target.findInDocumentsCalls, (std::vector<bool> {true, false}));
    EXPECT_TRUE(prompts.asked.isEmpty()); // no message, found or not
}

TEST_F(FindDialogTest, AnInvalidExpressionIsToldAndTheDialogStays)
{
    const struct
    {
        FindDialog::Page page;
        const char *regex, *text;
    } pages[] = {{FindDialog::FindPage, "cbRegEx1", "comboFind"},
                 {FindDialog::FindInFilesPage, "cbRegEx2", "comboFindInFiles"}};
    // Each round starts from cleared prompts; the dialog carries on from the previous round's
    // cancel.
    for (const auto &p : pages) {
        prompts.asked.clear();
        dialog.setPage(p.page);
        dialog.show();
        box(p.regex).setChecked(true);
        combo(p.text).setEditText(QStringLiteral("a("));
        ok();
        ASSERT_EQ(prompts.asked.size(), 1) << p.page;
        EXPECT_TRUE(
            prompts.asked[0].startsWith(QStringLiteral("error: Invalid regular expression: ")))
            << prompts.asked[0].toStdString();
        EXPECT_TRUE(dialog.isVisible()) << p.page;
        EXPECT_TRUE(target.calls.empty()) << p.page;
        EXPECT_TRUE(target.findInDocumentsCalls.empty()) << p.page;
        // The engine stays plain: the bad expression is not committed.
        EXPECT_EQ(context.engine, &context.plain) << p.page;
        EXPECT_TRUE(dialog.history().isEmpty()) << p.page;
        // findText stays empty, so the rejected text was not taken as the search text.
        EXPECT_TRUE(dialog.findText().isEmpty()) << p.page;
        cancel();
        // Cancel brings back the unchecked expression box.
        EXPECT_FALSE(box(p.regex).isChecked()) << "nothing was committed";
    }
}

TEST_F(FindDialogTest, FindNextLeavesOutScopeAndOriginButKeepsThem)
{
    // Scope 1 makes the confirm add SelectedOnly, as the assertion below expects.
    dialog.setScope(1);
    dialog.show();
    radio("rgOrigin11").setChecked(true);
    combo("comboFind").setEditText(QStringLiteral("x"));
    ok();
    ASSERT_EQ(target.calls.back().options, EntireScope | SelectedOnly);
    // findNext repeats the text with no flags here: scope and origin are left out of the call, yet
    // context.options still holds them.
    dialog.findNext();
    EXPECT_EQ(target.calls.back().search, QStringLiteral("x"));
    EXPECT_EQ(target.calls.back().options, 0);
    EXPECT_EQ(context.options, EntireScope | SelectedOnly);
}

TEST_F(FindDialogTest, FindNextBeforeAnyFindReportsTheEmptyText)
{
    target.result = 0;
    // With no find before it, findNext reports the empty text as not found.
    dialog.findNext();
    EXPECT_EQ(prompts.asked, QStringList {"info: Search string '' not found."});
}

class ReplaceDialogTest : public ::testing::Test
{
protected:
    SearchContext context;
    StubTarget target;
    ScriptedPrompts prompts;
    // Declared last, so the dialog is built after the objects it is given and destroyed before
    // them.
    ReplaceDialog dialog {context, target, prompts};

    void SetUp() override { target.dialog = &dialog; }
    QComboBox &combo(const char *name) { return part<QComboBox>(dialog, name); }
    QCheckBox &box(const char *name) { return part<QCheckBox>(dialog, name); }
    void press(const char *button) { part<QPushButton>(dialog, button).click(); }
};

TEST_F(ReplaceDialogTest, ButtonsSetTheReplaceFlagsAndShowingClearsThem)
{
    const struct
    {
        const char *button;
        SearchOptionSet flags;
    } cases[] = {{"btnOK", Replace}, {"btnReplaceAll", Replace | ReplaceAll}};
    for (const auto &c : cases) {
        dialog.show();
        // Each show resets the flags from the controls; only the prompt box starts checked, so the
        // options are just Prompt.
        EXPECT_EQ(context.options, Prompt) << "showing starts from the controls";
        combo("comboFind").setEditText(QStringLiteral("a"));
        combo("comboReplace").setEditText(QStringLiteral("b"));
        // btnOK gives Replace and btnReplaceAll adds ReplaceAll; Prompt comes from the checked
        // box.
        press(c.button);
        ASSERT_FALSE(target.calls.empty());
        EXPECT_EQ(target.calls.back().options, c.flags | Prompt) << c.button;
        EXPECT_FALSE(target.calls.back().dialogVisible) << "the replacing runs hidden";
        EXPECT_EQ(target.calls.back().replacement, QStringLiteral("b"));
        EXPECT_EQ(context.options, c.flags | Prompt);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(ReplaceDialogTest, BlankTextClosesAndRestores)
{
    dialog.show();
    box("cbCase").setChecked(true);
    box("cbPrompt").setChecked(false);
    // Blank text is refused with an error and, unlike in the find dialog, closes the dialog and
    // restores both the controls and the flags.
    press("btnReplaceAll");
    EXPECT_EQ(prompts.asked, QStringList {"error: The search string cannot be blank."});
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(box("cbCase").isChecked());
    EXPECT_TRUE(box("cbPrompt").isChecked());
    EXPECT_EQ(context.options, Prompt);
    EXPECT_TRUE(target.calls.empty());
}

TEST_F(ReplaceDialogTest, CancelAfterBackwardChecksForwardAgain)
{
    dialog.show();
    // Backwards is set as soon as the radio button changes.
    part<QRadioButton>(dialog, "rbBackward").setChecked(true);
    EXPECT_TRUE(context.options & Backwards);
    press("btnCancel");
    // Cancel checks Forward again, which clears the flag.
    EXPECT_TRUE(part<QRadioButton>(dialog, "rbForward").isChecked());
    EXPECT_FALSE(context.options & Backwards);
}

// The prompt box is committed and restored like the other options (it starts checked).
TEST_F(ReplaceDialogTest, ThePromptBoxIsCommittedAndRestored)
{
    dialog.show();
    box("cbPrompt").setChecked(false);
    combo("comboFind").setEditText(QStringLiteral("a"));
    // The unchecked prompt box is committed, so the next show starts from options 0.
    press("btnOK");
    EXPECT_FALSE(target.calls.back().options & Prompt);
    dialog.show();
    EXPECT_EQ(context.options, 0);
    box("cbPrompt").setChecked(true);
    // Cancel returns to the committed, unchecked state.
    press("btnCancel");
    EXPECT_FALSE(box("cbPrompt").isChecked());
    EXPECT_FALSE(context.options & Prompt);
}

// An expression the engine rejects is told; the dialog stays open with nothing searched,
// committed or added to a history, and the engine and flags as they were.
TEST_F(ReplaceDialogTest, AnInvalidExpressionIsToldAndTheDialogStays)
{
    dialog.show();
    box("cbRegEx").setChecked(true);
    box("cbCase").setChecked(true);
    combo("comboFind").setEditText(QStringLiteral("(a"));
    combo("comboReplace").setEditText(QStringLiteral("b"));
    press("btnReplaceAll");
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked[0].startsWith(QStringLiteral("error: Invalid regular expression: ")))
        << prompts.asked[0].toStdString();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(target.calls.empty());
    EXPECT_EQ(context.engine, &context.plain);
    // The flags still follow the checked case and prompt boxes, although nothing was committed.
    EXPECT_EQ(context.options, MatchCase | Prompt);
    EXPECT_TRUE(dialog.findHistory().isEmpty());
    EXPECT_TRUE(dialog.replaceHistory().isEmpty());
    // Corrected, it replaces with the expression.
    combo("comboFind").setEditText(QStringLiteral("(a)"));
    // With valid text the same button commits and searches, now through the expression engine.
    press("btnReplaceAll");
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(context.engine, &context.regex);
    EXPECT_EQ(context.regex.pattern(), QStringLiteral("(a)"));
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ReplaceDialogTest, HistoriesAreSeparateAndSkipEmptyReplacements)
{
    // Two finds that differ only in case, both with an empty replacement.
    for (const char *text : {"aBC", "Abc"}) {
        dialog.show();
        combo("comboFind").setEditText(QString::fromUtf8(text));
        combo("comboReplace").setEditText(QString());
        press("btnOK");
    }
    // Abc replaced aBC, and the empty replacement was never added.
    EXPECT_EQ(dialog.findHistory(), QStringList {"Abc"});
    EXPECT_TRUE(dialog.replaceHistory().isEmpty());
}

TEST_F(ReplaceDialogTest, NotFoundIsToldAfterTheReplacingWithTheDialogHidden)
{
    target.result = 0;
    // Checked during the search: no prompt may appear before the replacing has run.
    target.during = [&] { EXPECT_TRUE(prompts.asked.isEmpty()); };
    dialog.show();
    combo("comboFind").setEditText(QStringLiteral("zz"));
    press("btnOK");
    // The not-found message comes after the replacing returned, with the dialog already hidden.
    EXPECT_EQ(prompts.asked, QStringList {"info: Search string 'zz' not found."});
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
