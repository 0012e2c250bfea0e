#pragma once

#include "core/capture/DetectedVavi.h"
#include "core/records/settings/VaviSettings.h"

#include <QByteArray>
#include <QLatin1StringView>

#include <optional>

// The user's choices that change what is kept of a copy once it is recognised: links lose
// their tracking parameters, recognised details are dropped, images are kept as smaller
// JPEG data. Pure functions without state; they never fail and run on any thread.
namespace vavi::VaviCaptureRules {

// The lossy quality of images kept compressed, as a fraction of 1.
inline constexpr double jpegQuality = 0.8;
// The type identifier of images kept compressed.
inline constexpr QLatin1StringView jpegType{"public.jpeg"};

// The copy after the rules, in order: link tracking, details, image compression. A rule
// that cannot apply leaves the copy as it was and the later rules still run.
DetectedVavi apply(DetectedVavi detected, const VaviSettings &settings);

// The first image of the bytes as JPEG at `quality` (0 to 1), or none when the bytes hold
// no readable image, the image has an alpha channel, encoding fails, or the JPEG would not
// be strictly smaller than the bytes given.
std::optional<QByteArray> jpegData(const QByteArray &bytes, double quality);

} // namespace vavi::VaviCaptureRules
