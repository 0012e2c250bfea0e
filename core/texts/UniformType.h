#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// What the windows say about the type of a stored image or a copied file. Stored image types
// keep their uniform type identifiers ("public.png"); file types are looked up by file-name
// extension in the shared MIME database, which plays the part of the type registry here.
namespace vavi::UniformType {

// The preferred file-name extension of a known image type identifier ("public.jpeg" gives
// "jpeg"), or nothing for an identifier this program does not know.
std::optional<QString> preferredExtension(QStringView typeIdentifier);

// The description of the data type a file-name extension names ("pdf" gives "PDF document"),
// or nothing when no known type has that extension.
std::optional<QString> description(QStringView fileExtension);

} // namespace vavi::UniformType
