#pragma once

#include "app/panel/ColourCopyMark.h"
#include "app/panel/ColourPreview.h"
#include "app/panel/LinkPreview.h"
#include "core/records/VaviItem.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vavi {
class VaviEngine;
}

namespace app {

// Makes the previews of link and colour copies over the real engine: "Strip tracking" edits
// the copy in the history, a colour's copy buttons write through the engine's paste of a made
// text without a target (only the pasteboard, no history entry). A link preview follows its
// copy in the engine, so an edit shows at once: a stripped link has no tracking left and its
// tracking row goes.
class PanelPreviews final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made over the engine by the window that shows previews")

public:
    explicit PanelPreviews(vavi::VaviEngine &engine, ColourCopyMark::After after = ColourCopyMark::eventLoop(),
                           QObject *parent = nullptr);

    // The engine's current version of the copy is shown when it has one, else `item` as given.
    LinkPreview *link(const vavi::VaviItem &item, QObject *parent);
    ColourPreview *colour(const vavi::VaviItem &item, QObject *parent);
    ColourCopyMark *copyMark(QObject *parent);

    // For views, by the copy's id; owned by the view that asked. Null for an id no copy has.
    Q_INVOKABLE app::LinkPreview *linkPreview(const QString &id);
    Q_INVOKABLE app::ColourPreview *colourPreview(const QString &id);
    Q_INVOKABLE app::ColourCopyMark *colourCopyMark();

private:
    vavi::VaviItem current(const vavi::VaviItem &item) const;
    std::optional<vavi::VaviItem> byID(const QString &id) const;

    QPointer<vavi::VaviEngine> m_engine;
    ColourCopyMark::After m_after;
};

} // namespace app
