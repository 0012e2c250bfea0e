#pragma once

#include <QList>
#include <QUrl>

namespace platform {

// What the desktop does with addresses and files on the user's behalf. Callers decide what may
// be opened; these only pass it on. Neither waits for an answer.
class Workspace {
public:
    virtual ~Workspace() = default;

    // Opens a web or mail address in the program the user chose for it.
    virtual void openUrl(const QUrl &url) = 0;
    // Shows local files selected in the file manager; when no file manager answers, opens the
    // folder that holds the first file, never the file itself.
    virtual void reveal(const QList<QUrl> &files) = 0;
};

} // namespace platform
