/*
 * Holds the list of notes and the rules by which edits, other programs' copies and older data
 * enter it. setText and merge find a note by id and let isNewer decide whether its stored text
 * stands; a blank text that gets past that check erases the note. legacyValue builds a first
 * document by running importOstrelWidgets and then absorb, which both match by id and by trimmed
 * text to avoid doubles. New notes go to the end of the list, and visibleNotes sorts a copy for
 * display.
 */
#include "kit/documents/notes/SharedNotes.h"

#include "kit/documents/common/LenientList.h"
#include "kit/documents/common/OstrelWidgetRecord.h"
#include "kit/documents/common/SharedFolder.h"
#include "kit/foundation/TextSpaces.h"
#include "kit/foundation/UuidText.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

QList<QuickNote>::iterator findNote(QList<QuickNote> &notes, const QUuid &id)
{
    return std::find_if(notes.begin(), notes.end(), [&id](const QuickNote &note) { return note.id == id; });
}

QStringView trimmed(const QString &text)
{
    return trimmedWhiteSpaceAndNewlines(text);
}

QList<SharedNotes::OstrelWidget> noteWidgets(const QList<OstrelWidgetRecord> &records)
{
    QList<SharedNotes::OstrelWidget> widgets;
    for (const OstrelWidgetRecord &record : records) {
        if (record.kind != "note"_L1)
            continue;
        const auto note = record.options.constFind(u"note"_s);
        widgets.append({.widget = record.id,
                        .note = note == record.options.cend() ? std::nullopt : uuidFromText(*note),
                        .text = record.options.value(u"text"_s)});
    }
    return widgets;
}

} // namespace

std::optional<QuickNote> SharedNotes::note(const QUuid &id) const
{
    const auto found = std::find_if(notes.begin(), notes.end(), [&id](const QuickNote &note) { return note.id == id; });
    return found == notes.end() ? std::nullopt : std::optional<QuickNote>(*found);
}

// Stored at 12:05 beats an edit of 12:03 when now is 12:10, but stored at 12:20 does not, so a
// date set ahead cannot block edits. At equal times the edit wins.
bool SharedNotes::isNewer(Date stored, Date edit, Date now)
{
    return stored > edit && stored <= now;
}

void SharedNotes::setText(const QString &text, const QUuid &id, Date edit, Date now)
{
    const auto found = findNote(notes, id);
    if (found == notes.end()) {
        if (!QuickNote::isBlank(text))
            notes.append(QuickNote::make(id, text, edit));
        return;
    }
    // Checked before the blank test, so a late removal cannot erase newer text.
    if (isNewer(found->modified, edit, now))
        return;
    if (QuickNote::isBlank(text)) {
        notes.erase(found);
        return;
    }
    // Leaving `modified` alone keeps an unchanged note from moving up in visibleNotes.
    if (QuickNote::sameText(found->text, text))
        return;
    found->text = text;
    found->modified = edit;
}

void SharedNotes::merge(const QuickNote &note, Date now)
{
    const auto found = findNote(notes, note.id);
    if (found == notes.end()) {
        if (!note.isBlank())
            notes.append(note);
        return;
    }
    // Unlike setText, this takes the other program's date even when the text is the same. A blank
    // note erases the stored one, whatever its pin mark.
    if (!isNewer(found->modified, note.modified, now)) {
        if (note.isBlank()) {
            notes.erase(found);
            return;
        }
        found->text = note.text;
        found->modified = note.modified;
    }
    found->pinned = note.pinned;
}

void SharedNotes::remove(const QUuid &id)
{
    notes.removeIf([&id](const QuickNote &note) { return note.id == id; });
}

QList<QuickNote> SharedNotes::visibleNotes() const
{
    QList<QuickNote> visible;
    std::copy_if(notes.begin(), notes.end(), std::back_inserter(visible), [](const QuickNote &note) { return !note.isBlank(); });
    std::stable_sort(visible.begin(), visible.end(), [](const QuickNote &a, const QuickNote &b) {
        if (a.pinned != b.pinned)
            return a.pinned;
        if (a.modified != b.modified)
            return a.modified > b.modified;
        return uuidText(a.id) < uuidText(b.id);
    });
    return visible;
}

QString SharedNotes::legacyFileURL(const SharedFolder &folder)
{
    return folder.path() + u"/notes.json"_s;
}

QString SharedNotes::corvelFileURL()
{
    // The data folder the shared folder lies in, whatever namespace or base a test picks.
    return SharedFolder::standard().base + u"/Pellmar Corvel/Notes.json"_s;
}

json::Result<QList<QuickNote>> SharedNotes::legacyNotes(const QByteArray &data)
{
    json::Result<QJsonObject> object = json::parseObject(data);
    if (!object)
        return std::unexpected(object.error());
    // Dereferenced unchecked because this fromJson returns a value for every object.
    return fromJson(*object, QuickNote::DateForm::iso8601)->notes;
}

