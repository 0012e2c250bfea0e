#pragma once

#include <QObject>

namespace app {

// The panel's one published flag: true from the moment a show puts the panel up until a hide
// starts, so the root view fades in and out with it. The shortcut handler, the library and the
// settings windows read it before they close the panel. Main thread only.
class VaviPanelAppearance final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    using QObject::QObject;

    bool shown() const { return m_shown; }
    void setShown(bool shown)
    {
        if (m_shown == shown)
            return;
        m_shown = shown;
        Q_EMIT shownChanged(shown);
    }

Q_SIGNALS:
    void shownChanged(bool shown);

private:
    bool m_shown = false;
};

} // namespace app
