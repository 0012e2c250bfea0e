/*
 * Builds the sentence a person reads from a FileError: the failed step, the path in native form,
 * and the system's text for the error number.
 */
#include "kit/files/FileError.h"

#include <QDir>

#include <cstring>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

QString whatFailed(FileError::Operation operation)
{
    switch (operation) {
    case FileError::Operation::createFolder:
        return u"Could not create the folder"_s;
    case FileError::Operation::protectFolder:
        return u"Could not protect the folder"_s;
    case FileError::Operation::createFile:
        return u"Could not create a file in"_s;
    case FileError::Operation::protectFile:
        return u"Could not protect"_s;
    case FileError::Operation::write:
        return u"Could not write"_s;
    case FileError::Operation::flush:
        return u"Could not flush"_s;
    case FileError::Operation::replace:
        return u"Could not replace"_s;
    case FileError::Operation::read:
        return u"Could not read"_s;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so compilers can
    // warn when a new operation lacks its case.
    return u"Could not write"_s;
}

} // namespace

QString describe(const FileError &error)
{
    // strerror answers in the locale's encoding, hence fromLocal8Bit.
    return whatFailed(error.operation) + u" “"_s + QDir::toNativeSeparators(error.path) + u"”: "_s
           + QString::fromLocal8Bit(std::strerror(error.code));
}

} // namespace kit
