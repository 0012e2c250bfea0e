#pragma once

#include "kit/documents/colours/SharedColors.h"
#include "kit/documents/common/SharedFolder.h"
#include "kit/files/UserDefaults.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kit {

// The first colours document, built once from the recent colours the sibling applications
// kept before it existed: each colour-picker widget of the widget application and Corvel's
// own list, taken by turns. Their preferences are only read.
struct SharedColorsImport {
    static constexpr QLatin1StringView corvelRecentKey{"corvel.colorpicker.recent"};

    // Where the running application is: its own identifier (BundleInfo's), its own defaults,
    // and the shared folder whose test namespace decides which preferences are read.
    struct Siblings {
        std::optional<QString> ownIdentifier;
        const UserDefaults &ownDefaults;
        SharedFolder folder;
    };

    // Both sources merged; nothing when neither gives a colour. Meant as the colours
    // document's migration, which runs only while there is no document.
    static std::optional<SharedColors> legacyImport(const Siblings &siblings);
    static std::optional<SharedColors> imported(const std::optional<QByteArray> &widgets,
                                                const std::optional<QString> &corvelRecent);

    // One list per colour-picker widget that holds a colour, in widget order, repeats kept. A
    // widget list with one element that is no object gives none at all.
    static QList<QStringList> ostrelWidgetColors(const std::optional<QByteArray> &widgets);
    static QStringList corvelColors(const std::optional<QString> &text);
    // The first colour of every list, then the second of every list, and so on; the first of
    // equal colours, at most 12.
    static QStringList interleave(const QList<QStringList> &lists);

    // The preferences of the sibling named by `word` ("ostrel", "corvel"): the suite
    // "app.orlanthe.<word><suffix>" for an own identifier "app.orlanthe.<own><suffix>", the own
    // defaults when the word is the application's own. Under a test namespace the suite is
    // the one the own defaults name under "legacy<Word>Domain", and none without it. None for
    // an identifier outside the family, and for a name that is not one file name.
    static std::optional<UserDefaults> siblingDefaults(QStringView word, const Siblings &siblings);
};

} // namespace kit
