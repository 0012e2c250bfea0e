#pragma once

#include "core/records/VaviItem.h"

#include <QString>
#include <QStringList>

namespace recordstest {

// An entry with every field set, as the coding and sealed-store tests round-trip it; the text
// and file paths vary with what a test reads back.
inline vavi::VaviItem fullItem(const QString &text = QStringLiteral("Hello"),
                               const QStringList &filePaths = {QStringLiteral("/a")})
{
    using namespace Qt::StringLiterals;
    using namespace vavi;
    VaviItem item = VaviItem::make({
        .id = QUuid::fromString(u"6BA7B810-9DAD-11D1-80B4-00C04FD430C8"_s),
        .kind = VaviKind::richText,
        .text = text,
        .rtf = QByteArray("{\\rtf1 Hello}"),
        .html = QByteArray("<b>Hello</b>"),
        .filePaths = filePaths,
        .image = VaviImageInfo{u"public.png"_s, 1.5, 2, 3, u"ab"_s},
        .linkTitle = u"t"_s,
        .colorHex = u"#FFFFFF"_s,
        .details = {VaviDetail::email, VaviDetail::oneTimeCode},
        .appID = u"org.example"_s,
        .appName = u"Example"_s,
        .date = kit::Date{726000000.25},
        .isSensitive = true,
        .expiresAt = kit::Date{726000100},
    });
    item.timesCopied = 7;
    item.timesPasted = 3;
    item.lastPasted = kit::Date{726000050.5};
    item.customTitle = u"Mine"_s;
    item.ocrText = u"ocr"_s;
    item.original = VaviOriginal{VaviKind::text, u"Hel"_s, kit::PackedBytes(QByteArray("r")), std::nullopt};
    return item;
}

} // namespace recordstest
