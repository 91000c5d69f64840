#include "main/DocumentTabs.h"

#include "base/ScriptFile.h"
#include "base/Windows1252.h"
#include "editor/ScriptEditor.h"
#include "main/DocumentNames.h"
#include "widgets/Prompts.h"

#include <QFileInfo>
#include <QList>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

namespace quillon {

namespace {

QString lossyQuestion(const QString &name)
{
    return name
        + QStringLiteral(" contains characters that cannot be saved in this format. Save anyway "
                         "and replace them with '?'?");
}

// Puts '?' where the file has it in place of a character it cannot hold (one for each, also for
// a character outside the Basic Multilingual Plane), so that the document shows what the file
// holds. One undo step.
void replaceUnsavable(ScriptEditor &editor)
{
    struct Run
    {
        qsizetype from = 0; // UTF-16 units of the line
        qsizetype to = 0;
        qsizetype characters = 0;
    };
    editor.beginUndoBlock();
    for (int index = 0; index < editor.lineCount(); ++index) {
        const QString line = editor.lineAt(index);
        QList<Run> runs;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const qsizetype start = i;
            if (line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate())
                ++i;
            else if (unicodeToWindows1252(line[i].unicode()) >= 0)
                continue;
            if (!runs.isEmpty() && runs.last().to == start) {
                runs.last().to = i + 1;
                ++runs.last().characters;
            } else {
                runs.append({start, i + 1, 1});
            }
        }
        // From the right, so the columns of the runs to the left still hold.
        for (auto run = runs.crbegin(); run != runs.crend(); ++run)
            editor.replaceText({int(run->from) + 1, index + 1}, {int(run->to) + 1, index + 1},
                               QString(run->characters, u'?'));
    }
    editor.endUndoBlock();
}

QString saveChangesQuestion(const QString &caption)
{
    return QStringLiteral("Save changes to ") + caption + QStringLiteral("?");
}

} // namespace

// Handlers of the widget's own events: an error ends the handler and is shown; the program
// carries on.
template<typename F>
void DocumentTabs::guarded(F &&action)
{
    try {
        action();
    } catch (const std::exception &error) {
        showError(error);
    }
}

DocumentTabs::DocumentTabs(Prompts &prompts, QWidget *parent)
    : QWidget(parent)
    , m_prompts(prompts)
    , m_tabBar(new QTabBar(this))
    , m_editor(new ScriptEditor(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabBar);
    layout->addWidget(m_editor, 1);

    m_tabBar->setMovable(true);
    m_tabBar->setExpanding(false);
    m_tabBar->setUsesScrollButtons(true);
    m_tabBar->installEventFilter(this);
    m_editTimer.setSingleShot(true);

    connect(m_tabBar, &QTabBar::currentChanged, this,
            [this](int index) { guarded([&] { tabChangedByUser(index); }); });
    // Dragging a tab: the record follows; the visible document stays the same.
    connect(m_tabBar, &QTabBar::tabMoved, this,
            [this](int from, int to) { m_docs.move(from, to); });
    connect(m_editor, &QsciScintilla::textChanged, this, &DocumentTabs::editorChanged);
    connect(m_editor, &QsciScintilla::modificationChanged, this, [this](bool) {
        if (m_shown)
            setSaveEnabled(m_editor->isModified());
    });
    connect(m_editor, &ScriptEditor::filesDropped, this,
            [this](const QStringList &paths) { guarded([&] { openDroppedFiles(paths); }); });
    connect(&m_editTimer, &QTimer::timeout, this, &DocumentTabs::scanRequested);

    Document *first = m_docs.add();
    first->caption = untitledCaption({});
    appendTab(first);
    m_shown = first;
    m_editor->showDocument(first->document);
}

DocumentTabs::~DocumentTabs()
{
    // Nothing the editor or the tab bar says while they are destroyed reaches this half-gone
    // widget; the documents go before the editor that created them.
    m_editor->disconnect(this);
    m_tabBar->disconnect(this);
    m_tabBar->removeEventFilter(this);
    m_shown = nullptr;
    m_docs.clear();
}

ScriptEditor *DocumentTabs::editor() const
{
    return m_editor;
}

QTabBar *DocumentTabs::tabBar() const
{
    return m_tabBar;
}

