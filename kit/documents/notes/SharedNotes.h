#pragma once

#include "kit/documents/notes/QuickNote.h"
#include "kit/foundation/Clock.h"
#include "kit/json/Json.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

namespace kit {

struct SharedFolder;

// The value of the shared document "notes": quick notes in the order they were made. Every
// write of a text carries the time of the edit, and a stored note already newer than the
// edit wins, so edits that reach the file out of order never lose the newer text. Operations
// change the value only; they reach the file when run inside SharedDocument::update.
struct SharedNotes {
    static constexpr QLatin1StringView name{"notes"};
    static constexpr qint64 currentVersion = 1;
    static constexpr QLatin1StringView ostrelDomain{"app.orlanthe.ostrel"};

    // A note widget of the sibling widget application, as the import reads it.
    struct OstrelWidget {
        QUuid widget;
        std::optional<QUuid> note;
        QString text;
        friend bool operator==(const OstrelWidget &, const OstrelWidget &) = default;
    };

    qint64 version = currentVersion;
    QList<QuickNote> notes;

    std::optional<QuickNote> note(const QUuid &id) const;

    // Whether a stored note modified at `stored` beats an edit made at `edit`: it is later
    // than the edit and not later than now. A stored date in the future never wins.
    static bool isNewer(Date stored, Date edit, Date now);
    // Writes one note's text as of `edit`. A blank text removes the note; the same text
    // changes nothing; a new id with text makes a note at the end.
    void setText(const QString &text, const QUuid &id, Date edit, Date now);
    // Takes in a note as another program holds it: its text unless the stored one is newer,
    // its pin mark always.
    void merge(const QuickNote &note, Date now);
    void remove(const QUuid &id);

    // The notes that are not blank: pinned first, then the latest modified, then by id.
    QList<QuickNote> visibleNotes() const;

    // The older notes file in the shared folder, and the sibling application Corvel's.
    static QString legacyFileURL(const SharedFolder &folder);
    static QString corvelFileURL();
    // The notes of an older notes file, whose dates are internet date-time texts. Fails only
    // when the data is no JSON object.
    static json::Result<QList<QuickNote>> legacyNotes(const QByteArray &data);
    static QList<OstrelWidget> ostrelWidgets(const QString &domain);
    static QList<OstrelWidget> ostrelWidgets(const QByteArray &data);

    // Makes or matches a note for every widget with text, the first widget's the newest; a
    // note is matched once at most. Gives each widget's note id. New ids come from `clock`.
    QHash<QUuid, QUuid> importOstrelWidgets(const QList<OstrelWidget> &widgets, QSet<QUuid> claimed, Date now,
                                            Clock &clock);
    // Adds the older notes the document does not hold by id or by text; a pinned one pins
    // the note it matched.
    void absorb(const QList<QuickNote> &older);
    // The first document: the widgets' notes, then the older notes not matched.
    static SharedNotes legacyValue(const QList<OstrelWidget> &widgets, const QList<QuickNote> &older, Date now,
                                   Clock &clock);

    // Fails only when the value is not an object. Notes that do not read are skipped, and so
    // is a later one with an id already read; unknown keys are not kept.
    static json::Result<SharedNotes> fromJson(const QJsonObject &object);
    static json::Result<SharedNotes> fromJson(const QJsonObject &object, QuickNote::DateForm dates);
    QJsonObject toJson() const;

    friend bool operator==(const SharedNotes &, const SharedNotes &) = default;
};

} // namespace kit
