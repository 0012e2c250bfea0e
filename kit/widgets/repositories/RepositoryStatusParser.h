#pragma once

#include "kit/widgets/repositories/RepositoryStatus.h"

#include <QByteArrayView>

namespace kit {

// Reads the output of `git status --porcelain=v2 --branch -z` into a status. Never fails: a
// record it cannot read is skipped and the rest is still read. Pure; any thread.
namespace RepositoryStatusParser {

// Most changes kept in a status; conflicts come first, the rest are only counted.
inline constexpr qsizetype changeLimit = 200;

RepositoryStatus parse(QByteArrayView output);

} // namespace RepositoryStatusParser

} // namespace kit
