// Loads arbitrary bytes as a tree stream with a record like the command database's (name,
// description, flag) plus an optional integer. Whatever was loaded, also a partial tree after a
// failure, must save, and that stream must load without error and save to the same bytes.
// Read from a device, the same bytes give the same tree, the same error and the same length.
#include "commands/TreeStream.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

using namespace quillon;

namespace {

struct Rec
{
    QString name;
    QString text;
    bool flag = false;
    bool hasNumber = false;
    qint32 number = 0;
};
using Tree = RecordTree<Rec>;

void useRecords(Tree &tree)
{
    tree.setOnSaveNode([](Tree::Node &n, RecordWriter &w) {
        w.writeString(n.data.name);
        w.writeString(n.data.text);
        w.writeFlag(n.data.flag);
        if (n.data.hasNumber)
            w.writeInteger(n.data.number);
    });
    tree.setOnLoadNode([](Tree::Node &n, RecordReader &r) {
        n.data.name = r.readString();
        n.data.text = r.readString();
        n.data.flag = r.readFlag();
        if (r.remaining() >= 4) {
            n.data.number = r.readInteger();
            n.data.hasNumber = true;
        }
    });
    tree.setOnNewText([](Tree::Node &n, const QString &text) {
        if (n.caption() != text)
            std::abort();
    });
    tree.setOnInitNode([](Tree::Node &n) { n.setCheckType(CheckType::CheckBox); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    Tree tree;
    useRecords(tree);
    qsizetype read = -1;
    QString error;
    try {
        read = loadFromStream(tree, input);
        if (read > input.size())
            std::abort();
    } catch (const TreeStreamError &e) {
        error = e.message();
    }
    const QByteArray saved = saveToStream(tree);

    QByteArray copy = input.toByteArray();
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    Tree fromDevice;
    useRecords(fromDevice);
    qsizetype readFromDevice = -1;
    QString deviceError;
    try {
        readFromDevice = loadFromDevice(fromDevice, device);
    } catch (const TreeStreamError &e) {
        deviceError = e.message();
    }
    if (readFromDevice != read || deviceError != error || saveToStream(fromDevice) != saved)
        std::abort();

    Tree again;
    useRecords(again);
    if (loadFromStream(again, saved) != saved.size() || saveToStream(again) != saved)
        std::abort();
    return 0;
}
