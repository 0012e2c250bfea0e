#pragma once

#include "core/records/VaviTitle.h"
#include "kit/foundation/EnumNames.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace vavi {

// The pages of the settings window, in the order of its sidebar and of search results. The
// case names are the page ids the windows and the links inside the pages exchange; they
// travel only inside the running program.
enum class VaviSettingsPage { general, panel, capture, privacy, history, pinboards, shortcuts, about };

// The lower-case words the settings search finds the page by, in a fixed order.
const QStringList &keywords(VaviSettingsPage page);

// Whether the page is a result of the settings search for `search`. Blanks around the text
// are ignored and letter case does not count; an empty search lists every page. A page is a
// result when its title contains the text, or when one of its keywords contains the text or
// is contained in it, so "darkness" still finds the page of "dark".
bool matches(VaviSettingsPage page, QStringView search);

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviSettingsPage> {
    static constexpr std::array<std::string_view, 8> names{"general",   "panel",     "capture", "privacy",
                                                           "history",   "pinboards", "shortcuts", "about"};
    static constexpr std::array<std::string_view, 8> titles{"General", "Panel",     "Capture",   "Privacy",
                                                            "History", "Pinboards", "Shortcuts", "About"};
};
