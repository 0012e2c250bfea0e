#pragma once

#include "core/records/store/VaviStoreError.h"
#include "kit/files/FileError.h"

#include <QString>

#include <variant>

namespace vavi {

// A file of the store that could not be written or removed: the step, the path and the system's
// error number of a write that failed, or a sentence of the store's own where no call of the
// system failed (a history too large to read back). Neither ever holds the file's content.
struct VaviFileError {
    std::variant<kit::FileError, QString> reason;
    // The sentence a person reads.
    QString message() const
    {
        if (const auto *file = std::get_if<kit::FileError>(&reason))
            return kit::describe(*file);
        return std::get<QString>(reason);
    }
    friend bool operator==(const VaviFileError &, const VaviFileError &) = default;
};

// Why a write of the store failed: the key or the sealing (a store error), or the disk.
using VaviSaveError = std::variant<VaviStoreError, VaviFileError>;

} // namespace vavi
