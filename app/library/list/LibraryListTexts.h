#pragma once

#include "core/models/library/VaviLibrarySection.h"
#include "core/records/settings/VaviSettingsChoices.h"

#include <QString>
#include <QStringList>

#include <optional>

// The fixed texts of the library's list column that depend on the library's state: what an
// empty list says and the sort menu's entries. Texts keep the reference wording; the list
// model passes them through viewText on their way to the views.
namespace app::LibraryListTexts {

// The symbol, title and message of an empty list.
struct EmptyFace {
    QString symbol;
    QString title;
    QString message;

    friend bool operator==(const EmptyFace &, const EmptyFace &) = default;
};

// A search counts when the query holds more than spaces and tabs; its title quotes the query
// as typed. Without one, a problem the engine has (`problem`: its history is closed, a save
// failed) is why the list is empty, as the panel says it; without a problem the section says
// why.
EmptyFace emptyFace(const QString &query, const vavi::VaviLibrarySection &section,
                    const std::optional<QString> &problem = std::nullopt);

// The sort menu's three entries in order: "✓ " before the order in force, four spaces before
// the others so the names line up.
QStringList sortMenuTitles(vavi::VaviLibrarySort current);

// A title or caption cut to what one line can show: laying out a title of a hundred thousand
// characters only to elide it would stall every rebind of the view, so no more than the first
// thousand UTF-16 units (never half a surrogate pair) are handed to a view.
QString shownTitle(const QString &title);

} // namespace app::LibraryListTexts
