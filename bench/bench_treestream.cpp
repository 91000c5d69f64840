// Save and load of the trees that the program copies most: the labels pane (a flat list of
// label records, name and line) and a nested tree 20 levels deep, each 100,000 nodes.
// The baseline copies the same number of bytes with memcpy.
#include "commands/TreeStream.h"

#include <benchmark/benchmark.h>

#include <cstring>

using namespace quillon;

namespace {

constexpr int NodeCount = 100000;
constexpr int Depth = 20;

struct LabelTreeData
{
    QString Name;
    qint32 LineNo = 0;
};
using LabelTree = RecordTree<LabelTreeData>;

void useLabelRecords(LabelTree &tree)
{
    tree.setOnSaveNode([](LabelTree::Node &n, RecordWriter &w) {
        w.writeString(n.data.Name);
        w.writeInteger(n.data.LineNo);
    });
    tree.setOnLoadNode([](LabelTree::Node &n, RecordReader &r) {
        n.data.Name = r.readString();
        n.data.LineNo = r.readInteger();
    });
}

void addLabel(LabelTree &tree, TreeNode *parent, int i)
{
    LabelTree::Node *node = tree.appendNode(parent);
    node->data.Name = QStringLiteral("label_%1").arg(i);
    node->data.LineNo = i * 3 + 1;
    node->setCaption(node->data.Name);
    node->setState(NodeState::Initialized, true);
}

// The labels pane: one top-level node per label, captioned with its name.
void fillFlat(LabelTree &tree)
{
    for (int i = 0; i < NodeCount; ++i)
        addLabel(tree, nullptr, i);
}

// Chains of 20 nested nodes side by side.
void fillNested(LabelTree &tree)
{
    for (int i = 0; i < NodeCount;) {
        TreeNode *parent = nullptr;
        for (int level = 0; level < Depth; ++level, ++i) {
            addLabel(tree, parent, i);
            parent = tree.topLevelNode(tree.topLevelCount() - 1);
            while (parent->childCount() > 0)
                parent = parent->child(0);
        }
    }
}

void BM_Save(benchmark::State &state, void (*fill)(LabelTree &))
{
    LabelTree tree;
    useLabelRecords(tree);
    fill(tree);
    qsizetype bytes = 0;
    for (auto _ : state) {
        QByteArray stream = saveToStream(tree);
        bytes = stream.size();
        benchmark::DoNotOptimize(stream.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    state.counters["stream_bytes"] = double(bytes);
}

void BM_Load(benchmark::State &state, void (*fill)(LabelTree &))
{
    LabelTree source;
    useLabelRecords(source);
    fill(source);
    const QByteArray stream = saveToStream(source);
    LabelTree tree;
    useLabelRecords(tree);
    for (auto _ : state) {
        loadFromStream(tree, stream);
        benchmark::DoNotOptimize(tree.topLevelNode(0));
    }
    // Includes clearing the previous content, as every load does.
    state.SetBytesProcessed(int64_t(state.iterations()) * stream.size());
}

void BM_MemcpyBaseline(benchmark::State &state)
{
    LabelTree source;
    useLabelRecords(source);
    fillFlat(source);
    const QByteArray stream = saveToStream(source);
    QByteArray target(stream.size(), Qt::Uninitialized);
    for (auto _ : state) {
        std::memcpy(target.data(), stream.constData(), size_t(stream.size()));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * stream.size());
}

} // namespace

BENCHMARK_CAPTURE(BM_Save, flat_100k_labels, fillFlat)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, flat_100k_labels, fillFlat)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Save, nested_20_levels_100k, fillNested)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, nested_20_levels_100k, fillNested)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
