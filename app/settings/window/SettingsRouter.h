#pragma once

#include "core/texts/VaviSettingsPage.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace app {

// Where the settings window stands: the page shown, the sidebar's search text, and the pages to
// go back and forward to (most recent last). The lists have no cap and nothing in them is merged:
// every page change is recorded. A change of either list comes with a new page, so views follow
// the lists through `pageChanged`. Lives as long as the window's controller, so closing the
// window keeps all of it. Main thread only.
class SettingsRouter final : public QObject {
    Q_OBJECT
    // The page's case name ("general", "panel" …).
    Q_PROPERTY(QString page READ pageName NOTIFY pageChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(QStringList back READ backNames NOTIFY pageChanged)
    Q_PROPERTY(QStringList forward READ forwardNames NOTIFY pageChanged)

public:
    using QObject::QObject;

    vavi::VaviSettingsPage page() const { return m_page; }
    const QList<vavi::VaviSettingsPage> &back() const { return m_back; }
    const QList<vavi::VaviSettingsPage> &forward() const { return m_forward; }
    QString pageName() const;
    QStringList backNames() const;
    QStringList forwardNames() const;
    QString search() const { return m_search; }
    void setSearch(const QString &search);

    // Shows `page`, recording the page left in `back` and emptying `forward`; the page already
    // shown records nothing.
    void open(vavi::VaviSettingsPage page);
    // For views: `open` by case name; a name of no page does nothing.
    Q_INVOKABLE void open(const QString &page);
    // One step through the history; nothing when there is nowhere to go.
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void goForward();
    // Return in the search field: opens the first page the search finds, if any. The search
    // text stays.
    Q_INVOKABLE void openFirstMatch();

Q_SIGNALS:
    void pageChanged();
    void searchChanged();

private:
    void step(QList<vavi::VaviSettingsPage> &from, QList<vavi::VaviSettingsPage> &to);

    vavi::VaviSettingsPage m_page = vavi::VaviSettingsPage::general;
    QString m_search;
    QList<vavi::VaviSettingsPage> m_back;
    QList<vavi::VaviSettingsPage> m_forward;
};

} // namespace app
