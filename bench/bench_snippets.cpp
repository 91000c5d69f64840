// The code snippets at start-up and when the snippet editor is opened, offscreen, beside a peer
// from the same run. A CodeSnippets.dat of 10,000 snippets (100 groups of 100, three lines of
// code each, every group stored open) lies in the current directory.
// - OpenAndShow: the snippet editor made as at start-up (the file read, the tree sorted, the
//   first snippet shown, the tree copied into the shown Snippets pane, its groups closed) and the
//   pane painted, then the editor window shown with its tree and painted. Peer, alternating: the
//   file's bytes read, and the same 10,000 names put into a plain QTreeWidget (the groups open)
//   shown and painted.
#include "BenchPrompts.h"
#include "GuiBenchMain.h"
#include "GuiTiming.h"

#include "language/HighlighterAttributes.h"
#include "tools/SnippetEditor.h"
#include "tools/SnippetsPane.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace quillon;

namespace {

constexpr int Groups = 100;
constexpr int SnippetsPerGroup = 100;

QString groupName(int g)
{
    return QStringLiteral("Group %1").arg(g, 3, 10, QLatin1Char('0'));
}

QString snippetName(int g, int s)
{
    // Not in order, so the sort at start-up has work to do.
    return QStringLiteral("snippet %1 of %2").arg((s * 37) % SnippetsPerGroup).arg(g);
}

void writeLibrary()
{
    SnippetLibrary library;
    SnippetTree &tree = library.tree();
    for (int g = 0; g < Groups; ++g) {
        SnippetNode *group = insertSnippet(tree, {nullptr, g}, {groupName(Groups - 1 - g), {}, 1});
        group->setState(NodeState::Expanded, true);
        for (int s = 0; s < SnippetsPerGroup; ++s)
            insertSnippet(tree, {group, s},
                          {snippetName(g, s),
                           QStringLiteral("MOV eax, %1\r\nCMP eax, 0\r\nJE @label_%1").arg(s), 0});
    }
    library.store();
}

void OpenAndShow(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    writeLibrary();
    BenchPrompts prompts;
    HighlighterAttributes attributes;
    QWidget owner;
    owner.resize(800, 600);
    SnippetsPane pane;
    pane.resize(250, 500);
    pane.show();
    settle();

    double startUp = 0;
    double opening = 0;
    double peer = 1e9;
    int runs = 0;
    for (auto _ : state) {
        std::unique_ptr<SnippetEditor> editor;
        const double made = secondsOf([&] {
            editor = std::make_unique<SnippetEditor>(
                SnippetEditorSetup {
                    .prompts = prompts,
                    .attributes = attributes,
                    .loadSorted = {},
                    .saveSorted = {},
                    .mainEditor = [] { return nullptr; },
                    .insertText = {},
                    .mirror = [&](SnippetTree &tree, bool startUp) { pane.mirror(tree, startUp); }},
                &owner);
            settle();
        });
        const double shown = secondsOf([&] {
            editor->showEditor();
            settle();
        });
        state.SetIterationTime(made + shown);
        startUp += made;
        opening += shown;
        ++runs;
        if (editor->tree().topLevelCount() != Groups || !prompts.lastError.isEmpty())
            state.SkipWithError("the snippets did not load");
        editor.reset();

        peer = std::min(peer, secondsOf([&] {
                            QFile file(QStringLiteral("CodeSnippets.dat"));
                            file.open(QIODevice::ReadOnly);
                            benchmark::DoNotOptimize(file.readAll());
                            QTreeWidget plain;
                            plain.resize(290, 300);
                            for (int g = 0; g < Groups; ++g) {
                                auto *group = new QTreeWidgetItem(&plain, {groupName(g)});
                                for (int s = 0; s < SnippetsPerGroup; ++s)
                                    new QTreeWidgetItem(group, {snippetName(g, s)});
                                group->setExpanded(true);
                            }
                            plain.show();
                            settle();
                        }));
    }
    state.counters["start-up ms"] = startUp / runs * 1000;
    state.counters["open editor ms"] = opening / runs * 1000;
    state.counters["peer best ms"] = peer * 1000;
    QDir::setCurrent(previous);
}
BENCHMARK(OpenAndShow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
