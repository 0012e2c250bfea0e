#pragma once

#include "core/records/VaviLibrary.h"
#include "core/records/store/VaviStore.h"

#include <QString>

#include <expected>

// The history of a long-used application, as the real application finds it on disk: 10,000
// copies of about 87 MB (the bench library's texts and links, its long rich texts cut to a
// realistic length) and 500 images whose PNG bytes and thumbnails are sealed beside the history.
// Deterministic, so every run measures the same history.
namespace historycorpus {

inline constexpr int itemCount = 10'000;

// The library alone, with the image entries' info matching the pictures `write` stores; fewer
// copies of the same mix when `count` is smaller.
vavi::VaviLibrary library(int count = itemCount);

// The PNG bytes of the picture of the image entry at `index`, as `write` seals it.
QByteArray picture(int index);

// Seals the library of `count` copies and every picture into `store`, whose key store is the one
// the application reads. Returns the error's sentence when something could not be written.
std::expected<void, QString> write(vavi::VaviStore &store, int count = itemCount);

} // namespace historycorpus
