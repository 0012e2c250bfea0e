#pragma once

#include "platform/Workspace.h"

namespace platform {

// Records what it was asked to open and show.
class FakeWorkspace final : public Workspace {
public:
    void openUrl(const QUrl &url) override { opened.append(url); }
    void reveal(const QList<QUrl> &files) override { revealed.append(files); }

    QList<QUrl> opened;
    QList<QList<QUrl>> revealed;
};

} // namespace platform
