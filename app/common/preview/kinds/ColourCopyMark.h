#pragma once

#include "kit/concurrency/Scheduler.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace app {

// The colour preview's "Copied" mark: which notation was copied last and still shows it.
// A press writes the value through `write`; only a write that worked marks its notation, for
// 1.4 s. Every press waits on its own, and its wait clears the mark only while the mark still
// names the notation it was started for.
class ColourCopyMark final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made with its pasteboard writer by the view's owner")
    // The notation's case name ("hex"), or empty.
    Q_PROPERTY(QString copied READ copied NOTIFY copiedChanged)

public:
    // Puts a text on the pasteboard; false when the write failed.
    using Write = std::function<bool(const QString &text)>;

    static constexpr double showsFor = 1.4;

    // Without a scheduler a mark stays until the next press.
    ColourCopyMark(Write write, kit::Scheduler *scheduler, QObject *parent = nullptr);

    QString copied() const { return m_copied; }

    // Copies `value`, the colour in the notation named `format`.
    Q_INVOKABLE void press(const QString &format, const QString &value);

Q_SIGNALS:
    void copiedChanged();

private:
    void setCopied(const QString &format);

    Write m_write;
    kit::Scheduler *m_scheduler;
    QString m_copied;
};

} // namespace app
