#pragma once

// The peer a user could pick instead of the program: a bare Qt window holding one QsciScintilla
// with Scintilla's built-in "asm" lexer (keywords of the script's commands and registers).
#include <Qsci/qscidocument.h>
#include <Qsci/qsciscintilla.h>

#include <QMainWindow>

inline void makeAsmPeer(QsciScintilla &editor)
{
    using Sci = QsciScintillaBase;
    editor.setUtf8(true);
    editor.SendScintilla(Sci::SCI_SETLEXERLANGUAGE, uintptr_t(0), "asm");
    editor.SendScintilla(
        Sci::SCI_SETKEYWORDS, uintptr_t(0),
        "mov call ret jmp je jne jz jnz cmp find eval exec ende log bp bc run sto add sub");
    editor.SendScintilla(Sci::SCI_SETKEYWORDS, uintptr_t(2), "eax ebx ecx edx esi edi ebp esp eip");
}

struct PeerWindow
{
    PeerWindow()
        : editor(new QsciScintilla)
    {
        makeAsmPeer(*editor);
        window.setCentralWidget(editor);
    }
    QMainWindow window;
    QsciScintilla *editor;
};
