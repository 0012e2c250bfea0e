/*
 * Turns a document error into the sentence a person reads. File and move-aside failures are handed
 * to the describe functions of their own error types, and the other kinds are worded here around
 * the quoted path.
 */
#include "kit/documents/common/SharedDocumentError.h"

#include "kit/files/MoveAside.h"

#include <QDir>

#include <cstring>

using namespace Qt::StringLiterals;

namespace kit {

QString describe(const SharedDocumentError &error)
{
    using Kind = SharedDocumentError::Kind;
    const QString shown = u"“"_s + QDir::toNativeSeparators(error.path) + u"”"_s;
    // A lambda, so the system's text is looked up only for kinds that carry an error number;
    // strerror answers in the local encoding.
    const auto reason = [&] { return QString::fromLocal8Bit(std::strerror(error.code)); };
    switch (error.kind) {
    case Kind::file:
        return describe(FileError{error.operation, error.path, error.code});
    case Kind::lockNotOpened:
        return u"Could not open the lock file "_s + shown + u": "_s + reason();
    case Kind::lockNotTaken:
        return u"Could not lock "_s + shown + u": "_s + reason();
    case Kind::lockBusy:
        return u"Another program kept the lock file "_s + shown + u" locked"_s;
    case Kind::damaged:
        return u"The document "_s + shown + u" is damaged"_s;
    case Kind::changedWhileRead:
        return u"The document "_s + shown + u" changed while it was read"_s;
    case Kind::notMovedAside:
        return describe(MoveAsideError{.reason = MoveAsideError::Reason::failed, .path = error.path, .code = error.code});
    case Kind::notFinite:
        return u"The document "_s + shown + u" was not written: it holds a number that is not finite"_s;
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // when a new kind is not handled.
    return describe(FileError{error.operation, error.path, error.code});
}

} // namespace kit
