// The editor's lexer on a generated 100,000-line script.
//
// Colourise: the whole text styled from scratch (SCI_COLOURISE 0..-1) by our lexer and, in the
// same run, the same bytes by Scintilla's built-in "asm" lexer (with a keyword list of the
// script's commands and registers). "ours ms" and "asm ms" are the mean times of one pass each,
// "x asm" their ratio (target: at most 1).
//
// TypeAtLine1 / OpenCommentAtLine1: the editor is shown offscreen with the text styled; one
// character (or "/" then "*") is typed at the start of line 1, and the lines on screen are
// styled again as a paint would ask for them. "styled bytes" is how far the text counts as
// styled afterwards: only what is shown, not the whole text, when styling stays lazy.
// TypeAtLine1Painted: the same with a real (offscreen) paint after the key, drawing included.
#include "GuiTiming.h"
#include "ScriptGenerator.h"

#include "language/ScriptLexer.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <initializer_list>

using namespace quillon;
using Sci = QsciScintillaBase;

namespace {

constexpr int ScriptLines = 100000;

long send(const QsciScintilla &editor, unsigned int message, unsigned long wParam = 0,
          long lParam = 0)
{
    return editor.SendScintilla(message, wParam, lParam);
}

const QByteArray &scriptBytes()
{
    static const QByteArray bytes = generateScript(ScriptLines).toUtf8();
    return bytes;
}

void setBytes(QsciScintilla &editor, const QByteArray &bytes)
{
    editor.setUtf8(true);
    editor.SendScintilla(Sci::SCI_SETTEXT, uintptr_t(0), bytes.constData());
    send(editor, Sci::SCI_EMPTYUNDOBUFFER);
}

void Colourise(benchmark::State &state)
{
    QsciScintilla ours;
    auto *lexer = new ScriptLexer(&ours);
    ours.setLexer(lexer);
    setBytes(ours, scriptBytes());

    QsciScintilla peer;
    peer.SendScintilla(Sci::SCI_SETLEXERLANGUAGE, uintptr_t(0), "asm");
    peer.SendScintilla(
        Sci::SCI_SETKEYWORDS, uintptr_t(0),
        "mov call ret jmp je jne jz jnz cmp find eval exec ende log bp bc run sto add sub");
    peer.SendScintilla(Sci::SCI_SETKEYWORDS, uintptr_t(2), "eax ebx ecx edx esi edi ebp esp eip");
    setBytes(peer, scriptBytes());
    if (send(peer, Sci::SCI_GETLEXER) <= 1) {
        state.SkipWithError("the asm lexer is not available");
        return;
    }

    double oursTotal = 0, peerTotal = 0;
    for (auto _ : state) {
        const double o = secondsOf([&] { send(ours, Sci::SCI_COLOURISE, 0, -1); });
        const double p = secondsOf([&] { send(peer, Sci::SCI_COLOURISE, 0, -1); });
        state.SetIterationTime(o);
        oursTotal += o;
        peerTotal += p;
    }
    const double n = double(state.iterations());
    state.SetBytesProcessed(qint64(state.iterations()) * scriptBytes().size());
    state.counters["ours ms"] = oursTotal / n * 1e3;
    state.counters["asm ms"] = peerTotal / n * 1e3;
    state.counters["x asm"] = oursTotal / peerTotal;
    if (send(ours, Sci::SCI_GETENDSTYLED) != scriptBytes().size())
        state.SkipWithError("not styled to the end");
}
BENCHMARK(Colourise)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// An editor as a user sees it: shown, the first lines on screen, all text styled.
struct ShownEditor
{
    ShownEditor()
    {
        editor.setLexer(new ScriptLexer(&editor));
        setBytes(editor, scriptBytes());
        editor.resize(1000, 800);
        editor.show();
        QApplication::processEvents();
        send(editor, Sci::SCI_COLOURISE, 0, -1);
    }

    // What a paint asks for: the text up to the end of the last line on screen. With painted,
    // the editor really paints (offscreen), which includes drawing the text.
    void styleShownLines()
    {
        if (painted) {
            editor.viewport()->repaint();
            return;
        }
        const long last
            = send(editor, Sci::SCI_GETFIRSTVISIBLELINE) + send(editor, Sci::SCI_LINESONSCREEN) + 1;
        const long end = send(editor, Sci::SCI_GETLINEENDPOSITION, last);
        send(editor, Sci::SCI_COLOURISE, send(editor, Sci::SCI_GETENDSTYLED), end);
    }
    void type(int position, const char *text)
    {
        editor.SendScintilla(Sci::SCI_INSERTTEXT, uintptr_t(position), text);
        styleShownLines();
    }
    void erase(int position, int length)
    {
        send(editor, Sci::SCI_DELETERANGE, position, length);
        styleShownLines();
    }

    QsciScintilla editor;
    bool painted = false;
};

// Types one-byte keys one after the other from the start of line 1, then takes them back.
void typeAndMeasure(benchmark::State &state, std::initializer_list<const char *> keys,
                    bool painted = false)
{
    ShownEditor shown;
    shown.painted = painted;
    long styled = 0;
    for (auto _ : state) {
        state.SetIterationTime(secondsOf([&] {
            int position = 0;
            for (const char *key : keys)
                shown.type(position++, key);
        }));
        styled = send(shown.editor, Sci::SCI_GETENDSTYLED);
        shown.erase(0, int(keys.size()));
    }
    state.counters["styled bytes"] = double(styled);
    state.counters["text bytes"] = double(scriptBytes().size());
}

void TypeAtLine1(benchmark::State &state)
{
    typeAndMeasure(state, {"x"});
}
BENCHMARK(TypeAtLine1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void TypeAtLine1Painted(benchmark::State &state)
{
    typeAndMeasure(state, {"x"}, true);
}
BENCHMARK(TypeAtLine1Painted)->UseManualTime()->Unit(benchmark::kMicrosecond);

void OpenCommentAtLine1(benchmark::State &state)
{
    typeAndMeasure(state, {"/", "*"});
}
BENCHMARK(OpenCommentAtLine1)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

#include "GuiBenchMain.h"
