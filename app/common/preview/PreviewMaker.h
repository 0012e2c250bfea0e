#pragma once

#include "app/common/preview/kinds/ColourCopyMark.h"
#include "app/common/preview/kinds/PreviewColourTone.h"
#include "app/common/preview/kinds/FileFacts.h"
#include "app/common/preview/image/PreviewImageLoad.h"
#include "app/common/preview/kinds/PreviewLinkFacts.h"
#include "app/common/pictures/ViewPictures.h"
#include "app/common/preview/PreviewColumnState.h"
#include "app/common/preview/PreviewCopy.h"
#include "app/common/preview/text/PreviewTextSource.h"
#include "app/common/preview/text/PreviewTextCounts.h"
#include "core/models/panel/VaviPanelEffect.h"
#include "core/records/VaviItem.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace kit {
class Worker;
} // namespace kit

namespace vavi {
class VaviEngine;
class VaviPanelModel;
} // namespace vavi

namespace app {


// Makes the previews of link and colour copies over the real engine: "Strip tracking" edits
// the copy in the history, a colour's copy buttons write through the engine's paste of a made
// text without a target (only the pasteboard, no history entry). A link preview follows its
// copy in the engine, so an edit shows at once: a stripped link has no tracking left and its
// tracking row goes.
//
// It is also what the preview column and the transform preview are given in place of the
// engine: it makes the column's state over a panel model, the copies the header and body
// show, the image and file previews, and it hands every effect of the preview's buttons to
// the panel window through `perform`.
class PreviewMaker final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made over the engine by the window that shows previews")
    // The pictures of the file previews and the header's application glyphs; null without.
    Q_PROPERTY(app::ViewPictures *pictures READ pictures CONSTANT)
    // The engine's setting: application icons are drawn beside their names.
    Q_PROPERTY(bool showsAppIcons READ showsAppIcons NOTIFY showsAppIconsChanged)

public:
    // What the previews of images and files and the link button need besides the engine.
    struct Sources {
        // Outlives the previews; without it image previews and glyphs show nothing.
        ViewPictures *pictures = nullptr;
        // The home folder, written "~" in the folders of file previews.
        QString home;
        // The default web browser's name; asked once, on first use.
        std::function<QString()> browserName;
        // Clears the colour preview's copy mark; without it the mark stays until the next copy.
        kit::Scheduler *scheduler = nullptr;
    };

    explicit PreviewMaker(vavi::VaviEngine &engine, QObject *parent = nullptr);
    PreviewMaker(vavi::VaviEngine &engine, Sources sources, QObject *parent = nullptr);
    ~PreviewMaker() override;

    // The engine's current version of the copy is shown when it has one, else `item` as given.
    PreviewLinkFacts *link(const vavi::VaviItem &item, QObject *parent);
    PreviewColourTone *colour(const vavi::VaviItem &item, QObject *parent);
    ColourCopyMark *copyMark(QObject *parent);

    // The copy as the header, body and statistics show it, with the model's language, clock,
    // calendar and the given locale.
    PreviewCopy *copy(const vavi::VaviItem &item, vavi::VaviPanelModel &model, const QLocale &locale,
                      QObject *parent);
    PreviewImageLoad *imageLoad(const vavi::VaviItem &item, QObject *parent);
    FileFacts *fileFacts(const vavi::VaviItem &item, QObject *parent);

    // For views, by the copy's id; owned by `owner` when given, else by the view that asked.
    // Null for an id no copy has.
    Q_INVOKABLE app::PreviewLinkFacts *linkPreview(const QString &id, QObject *owner = nullptr);
    Q_INVOKABLE app::PreviewColourTone *colourPreview(const QString &id, QObject *owner = nullptr);
    Q_INVOKABLE app::ColourCopyMark *colourCopyMark(QObject *owner = nullptr);
    // Null also without pictures.
    Q_INVOKABLE app::PreviewImageLoad *imageLoad(const QString &id, QObject *owner = nullptr);
    Q_INVOKABLE app::FileFacts *fileFacts(const QString &id, QObject *owner = nullptr);
    // The preview column's state over the panel model `model` (a vavi::VaviPanelModel).
    Q_INVOKABLE app::PreviewColumnState *column(QObject *model, QObject *owner = nullptr);
    // The engine's copy with this id as the header and body show it, for views other than
    // the column (the transform preview); null for an unknown id or a model of another type.
    Q_INVOKABLE app::PreviewCopy *copyOf(QObject *model, const QString &id, QObject *owner = nullptr);

    ViewPictures *pictures() const { return m_sources.pictures; }
    bool showsAppIcons() const;
    // "Browser" when there is no default browser or no way to ask.
    QString browserName();
    PreviewTextSource &texts() { return m_texts; }
    PreviewTextCounts &counts() { return m_counts; }
    vavi::VaviEngine *engine() const;

Q_SIGNALS:
    // A button of a preview asks the panel window to carry out this effect.
    void perform(const vavi::VaviPanelEffect &effect);
    void showsAppIconsChanged();

private:
    vavi::VaviItem current(const vavi::VaviItem &item) const;
    QStringList statistics(const vavi::VaviItem &item, std::optional<vavi::VaviCodeLanguage> language,
                           const QLocale &locale);
    // Counts a long text on the counting worker and gives `copy` its statistics when done.
    void countLater(const vavi::VaviItem &item, std::optional<vavi::VaviCodeLanguage> language,
                    const QLocale &locale, PreviewCopy *copy);
    std::optional<vavi::VaviItem> byID(const QString &id) const;

    QPointer<vavi::VaviEngine> m_engine;
    Sources m_sources;
    std::optional<QString> m_browserName;
    bool m_showsAppIcons = true;
    PreviewTextSource m_texts;
    PreviewTextCounts m_counts;
    // Decodes the full pictures of image previews; made with the first one.
    std::unique_ptr<kit::Worker> m_decoder;
    // Counts the characters, words and lines of long texts; made with the first one.
    std::unique_ptr<kit::Worker> m_counter;
};

} // namespace app
