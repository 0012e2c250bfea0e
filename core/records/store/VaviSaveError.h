#pragma once

#include "core/records/store/VaviStoreError.h"

#include <QString>

#include <variant>

namespace vavi {

// A file of the store that could not be written or removed; the message names the file and the
// system's reason, never its content.
struct VaviFileError {
    QString message;
    friend bool operator==(const VaviFileError &, const VaviFileError &) = default;
};

// Why a write of the store failed: the key or the sealing (a store error), or the disk.
using VaviSaveError = std::variant<VaviStoreError, VaviFileError>;

} // namespace vavi
