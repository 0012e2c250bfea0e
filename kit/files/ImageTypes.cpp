/*
 * Answers extension lookups by a linear search of the `rows` table for an exact, case-sensitive
 * identifier; an unknown type and an empty column both give nothing.
 */
#include "kit/files/ImageTypes.h"

namespace kit::ImageTypes {

namespace {

const Row *rowOf(QStringView identifier)
{
    for (const Row &row : rows) {
        if (identifier == row.identifier)
            return &row;
    }
    return nullptr;
}

} // namespace

std::optional<QString> extension(QStringView identifier)
{
    const Row *row = rowOf(identifier);
    if (!row || row->extension.isEmpty())
        return std::nullopt;
    return QString(row->extension);
}

std::optional<QString> pinExtension(QStringView identifier, PinFolders folders)
{
    const Row *row = rowOf(identifier);
    if (!row || row->pinExtension.isEmpty())
        return std::nullopt;
    // "Apple PNG pasteboard type" therefore gives "png" for olderOnly and nothing for every.
    if (row->pins == PinFolders::olderOnly && folders != PinFolders::olderOnly)
        return std::nullopt;
    return QString(row->pinExtension);
}

} // namespace kit::ImageTypes
