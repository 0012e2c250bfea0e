#pragma once

#include <QByteArray>
#include <QString>

namespace vavi {

// An image to put on the pasteboard: its bytes under its type identifier ("public.png").
struct VaviImagePayload {
    QString type;
    QByteArray data;

    friend bool operator==(const VaviImagePayload &, const VaviImagePayload &) = default;
};

} // namespace vavi
