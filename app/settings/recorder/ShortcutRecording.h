#pragma once

#include "core/records/settings/VaviShortcut.h"
#include "core/texts/VaviShortcutSlot.h"

#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QKeyEvent;

namespace vavi {
class VaviEngine;
}

namespace app {

class ShortcutRecorders;

// The state of one shortcut recorder: it shows the shortcut of its `slot` in the engine's
// settings and, once started, records the next chord pressed anywhere in the application.
// While recording, an application-wide filter eats every key press and shortcut override, so
// no window, menu or shortcut of the application acts on them (Ctrl+Q does not quit). Escape,
// with any modifiers, stops; a chord the checks refuse sets `problem` and recording goes on; an
// accepted chord is written, then recording stops. Recording also stops when the item is
// destroyed, leaves its window or is hidden, and when its window hides or closes, so a hidden
// window never keeps the keyboard with the global shortcuts released. The item draws nothing;
// `ShortcutRecorder.qml` draws the control over it. Main thread only.
class ShortcutRecording : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *engine READ engine WRITE setEngine NOTIFY engineChanged)
    // "panel", "mainWindow" or "pause".
    Q_PROPERTY(QString slot READ slotName WRITE setSlotName NOTIFY slotChanged)
    Q_PROPERTY(QObject *recorders READ recorders WRITE setRecorders NOTIFY recordersChanged)
    Q_PROPERTY(bool recording READ recording NOTIFY recordingChanged)
    // The sentence of the last refused chord; empty when none.
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)
    // Whether a shortcut is stored, its key caps as pressed here, and the advice about it.
    Q_PROPERTY(bool isSet READ isSet NOTIFY shortcutChanged)
    Q_PROPERTY(QStringList caps READ caps NOTIFY shortcutChanged)
    Q_PROPERTY(QString advisory READ advisory NOTIFY shortcutChanged)

public:
    explicit ShortcutRecording(QQuickItem *parent = nullptr);
    ~ShortcutRecording() override;

    QObject *engine() const;
    void setEngine(QObject *engine);
    QString slotName() const;
    void setSlotName(const QString &name);
    QObject *recorders() const;
    void setRecorders(QObject *recorders);
    bool recording() const { return m_recording; }
    QString problem() const { return m_problem; }
    bool isSet() const { return shortcut().has_value(); }
    QStringList caps() const;
    QString advisory() const;

    std::optional<vavi::VaviShortcut> shortcut() const;

    // A click on the field.
    Q_INVOKABLE void toggle();
    Q_INVOKABLE void start();
    // Stopping a recorder that is not recording does nothing and runs no hook.
    Q_INVOKABLE void stop();
    // Turns the shortcut off and forgets the problem; no hook runs.
    Q_INVOKABLE void clear();

Q_SIGNALS:
    void engineChanged();
    void slotChanged();
    void recordersChanged();
    void recordingChanged();
    void problemChanged();
    void shortcutChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void press(const QKeyEvent &event);
    void write(const std::optional<vavi::VaviShortcut> &shortcut);
    void setProblem(const QString &problem);
    void watchWindow(QQuickWindow *window);

    QPointer<vavi::VaviEngine> m_engine;
    vavi::VaviShortcutSlot m_slot = vavi::VaviShortcutSlot::panel;
    QPointer<ShortcutRecorders> m_recorders;
    bool m_recording = false;
    // The filter is installed; the end hook runs only for a recording that installed one.
    bool m_filtering = false;
    bool m_destroying = false;
    QString m_problem;
    QMetaObject::Connection m_windowWatch;
};

} // namespace app
