#pragma once

#include "core/records/VaviItem.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace vavi {
}

// Copies for the display-text tests: a fixed id and date, and only the fields a case sets.
namespace texttest {

// The records read the same whether or not they sit in namespace vavi.
using namespace vavi;

inline VaviItem item(VaviKind kind, std::optional<QString> text = std::nullopt)
{
    VaviItem made;
    made.id = QUuid(QStringLiteral("{6B1F4A52-0C3D-4E8F-9A7B-2D5C1E0F3A94}"));
    made.kind = kind;
    made.text = std::move(text);
    return made;
}

inline VaviItem image(QString type, double width, double height, qint64 byteCount = 0)
{
    VaviItem made = item(VaviKind::image);
    made.image = VaviImageInfo{.type = std::move(type), .width = width, .height = height, .byteCount = byteCount,
                               .digest = {}};
    return made;
}

inline VaviItem files(QStringList paths)
{
    VaviItem made = item(VaviKind::file);
    made.filePaths = std::move(paths);
    return made;
}

inline VaviItem from(VaviItem made, QString appName, std::optional<QString> appID = std::nullopt)
{
    made.appName = std::move(appName);
    made.appID = std::move(appID);
    return made;
}

inline VaviItem withDetails(VaviItem made, QList<VaviDetail> details)
{
    made.details = std::move(details);
    return made;
}

} // namespace texttest
