#pragma once

#include <QString>

#include <functional>

namespace vavi {

// Whether a notice of the panel disappears by itself, 1.6 s after the panel shows it.
enum class PanelNoticeFade { stays, fades };

// How a part of the panel shows a notice: the panel model numbers and publishes it.
using PanelSay = std::function<void(const QString &text, PanelNoticeFade fade)>;

} // namespace vavi
