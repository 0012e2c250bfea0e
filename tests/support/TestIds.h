#pragma once

#include <QUuid>

// Ids made from small numbers, so a test names its copies 1, 2, 3 and a failure says which.
namespace testenv {

// 00000001-0000-0000-0000-000000000000 for 1.
inline QUuid idOf(int n)
{
    return QUuid(static_cast<uint>(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// 00000001-0000-4000-8000-000000000000 for 1: shaped as a random id, for code that reads the
// id's version.
inline QUuid randomShapedIdOf(int n)
{
    return QUuid(static_cast<uint>(n), 0, 0x4000, 0x80, 0, 0, 0, 0, 0, 0, 0);
}

} // namespace testenv