QList<SharedNotes::OstrelWidget> SharedNotes::ostrelWidgets(const QString &domain)
{
    return noteWidgets(OstrelWidgetRecord::load(domain));
}

QList<SharedNotes::OstrelWidget> SharedNotes::ostrelWidgets(const QByteArray &data)
{
    return noteWidgets(OstrelWidgetRecord::records(data));
}

// Each widget with text tries three steps in turn: the note with its id, an unclaimed note with
// the same trimmed text, then a new note. `claimed` is a copy that grows with every match, so two
// widgets both reading "Milk" end with two notes, and the caller's set is unchanged.
QHash<QUuid, QUuid> SharedNotes::importOstrelWidgets(const QList<OstrelWidget> &widgets, QSet<QUuid> claimed, Date now,
                                                     Clock &clock)
{
    QHash<QUuid, QUuid> matched;
    const auto match = [&](const OstrelWidget &widget, const QUuid &noteID) {
        matched.insert(widget.widget, noteID);
        claimed.insert(noteID);
    };
    for (qsizetype p = 0; p < widgets.size(); ++p) {
        const OstrelWidget &widget = widgets[p];
        if (QuickNote::isBlank(widget.text))
            continue;
        // p counts blank widgets too: the widget at index 2 is dated now minus 2 even when the
        // ones before it are skipped.
        const Date date = now.adding(-static_cast<double>(p));
        const QStringView text = trimmed(widget.text);
        const QUuid candidate = widget.note.value_or(widget.widget);
        const auto byID = findNote(notes, candidate);
        if (byID != notes.end() && !claimed.contains(candidate)) {
            // A widget that names its note matches it even when the texts differ, and the stored
            // text stays.
            if (trimmed(byID->text) == text || widget.note) {
                match(widget, candidate);
                continue;
            }
            // Equal dates mean no later edit, so the widget's text may replace the note's. An
            // edited note is left alone and the search goes on by text. max keeps `modified` from
            // falling before `created`.
            if (byID->created == byID->modified) {
                byID->text = widget.text;
                byID->modified = std::max(byID->created, date);
                match(widget, candidate);
                continue;
            }
        }
        const auto byText = std::find_if(notes.begin(), notes.end(), [&](const QuickNote &note) {
            return trimmed(note.text) == text && !claimed.contains(note.id);
        });
        if (byText != notes.end()) {
            match(widget, byText->id);
            continue;
        }
        // A candidate id already in the list belongs to a claimed or edited note, and reusing it
        // would give two notes one id.
        const QUuid id = byID == notes.end() ? candidate : clock.newID();
        notes.append(QuickNote::make(id, widget.text, date));
        match(widget, id);
    }
    return matched;
}

void SharedNotes::absorb(const QList<QuickNote> &older)
{
    for (const QuickNote &note : older) {
        if (note.isBlank())
            continue;
        const QStringView text = trimmed(note.text);
        // Notes appended earlier in this loop are searched too, so a note repeated in `older` is
        // added once, with its first text and dates.
        const auto found = std::find_if(notes.begin(), notes.end(), [&](const QuickNote &stored) {
            return stored.id == note.id || trimmed(stored.text) == text;
        });
        if (found == notes.end())
            notes.append(note);
        else if (note.pinned)
            found->pinned = true;
    }
}

SharedNotes SharedNotes::legacyValue(const QList<OstrelWidget> &widgets, const QList<QuickNote> &older, Date now,
                                     Clock &clock)
{
    SharedNotes document;
    // Widgets go first, so where an older note matches, the widget note's text and dates stand and
    // only a pin is taken over.
    document.importOstrelWidgets(widgets, {}, now, clock);
    document.absorb(older);
    return document;
}

json::Result<SharedNotes> SharedNotes::fromJson(const QJsonObject &object)
{
    return fromJson(object, QuickNote::DateForm::seconds);
}

json::Result<SharedNotes> SharedNotes::fromJson(const QJsonObject &object, QuickNote::DateForm dates)
{
    return SharedNotes{
        .version = json::Codec<qint64>::read(object.value("version"_L1)).value_or(currentVersion),
        .notes = LenientList::readUnique(
            object.value("notes"_L1), [dates](const QJsonValue &element) { return QuickNote::fromJson(element, dates); },
            [](const QuickNote &note) { return note.id; }),
    };
}

QJsonObject SharedNotes::toJson() const
{
    // Blank notes are written as well, though visibleNotes hides them.
    QJsonArray array;
    for (const QuickNote &note : notes)
        array.append(note.toJson());
    return QJsonObject{{"version"_L1, version}, {"notes"_L1, array}};
}

} // namespace kit
