#pragma once

#include "app/common/preview/text/PreviewTextStyle.h"
#include "core/analysis/code/VaviCodeLanguage.h"
#include "core/records/VaviItem.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace app {

class PreviewMaker;

// One copy as the preview's header, body and statistics read it: what the copy is, where it
// came from and when, its statistics, and its text ready for a text view. Everything is worked
// out when it is made, against the panel's clock and locale of that moment; the column makes a
// new one when anything it shows changed. A sensitive copy's text is built only when a view
// asks for it, which the body does only after "Show".
class PreviewCopy final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the panel's previews for a copy")
    // The copy's id as an upper-case UUID without braces.
    Q_PROPERTY(QString id READ id CONSTANT)
    // The kind's case name: "text", "richText", "link", "image", "file", "color", "code".
    Q_PROPERTY(QString kind READ kind CONSTANT)
    // The header's badge: "Text", "Link", "Image", "File", "Colour", "Code", and its symbol.
    Q_PROPERTY(QString kindTitle READ kindTitle CONSTANT)
    Q_PROPERTY(QString kindSymbol READ kindSymbol CONSTANT)
    Q_PROPERTY(bool isSensitive READ isSensitive CONSTANT)
    // Empty when the copy does not name them.
    Q_PROPERTY(QString appID READ appID CONSTANT)
    Q_PROPERTY(QString appName READ appName CONSTANT)
    // The code language's name ("Python"), empty when none is known.
    Q_PROPERTY(QString language READ languageName CONSTANT)
    // The header's language pill shows: a code copy with a known language.
    Q_PROPERTY(bool showsLanguage READ showsLanguage CONSTANT)
    // The header's time text: "Today, 14:05", or "Kate · 14:05" for code from Kate.
    Q_PROPERTY(QString timeText READ timeText CONSTANT)
    // The statistics under the body; may be empty, and come later for a long text.
    Q_PROPERTY(QStringList stats READ stats NOTIFY statsChanged)
    // The plain-text hint goes with this copy: text or rich text that is not sensitive.
    Q_PROPERTY(bool hintApplies READ hintApplies CONSTANT)
    // The statistics row shows: there are statistics or the hint applies.
    Q_PROPERTY(bool showsStatsRow READ showsStatsRow NOTIFY statsChanged)
    // The text view's padding (left and right, top and bottom) and whether it wraps.
    Q_PROPERTY(QSizeF textInset READ textInset CONSTANT)
    Q_PROPERTY(bool wraps READ wraps CONSTANT)

public:
    // What the copy is shown with, besides the copy itself.
    struct Facts {
        std::optional<vavi::VaviCodeLanguage> language;
        QString timeText;
        QStringList stats;
    };

    PreviewCopy(vavi::VaviItem item, Facts facts, PreviewMaker *previews, QObject *parent = nullptr);

    const vavi::VaviItem &item() const { return m_item; }
    const std::optional<vavi::VaviCodeLanguage> &language() const { return m_facts.language; }

    QString id() const;
    QString kind() const;
    QString kindTitle() const;
    QString kindSymbol() const;
    bool isSensitive() const { return m_item.isSensitive; }
    QString appID() const { return m_item.appID.value_or(QString()); }
    QString appName() const { return m_item.appName.value_or(QString()); }
    QString languageName() const;
    bool showsLanguage() const;
    const QString &timeText() const { return m_facts.timeText; }
    const QStringList &stats() const { return m_facts.stats; }
    // The statistics of a long text, once counted.
    void setStats(QStringList stats);
    bool hintApplies() const;
    bool showsStatsRow() const { return !m_facts.stats.isEmpty() || hintApplies(); }
    QSizeF textInset() const;
    bool wraps() const;

    // The copy's text for a text view (a PreviewTextDocument owned by `owner` when given, else
    // by the caller), and the identity under which the view keeps it: id, fingerprint and
    // "true" or "false" for dark. A rich text may come as plain text first and be replaced in
    // place once built; a view that goes should take its text with it, by owning it, so that
    // a rich text nobody shows any more is not built. An owner holds one text: asking again
    // for the same owner lets go of the texts it was given before.
    Q_INVOKABLE QObject *textDocument(bool dark, QObject *owner = nullptr) const;
    Q_INVOKABLE QString textIdentity(bool dark) const;
    // The same for a text shown in place of the copy's own (a transform's result). Its identity
    // is "r", the text's SHA-256 (so two results never share one) and the dark flag.
    Q_INVOKABLE QObject *replacementDocument(const QString &text, bool dark) const;
    Q_INVOKABLE QString replacementIdentity(const QString &text, bool dark) const;

    // The badge of a kind: its title and symbol.
    struct Badge {
        vavi::VaviKind kind;
        QLatin1StringView symbol;
        QLatin1StringView title;
    };
    static const Badge &badge(vavi::VaviKind kind);

Q_SIGNALS:
    void statsChanged();

private:
    vavi::VaviItem m_item;
    Facts m_facts;
    QPointer<PreviewMaker> m_previews;
};

} // namespace app