int DocumentTabs::count() const
{
    return m_docs.count();
}

int DocumentTabs::currentIndex() const
{
    return m_tabBar->currentIndex();
}

Document *DocumentTabs::current() const
{
    const int index = currentIndex();
    return index >= 0 && index < m_docs.count() ? m_docs.at(index) : nullptr;
}

QString DocumentTabs::currentCaption() const
{
    const Document *record = current();
    return record ? record->caption : QString();
}

QString DocumentTabs::currentFileName() const
{
    const Document *record = current();
    return record ? record->fileName : QString();
}

// --- Editor state -------------------------------------------------------------------------------

void DocumentTabs::storeEditorState(int index)
{
    if (index >= 0 && index < m_docs.count() && m_docs.at(index) == m_shown)
        storeShown();
}

void DocumentTabs::storeShown()
{
    if (!m_shown)
        return;
    m_shown->modified = m_editor->isModified();
    m_shown->topLine = m_editor->topLine();
    m_shown->caretX = m_editor->caretX();
    m_shown->caretY = m_editor->caretY();
}

// Shows a record's document with its view and tells the window.
void DocumentTabs::load(Document *record)
{
    m_shown = record;
    m_editor->showDocument(record->document);
    setSaveEnabled(m_editor->isModified());
    m_editor->setTopLine(record->topLine);
    m_editor->setCaretXY(QPoint(record->caretX, record->caretY));
    emit titleChanged(record->caption);
    emit scanRequested();
    emit currentDocumentChanged();
}

void DocumentTabs::selectDocument(int index)
{
    if (index < 0 || index >= m_docs.count())
        return;
    storeShown();
    selectTab(index);
    load(m_docs.at(index));
}

// Tab changes made by the program never reach tabChangedByUser.
void DocumentTabs::selectTab(int index)
{
    const QSignalBlocker blocker(m_tabBar);
    m_tabBar->setCurrentIndex(index);
}

int DocumentTabs::appendTab(Document *record)
{
    const QSignalBlocker blocker(m_tabBar);
    return m_tabBar->addTab(tabTextFor(record->caption));
}

// The user selected a tab (or the tab bar moved its selection). The state goes into the record
// the editor shows, which is no longer the record at the selected index.
void DocumentTabs::tabChangedByUser(int index)
{
    if (index < 0 || index >= m_docs.count() || m_docs.at(index) == m_shown)
        return;
    storeShown();
    load(m_docs.at(index));
}

void DocumentTabs::setSaveEnabled(bool enabled)
{
    if (enabled == m_saveEnabled)
        return;
    m_saveEnabled = enabled;
    emit saveEnabledChanged(enabled);
}

// Every edit, undo and redo: Save follows the modified flag, and the scanners are woken once a
// run of edits has paused.
void DocumentTabs::editorChanged()
{
    if (!m_shown)
        return;
    setSaveEnabled(m_editor->isModified());
    m_editTimer.start(editTimerInterval(m_editor->lineCount()));
}

// --- Document state -----------------------------------------------------------------------------

void DocumentTabs::enterDocumentState()
{
    m_tabBar->show();
    m_editor->show();
    emit documentStateChanged(true);
    m_saveEnabled.reset(); // the window enabled its actions: Save is told again
}

void DocumentTabs::enterNoDocumentState()
{
    m_shown = nullptr;
    m_editor->showDocument(m_blank);
    m_editor->setAllText(QString());
    m_editor->clearAllBookmarks();
    m_tabBar->hide();
    m_editor->hide();
    setSaveEnabled(false);
    emit documentStateChanged(false);
    emit scanRequested(); // the panes empty
}

// --- New and open -------------------------------------------------------------------------------

void DocumentTabs::newFile()
{
    const bool wasEmpty = m_docs.count() == 0;
    const QString caption = untitledCaption(m_docs.captions());
    Document *record = m_docs.add();
    record->caption = caption;
    storeShown();
    const int index = appendTab(record);
    if (wasEmpty)
        enterDocumentState();
    m_editor->showDocument(record->document);
    m_editor->clearAllBookmarks();
    selectTab(index);
    m_shown = record;
    setSaveEnabled(false);
    emit titleChanged(record->caption);
    emit currentDocumentChanged();
    // The panes show the new, empty document's nothing at once, not the previous document's
    // results until the next scan.
    emit scanRequested();
}

