#pragma once

#include <QString>
#include <QtGlobal>

namespace vavi {

// An application copies came from, as the library's sidebar and the panel's application filter
// list it: its identifier, the name shown for it, and how many copies it gave.
struct VaviSourceApp {
    QString id;
    QString name;
    qint64 count = 0;

    friend bool operator==(const VaviSourceApp &, const VaviSourceApp &) = default;
};

} // namespace vavi
