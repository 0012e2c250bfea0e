#pragma once

#include <QString>

namespace kit {

// Where the usage readers look: the user's home folder, under which the AI tools keep their
// files, and the folder of application data ("Application Support"), under which the sibling
// widget application keeps Claude's status-line bridge. Readers take it as a value so that
// tests can point them at a tree of their own.
struct AIUsageHome {
    // Without a trailing slash.
    QString home;
    QString applicationSupport;

    // `$HOME` and `$XDG_DATA_HOME` (or its default) of this process.
    static AIUsageHome current();

    // A path below the home folder, `relative` without a leading slash.
    QString path(const QString &relative) const { return home + u'/' + relative; }

    friend bool operator==(const AIUsageHome &, const AIUsageHome &) = default;
};

} // namespace kit
