#pragma once

#include "core/records/VaviLibrary.h"

#include <QFile>
#include <QRandomGenerator>
#include <QString>

#include <sys/stat.h>

// Libraries and file checks shared by the store's tests and its helper programs.
namespace storetest {

using namespace vavi;

// A library of `count` text entries; equal counts give equal libraries.
inline VaviLibrary textLibrary(int count, qsizetype textLength = 40)
{
    VaviLibrary library;
    for (int i = 0; i < count; ++i) {
        library.items.append(VaviItem::make({
            .id = QUuid(quint32(i), 0, 0x4000, 0x80, 0, 0, 0, 0, 0, 0, 0),
            .kind = VaviKind::text,
            .text = QString::number(i) + QString(textLength, u'x'),
            .date = kit::Date{726000000.0 + i},
        }));
    }
    return library;
}

// `length` bytes of a fixed pseudo-random sequence; equal seeds give equal bytes.
inline QByteArray randomBytes(qsizetype length, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(length, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = static_cast<char>(random.bounded(256));
    return bytes;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace storetest
