#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace testenv {

// What Qt says while one lives, for the warnings a layout or a binding gives when it gives up.
// One at a time.
class HeardWarnings {
public:
    HeardWarnings() { s_heard = &m_heard; m_before = qInstallMessageHandler(&HeardWarnings::hear); }
    ~HeardWarnings()
    {
        qInstallMessageHandler(m_before);
        s_heard = nullptr;
    }
    HeardWarnings(const HeardWarnings &) = delete;
    HeardWarnings &operator=(const HeardWarnings &) = delete;

    QStringList containing(const QString &words) const { return m_heard.filter(words); }

private:
    static void hear(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (s_heard)
            s_heard->append(message);
    }
    static inline QStringList *s_heard = nullptr;
    QStringList m_heard;
    QtMessageHandler m_before = nullptr;
};

} // namespace testenv
