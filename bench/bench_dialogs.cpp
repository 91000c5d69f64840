// Opening the editor options dialog and the highlighting colours dialog, and a colour change
// showing in the highlighting preview. Each figure alternates with its peer in the same run:
//   - a dialog's opening: made, filled with the values, shown, and the events that follow its
//     showing processed (layout, expose, first paint); the peer is a plain QDialog with as many
//     child widgets of the same kinds (labels, check boxes, line edits, combo boxes, buttons),
//     laid out in a grid and shown the same way;
//   - reopening a dialog already made (the program makes each once): filled, shown, painted;
//   - a colour change: a foreground colour picked for the entry shown, from the pick to the end
//     of the preview's repaint; the peer is the same repaint with nothing changed.
#include "dialogs/EditorOptionsDialog.h"
#include "dialogs/HighlightingDialog.h"
#include "editor/ScriptEditor.h"
#include "language/HighlighterAttributes.h"
#include "widgets/ColorBox.h"
#include "widgets/Prompts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace quillon;

namespace {

WidgetPrompts prompts;

void showAndSettle(QWidget &w)
{
    w.show();
    QCoreApplication::processEvents();
}

// How many labels, check boxes, line edits, combo boxes and push buttons a dialog has.
struct Shape
{
    qsizetype labels, checks, edits, combos, buttons;
};

Shape shapeOf(const QDialog &dialog)
{
    return {dialog.findChildren<QLabel *>().size(), dialog.findChildren<QCheckBox *>().size(),
            dialog.findChildren<QLineEdit *>().size(), dialog.findChildren<QComboBox *>().size(),
            dialog.findChildren<QPushButton *>().size()};
}

// A plain dialog of that shape, its widgets in a grid.
std::unique_ptr<QDialog> plainPeer(const Shape &shape)
{
    auto peer = std::make_unique<QDialog>();
    auto *grid = new QGridLayout(peer.get());
    int n = 0;
    const auto add = [&](QWidget *w) {
        grid->addWidget(w, n / 6, n % 6);
        ++n;
    };
    for (qsizetype i = 0; i < shape.labels; ++i)
        add(new QLabel(QStringLiteral("Label text")));
    for (qsizetype i = 0; i < shape.checks; ++i)
        add(new QCheckBox(QStringLiteral("Check box")));
    for (qsizetype i = 0; i < shape.edits; ++i)
        add(new QLineEdit(QStringLiteral("00")));
    for (qsizetype i = 0; i < shape.combos; ++i) {
        auto *box = new QComboBox;
        box->addItems({QStringLiteral("one"), QStringLiteral("two")});
        add(box);
    }
    for (qsizetype i = 0; i < shape.buttons; ++i)
        add(new QPushButton(QStringLiteral("Button")));
    return peer;
}

// Times subject and peer in turn, each iteration (the order swapping), and reports the subject
// as the benchmark's time and both medians as counters, in milliseconds.
template<class Subject, class Peer>
void alternate(benchmark::State &state, Subject subject, Peer peer)
{
    std::vector<double> mine, theirs;
    QElapsedTimer timer;
    bool peerFirst = false;
    for (auto _ : state) {
        double a = 0, b = 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool isPeer = (turn == 0) == peerFirst;
            timer.start();
            isPeer ? peer() : subject();
            (isPeer ? b : a) = double(timer.nsecsElapsed()) / 1e6;
        }
        peerFirst = !peerFirst;
        mine.push_back(a);
        theirs.push_back(b);
        state.SetIterationTime(a / 1e3);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["median_ms"] = median(mine);
    state.counters["max_ms"] = mine.empty() ? 0.0 : *std::max_element(mine.begin(), mine.end());
    state.counters["peer_median_ms"] = median(theirs);
}

// The shape of a freshly made dialog.
template<class Dialog, class... Args>
Shape shapeOfNew(Args &&...args)
{
    Dialog probe(std::forward<Args>(args)...);
    return shapeOf(probe);
}

// The first opening in the process, before any other dialog (benchmarks run in the order they
// are registered): the parts of it, made / filled / shown and painted, as counters.
void FirstOpenEditorOptions(benchmark::State &state)
{
    const EditorOptions options = builtInEditorOptions();
    const CompletionSettings completion;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        EditorOptionsDialog dialog(prompts);
        const double made = double(timer.nsecsElapsed()) / 1e6;
        dialog.getData(options, completion);
        const double filled = double(timer.nsecsElapsed()) / 1e6;
        showAndSettle(dialog);
        const double shown = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(shown / 1e3);
        state.counters["made_ms"] = made;
        state.counters["filled_ms"] = filled - made;
        state.counters["shown_ms"] = shown - filled;
    }
}
BENCHMARK(FirstOpenEditorOptions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void OpenEditorOptions(benchmark::State &state)
{
    const EditorOptions options = builtInEditorOptions();
    const CompletionSettings completion;
    std::unique_ptr<EditorOptionsDialog> dialog;
    std::unique_ptr<QDialog> plain;
    const Shape shape = shapeOfNew<EditorOptionsDialog>(prompts);
    alternate(
        state,
        [&] {
            dialog = std::make_unique<EditorOptionsDialog>(prompts);
            dialog->getData(options, completion);
            showAndSettle(*dialog);
        },
        [&] {
            plain = plainPeer(shape);
            showAndSettle(*plain);
        });
}
BENCHMARK(OpenEditorOptions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void ReopenEditorOptions(benchmark::State &state)
{
    const EditorOptions options = builtInEditorOptions();
    const CompletionSettings completion;
    EditorOptionsDialog dialog(prompts);
    auto plain = plainPeer(shapeOfNew<EditorOptionsDialog>(prompts));
    alternate(
        state,
        [&] {
            dialog.hide();
            QCoreApplication::processEvents();
            dialog.getData(options, completion);
            showAndSettle(dialog);
        },
        [&] {
            plain->hide();
            QCoreApplication::processEvents();
            showAndSettle(*plain);
        });
}
BENCHMARK(ReopenEditorOptions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

void OpenHighlighting(benchmark::State &state)
{
    HighlighterAttributes attributes;
    HighlighterAttributes kept;
    Color32 background = Color::Window;
    Color32 activeLine = Color::None;
    std::unique_ptr<HighlightingDialog> dialog;
    std::unique_ptr<QDialog> plain;
    const QString folder = QCoreApplication::applicationDirPath();
    const Shape shape = shapeOfNew<HighlightingDialog>(prompts, folder);
    alternate(
        state,
        [&] {
            if (dialog)
                dialog->finish(false, kept, background, activeLine);
            dialog = std::make_unique<HighlightingDialog>(prompts, folder);
            dialog->start(attributes, background, activeLine);
            showAndSettle(*dialog);
        },
        [&] {
            plain = plainPeer(shape);
            showAndSettle(*plain);
        });
    if (dialog)
        dialog->finish(false, kept, background, activeLine);
}
BENCHMARK(OpenHighlighting)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// A foreground colour picked for the shown entry, until the preview has painted it.
void ColorChangeInPreview(benchmark::State &state)
{
    HighlighterAttributes attributes;
    HighlighterAttributes kept;
    Color32 background = Color::Window;
    Color32 activeLine = Color::None;
    HighlightingDialog dialog(prompts, QCoreApplication::applicationDirPath());
    dialog.start(attributes, background, activeLine);
    dialog.selectEntry(QStringLiteral("Comments")); // the preview's first line
    showAndSettle(dialog);
    ScriptEditor *preview = dialog.preview();
    bool painted = false;
    QObject::connect(preview, &QsciScintillaBase::SCN_PAINTED, [&] { painted = true; });
    const auto waitForPaint = [&] {
        while (!painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            5);
    };
    auto *box = dialog.findChild<ColorBox *>(QStringLiteral("colourForeground"));
    const QStringList names = {QStringLiteral("Red"), QStringLiteral("Blue")};
    int turn = 0;
    alternate(
        state,
        [&] {
            const int index = box->findText(names[turn++ % 2]);
            painted = false;
            box->setCurrentIndex(index);
            Q_EMIT box->activated(index);
            waitForPaint();
        },
        [&] {
            painted = false;
            preview->viewport()->update();
            waitForPaint();
        });
    dialog.finish(false, kept, background, activeLine);
}
BENCHMARK(ColorChangeInPreview)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace

#include "GuiBenchMain.h"
