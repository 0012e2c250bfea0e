/*
 * Builds the sentence from the stored errno through strerror, whose text is in the locale's
 * encoding.
 */
#include "kit/process/ProcessError.h"

#include <QDir>

#include <cstring>

using namespace Qt::StringLiterals;

namespace kit {

QString describe(const ProcessError &error)
{
    return u"Could not start “"_s + QDir::toNativeSeparators(error.program) + u"”: "_s
           + QString::fromLocal8Bit(std::strerror(error.code));
}

} // namespace kit