void DocumentTabs::openFile()
{
    const QString path = m_prompts.openFileName(this, scriptOpenFilter(), dialogFolder());
    if (path.isEmpty())
        return;
    m_lastDialogFolder = QFileInfo(path).absolutePath();
    openFileInNewTab(path);
}

// Where the file dialogs start: in the shown document's folder when it has a file, otherwise in
// the folder of the file last chosen in one of them (empty at first: the working folder).
QString DocumentTabs::dialogFolder() const
{
    if (m_shown && !m_shown->fileName.isEmpty())
        return QFileInfo(m_shown->fileName).absolutePath();
    return m_lastDialogFolder;
}

std::optional<QByteArray> DocumentTabs::readFile(const QString &path)
{
    try {
        return readScriptFileAsUtf8(path);
    } catch (const std::exception &error) {
        showError(error);
        return std::nullopt;
    }
}

// The file is read before anything changes, so a file that cannot be read leaves no tab behind.
bool DocumentTabs::openFileInNewTab(const QString &path)
{
    std::optional<QByteArray> text = readFile(path);
    if (!text)
        return false;
    storeShown();
    const bool wasEmpty = m_docs.count() == 0;
    Document *record = m_docs.add();
    record->caption = captionFromPath(path);
    selectTab(appendTab(record));
    if (wasEmpty)
        enterDocumentState();
    m_shown = record;
    m_editor->showDocument(record->document);
    showFile(path, std::move(*text));
    return true;
}

bool DocumentTabs::openFileInCurrentTab(const QString &path)
{
    if (!m_shown)
        return openFileInNewTab(path);
    std::optional<QByteArray> text = readFile(path);
    if (text)
        showFile(path, std::move(*text));
    return text.has_value();
}

// A file's text becomes the shown document, unmodified and named after the file.
void DocumentTabs::showFile(const QString &path, QByteArray utf8)
{
    m_editor->setAllTextUtf8(std::move(utf8));
    m_shown->fileName = path;
    m_shown->caption = captionFromPath(path);
    m_tabBar->setTabText(m_docs.indexOf(m_shown), tabTextFor(m_shown->caption));
    setSaveEnabled(false);
    emit titleChanged(m_shown->caption);
    emit scanRequested();
    emit currentDocumentChanged();
    emit fileOpened(path);
}

void DocumentTabs::openDroppedFiles(const QStringList &paths)
{
    // One file that cannot be read does not keep the others from opening.
    for (const QString &path : paths) {
        openFileInNewTab(path);
        m_editor->setFocus();
    }
}

// --- Saving -------------------------------------------------------------------------------------

void DocumentTabs::save()
{
    saveRecord(m_shown);
}

void DocumentTabs::saveAs()
{
    saveRecordAs(m_shown);
}

bool DocumentTabs::saveRecord(Document *record)
{
    if (!record)
        return false;
    if (QFileInfo(record->fileName).isFile())
        return writeRecord(record, record->fileName);
    return saveRecordAs(record);
}

bool DocumentTabs::saveRecordAs(Document *record)
{
    if (!record)
        return false;
    reveal(record);
    // The document's own file name, or for an untitled one the folder the dialogs last used.
    const QString start = record->fileName.isEmpty() ? dialogFolder() : record->fileName;
    const QString path = m_prompts.saveFileName(this, scriptSaveFilter(),
                                                QString::fromLatin1(kScriptDefaultSuffix), start);
    if (path.isEmpty())
        return false;
    m_lastDialogFolder = QFileInfo(path).absolutePath();
    if (!writeRecord(record, path))
        return false;
    record->fileName = path;
    record->caption = captionFromPath(path);
    m_tabBar->setTabText(m_docs.indexOf(record), tabTextFor(record->caption));
    if (record == m_shown)
        emit titleChanged(record->caption);
    emit fileSavedAs(path);
    return true;
}

