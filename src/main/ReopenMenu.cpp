#include "main/ReopenMenu.h"

#include "main/DocumentTabs.h"
#include "main/WindowHooks.h"
#include "widgets/Guard.h"
#include "widgets/Prompts.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QScopedValueRollback>
#include <QToolButton>

#include <algorithm>

namespace quillon {

ReopenMenu::ReopenMenu(const Setup &setup)
    : QObject(&setup.window)
    , m_menu(setup.menu)
    , m_openButton(setup.openButton)
    , m_recent(setup.recent)
    , m_documents(setup.documents)
    , m_prompts(setup.prompts)
    , m_window(setup.window)
{
    connect(&m_documents, &DocumentTabs::fileOpened, this, &ReopenMenu::add);
    connect(&m_documents, &DocumentTabs::fileSavedAs, this, &ReopenMenu::add);
}

bool ReopenMenu::guarded(const std::function<void()> &handler)
{
    return runGuarded(m_prompts, &m_window, handler);
}

void ReopenMenu::add(const QString &path)
{
    if (m_reopening)
        return;
    guarded([this, path] { m_recent.add(path); });
    rebuild();
}

void ReopenMenu::rebuild()
{
    // The old entries may be the one being run: they go once the event loop is back.
    for (QAction *entry : m_menu.actions()) {
        m_menu.removeAction(entry);
        entry->deleteLater();
    }
    QStringList paths;
    guarded([this, &paths] { paths = m_recent.paths(); });
    const int shown = int(std::min<qsizetype>(paths.size(), MaxEntries));
    for (int i = 0; i < shown; ++i) {
        // "&" in a path is shown as it is, not as a mnemonic.
        QString caption = QString::number(i) + u' ' + paths[i];
        caption.replace(u'&', QStringLiteral("&&"));
        auto *entry = new QAction(caption, &m_menu);
        entry->setData(i);
        connect(entry, &QAction::triggered, this, [this, i] { reopen(i); });
        m_menu.addAction(entry);
    }
    // An empty list leaves the Open button without a drop-down.
    if (m_openButton) {
        const bool entries = !paths.isEmpty();
        m_openButton->setMenu(entries ? &m_menu : nullptr);
        m_openButton->setPopupMode(entries ? QToolButton::MenuButtonPopup
                                           : QToolButton::DelayedPopup);
    }
}

void ReopenMenu::reopen(int index)
{
    guarded([this, index] {
        const QString path = m_recent.paths().value(index);
        if (path.isEmpty())
            return;
        const QFileInfo file(path);
        if (!file.exists() || file.isDir()) {
            m_prompts.showError(
                &m_window,
                QStringLiteral("Cannot open file ") + path
                    + QStringLiteral(". The system cannot find the file specified."));
            m_recent.removeAt(index);
            return;
        }
        // A file that cannot be read is reported by the open and leaves the list as it is.
        bool opened = false;
        {
            const QScopedValueRollback reopening(m_reopening, true);
            opened = m_documents.openFileInNewTab(path);
        }
        if (opened)
            m_recent.moveToTop(index);
    });
    rebuild();
}

} // namespace quillon
