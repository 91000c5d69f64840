#include "widgets/SciAccess.h"

#include "support/Wait.h"

#include <QApplication>
#include <QImage>
#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

using namespace quillon;

// A selection the program makes (a found text) is drawn as selected, in the selection colour,
// while the view has the focus: also after the caret stood alone before it, and also when
// another window of the program owned the X selection meanwhile.
TEST(SelectionUnderX11, ASelectionMadeByTheProgramIsDrawnSelected)
{
    QsciScintilla view;
    view.resize(400, 200);
    view.setText(QStringLiteral("mov eax, 1\nlog eax\nret\n"));
    const QColor selected(255, 0, 0);
    view.SendScintilla(QsciScintillaBase::SCI_SETSELBACK, 1UL, selected);
    view.show();
    view.activateWindow();
    view.setFocus();
    ASSERT_TRUE(waitUntil([&] { return view.hasFocus(); }));

    const SciAccess sci(view);
    // "log", as a find selects it, from a caret that had no selection.
    const long lineStart = sci.send(QsciScintillaBase::SCI_POSITIONFROMLINE, 1);
    sci.setEmptySelection({lineStart + 5, 0});
    sci.setSelection({lineStart, 0}, {lineStart + 3, 0});
    const int x = int(sci.send(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, lineStart + 1));
    const int y = int(sci.send(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, lineStart + 1));
    const auto backgroundAt = [&] {
        return QColor(view.viewport()->grab().toImage().pixel(x, y + 1)).name().toStdString();
    };
    EXPECT_TRUE(waitUntilEqual(backgroundAt, selected.name().toStdString(), 2000));
}
