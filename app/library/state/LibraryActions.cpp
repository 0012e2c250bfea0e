/*
 * Puts a filter between the library's views and the desktop's workspace; an address or file that
 * fails it is dropped without a message.
 */
#include "app/library/state/LibraryActions.h"

#include "core/analysis/text/OpenableLink.h"
#include "platform/Workspace.h"

namespace app {

std::function<void(const QUrl &)> LibraryActions::opener(platform::Workspace &workspace)
{
    return [&workspace](const QUrl &url) {
        if (vavi::isOpenableLink(url))
            workspace.openUrl(url);
    };
}

std::function<void(const QList<QUrl> &)> LibraryActions::revealer(platform::Workspace &workspace)
{
    return [&workspace](const QList<QUrl> &files) {
        QList<QUrl> local;
        for (const QUrl &file : files) {
            if (file.isLocalFile())
                local.append(file);
        }
        // Two local files and a web address reveal the two files; with no local file the workspace
        // is not called.
        if (!local.isEmpty())
            workspace.reveal(local);
    };
}

} // namespace app