// Writes a record's document, shown or not. Characters the file cannot hold are asked about
// first; a refusal or a failed write leaves the document modified (and the old file as it was).
bool DocumentTabs::writeRecord(Document *record, const QString &path)
{
    const QString text = m_editor->textOf(record->document);
    // The question names the file: Save All asks it for one document after another.
    const bool lossy = !fitsWindows1252(text);
    if (lossy) {
        reveal(record);
        // No is the default: a stray Enter must not change the user's text for good.
        if (!m_prompts.askYesNo(this, lossyQuestion(captionFromPath(path)), true,
                                Prompts::Answer::No))
            return false;
    }
    try {
        writeScriptFile(path, text);
    } catch (const std::exception &error) {
        reveal(record);
        showError(error);
        return false;
    }
    if (lossy)
        quillon::replaceUnsavable(*m_editor); // the record is the shown one since the question
    m_editor->setSavePoint(record->document);
    record->modified = false;
    if (record == m_shown)
        setSaveEnabled(false);
    return true;
}

// Every document in tab order. A document whose save asks something is shown while it asks;
// afterwards the document that was visible is shown again.
void DocumentTabs::saveAll()
{
    Document *visible = m_shown;
    if (!visible)
        return;
    storeShown();
    for (int i = 0; i < m_docs.count(); ++i)
        saveRecord(m_docs.at(i));
    if (m_shown != visible)
        selectDocument(m_docs.indexOf(visible));
}

// A question, a file dialog or an error about a document is never asked over another one: the
// user must see which document, of two copies of one file say, is meant.
void DocumentTabs::reveal(Document *record)
{
    if (record != m_shown)
        selectDocument(m_docs.indexOf(record));
}

// --- Closing ------------------------------------------------------------------------------------

bool DocumentTabs::isModified(Document *record) const
{
    return record == m_shown ? m_editor->isModified() : record->modified;
}

// Asks about record index before it is closed, when it is modified, showing it first. Returns
// whether the caller goes on. Yes saves; closeAfterSave says whether a
// successful save lets the caller go on (Close All, the window's close) or stops it (Close,
// middle click).
bool DocumentTabs::closeOrKeep(int index, bool closeAfterSave)
{
    Document *record = m_docs.at(index);
    if (!isModified(record))
        return true;
    reveal(record);
    switch (m_prompts.askYesNoCancel(this, saveChangesQuestion(record->caption))) {
    case Prompts::Answer::Cancel:
        return false;
    case Prompts::Answer::No:
        return true;
    case Prompts::Answer::Yes:
        break;
    }
    return saveRecord(record) && closeAfterSave;
}

// Removes a document and its tab. Closing the selected tab shows its neighbour; closing another
// keeps the visible document.
void DocumentTabs::removeDocument(int index)
{
    const int next = selectedAfterClose(index, currentIndex(), m_docs.count());
    if (m_docs.at(index) == m_shown)
        m_shown = nullptr;
    {
        const QSignalBlocker blocker(m_tabBar);
        m_tabBar->removeTab(index);
        if (next >= 0)
            m_tabBar->setCurrentIndex(next);
    }
    m_docs.remove(index);
    if (next >= 0)
        load(m_docs.at(next));
    else
        enterNoDocumentState();
}

void DocumentTabs::closeCurrent()
{
    const int index = currentIndex();
    if (index < 0)
        return;
    storeShown();
    if (closeOrKeep(index, false))
        removeDocument(index);
}

void DocumentTabs::middleClick(int index)
{
    storeShown();
    if (index < 0 || index >= m_docs.count())
        return;
    if (closeOrKeep(index, false))
        removeDocument(index);
}

void DocumentTabs::closeAll()
{
    while (m_docs.count() > 0) {
        selectDocument(0);
        if (!closeOrKeep(0, true))
            return;
        removeDocument(0);
    }
}

bool DocumentTabs::closeQuery()
{
    for (int i = 0; i < m_docs.count(); ++i) {
        if (!closeOrKeep(i, true))
            return false;
    }
    return true;
}

// --- Events -------------------------------------------------------------------------------------

bool DocumentTabs::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tabBar && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::MiddleButton) {
            const int index = m_tabBar->tabAt(mouse->position().toPoint());
            guarded([&] { middleClick(index); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DocumentTabs::showError(const std::exception &error)
{
    m_prompts.showError(this, QString::fromUtf8(error.what()));
}

} // namespace quillon
