#pragma once

#include "core/analysis/text/LinkParts.h"
#include "core/records/VaviItem.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace app {

// What the link preview shows for one link copy, worked out from the copy alone: nothing is
// fetched. "Strip tracking" hands the stripped address to `edit`, which the preview's owner
// connects to the engine's in-place edit.
class PreviewLinkFacts final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made for a copy by the view that shows it")
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString host READ host NOTIFY changed)
    Q_PROPERTY(QString monogram READ monogram NOTIFY changed)
    Q_PROPERTY(QString address READ address NOTIFY changed)
    Q_PROPERTY(int trackingCount READ trackingCount NOTIFY changed)
    Q_PROPERTY(QString trackingText READ trackingText NOTIFY changed)
    Q_PROPERTY(bool canStrip READ canStrip NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)

public:
    // The box shows five lines; no pane is wide enough to show more of an address than this,
    // and laying out all of a long one would hold up the UI thread.
    static constexpr qsizetype shownUnits = 2000;

    // Replaces the copy's text with the given one.
    using Edit = std::function<void(const vavi::VaviItem &item, const QString &text)>;

    PreviewLinkFacts(vavi::VaviItem item, Edit edit, QObject *parent = nullptr);

    // Shows another copy, or the same copy after an edit.
    void setItem(vavi::VaviItem item);
    const vavi::VaviItem &item() const { return m_item; }
    const vavi::LinkParts &parts() const { return m_parts; }

    // The page title that came with the copy, else the copy's own title.
    QString title() const;
    // Empty when the copy has no host.
    QString host() const { return m_item.host().value_or(QString()); }
    QString monogram() const;
    // The copy's text; the box draws it from the parts.
    QString address() const { return m_item.plainText(); }
    int trackingCount() const { return int(m_parts.trackingCount); }
    QString trackingText() const { return trackingText(m_parts.trackingCount); }
    // Only when the copy has tracking parameters and the strip would change its text, so the
    // button never does nothing.
    bool canStrip() const;
    QString note() const { return note(m_item); }

    // "1 tracking parameter", "3 tracking parameters".
    static QString trackingText(qsizetype count);
    // Where the title came from, and that nothing is fetched.
    static QString note(const vavi::VaviItem &item);

    // Edits the copy to its address without tracking parameters.
    Q_INVOKABLE void strip();
    // Fills a TextEdit's textDocument with the address: tracking pieces struck through in
    // `struck`, the rest in `text`, up to `shownUnits` UTF-16 units. Built here so that no
    // markup parser sees the address.
    Q_INVOKABLE void fillAddress(QObject *textDocument, const QColor &text, const QColor &struck) const;

Q_SIGNALS:
    void changed();

private:
    vavi::VaviItem m_item;
    Edit m_edit;
    vavi::LinkParts m_parts;
    std::optional<QString> m_stripped;
};

} // namespace app
