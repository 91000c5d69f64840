#pragma once

#include "editor/ScriptEditor.h"

#include <Qsci/qsciscintillabase.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quillon {

// A key as the user presses it.
struct Press
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    int times = 1;
};

// Gives the editor's window the focus and the editor the window's focus, then sends the keys to
// whatever widget has the focus, as the user's keys arrive.
inline void pressInFocusedEditor(ScriptEditor &editor, const std::vector<Press> &presses)
{
    editor.window()->show();
    editor.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.window()));
    editor.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &editor);
    for (const Press &press : presses) {
        for (int i = 0; i < press.times; ++i)
            QTest::keyClick(QApplication::focusWidget(), press.key, press.modifiers);
    }
}

// What the editor paints in a rectangle of its viewport.
inline QImage paintedImage(ScriptEditor &editor, const QRectF &area)
{
    const QImage all = editor.viewport()->grab().toImage();
    const qreal ratio = all.devicePixelRatio();
    const QRectF scaled(area.x() * ratio, area.y() * ratio, area.width() * ratio,
                        area.height() * ratio);
    return all.copy(scaled.toRect());
}

// The colours the editor paints, as "#rrggbb" names, in a rectangle of its viewport.
inline std::set<std::string> paintedColors(ScriptEditor &editor, const QRectF &area)
{
    const QImage part = paintedImage(editor, area);
    std::set<std::string> colors;
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x)
            colors.insert(part.pixelColor(x, y).name().toStdString());
    }
    return colors;
}

// A colour Scintilla holds as $00BBGGRR, as "#rrggbb".
inline std::string colorName(long bgr)
{
    return QColor(int(bgr & 0xFF), int(bgr >> 8 & 0xFF), int(bgr >> 16 & 0xFF))
        .name()
        .toStdString();
}

// The editor's own background, the paper of its default style.
inline std::string editorPaper(ScriptEditor &editor)
{
    using Sci = QsciScintillaBase;
    return colorName(editor.SendScintilla(Sci::SCI_STYLEGETBACK, Sci::STYLE_DEFAULT));
}

// Where the space past the end of the caret's line is painted up to the caret in virtual space
// (a space's width per column), the caret's own pixels left out.
inline QRectF spacePastLineEnd(ScriptEditor &editor)
{
    using Sci = QsciScintillaBase;
    const long caret = editor.SendScintilla(Sci::SCI_GETCURRENTPOS);
    const long line = editor.SendScintilla(Sci::SCI_LINEFROMPOSITION, caret);
    const long end = editor.SendScintilla(Sci::SCI_GETLINEENDPOSITION, line);
    const long virtualColumns = editor.SendScintilla(Sci::SCI_GETSELECTIONNCARETVIRTUALSPACE, 0L);
    const long space = editor.SendScintilla(Sci::SCI_TEXTWIDTH, Sci::STYLE_DEFAULT, " ");
    const long left = editor.SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, end);
    const long caretX
        = editor.SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, caret) + virtualColumns * space;
    const long top = editor.SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, caret);
    const long height = editor.SendScintilla(Sci::SCI_TEXTHEIGHT, line);
    return QRectF(qreal(left), qreal(top), qreal(caretX - 2 - left), qreal(height));
}

// Where the text from one position up to another is painted, both on one sub-line.
inline QRectF spanOfText(ScriptEditor &editor, long from, long to)
{
    using Sci = QsciScintillaBase;
    const long left = editor.SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, from);
    const long right = editor.SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, to);
    const long top = editor.SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, from);
    const long line = editor.SendScintilla(Sci::SCI_LINEFROMPOSITION, from);
    const long height = editor.SendScintilla(Sci::SCI_TEXTHEIGHT, line);
    return QRectF(qreal(left), qreal(top), qreal(right - left), qreal(height));
}

} // namespace quillon
