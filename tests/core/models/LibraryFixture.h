#pragma once

#include "core/capture/engine/PinsAndBoards.h"
#include "tests/core/models/LibraryRig.h"

// A history of fourteen copies of every kind from two applications, two of them pinned, on two
// pinboards, one dated tomorrow, seen on Wednesday 13 March 2024 at noon UTC:
//   Today:             future (tomorrow), gamma, beta (pinned, Writer), code2 (Editor), code1 (at midnight)
//   Yesterday:         link2, colour, file (at midnight)
//   Earlier this week: image, link1, rich (Writer), report9 (Editor, at midnight six days back)
//   Earlier:           report10 (pinned, Editor), alpha (Editor)
// Board "Work" holds gamma, alpha and code1 in that order; "Home" holds link1 and the id of a
// copy that no longer exists.
namespace librarytest {

struct LibraryFixture {
    LibraryFixture()
    {
        const QString editor = u"org.editor"_s;
        const QString writer = u"org.writer"_s;
        alpha = lib.text(u"alpha note"_s, at(3, 9), VaviKind::text, editor, u"Editor"_s);
        report10 = lib.text(u"Report 10"_s, at(5, 9), VaviKind::text, editor, u"Editor"_s);
        report9 = lib.text(u"Report 9"_s, at(7, 0), VaviKind::text, editor, u"Editor"_s);
        rich = lib.text(u"Rich words"_s, at(8, 15), VaviKind::richText, writer, u"Writer"_s);
        link1 = lib.text(u"https://example.com/a"_s, at(10, 8), VaviKind::link);
        image = lib.add({.kind = VaviKind::image,
                         .image = VaviImageInfo{.type = u"public.png"_s, .width = 4, .height = 3, .byteCount = 10, .digest = u"ab"_s},
                         .date = at(11, 20)});
        file = lib.add({.kind = VaviKind::file, .filePaths = QStringList{u"/home/u/doc.pdf"_s}, .date = at(12, 0)});
        colour = lib.add({.kind = VaviKind::color, .text = u"#FF0000"_s, .colorHex = u"#FF0000"_s, .date = at(12, 18)});
        link2 = lib.text(u"https://example.org/b"_s, at(12, 23, 59), VaviKind::link);
        code1 = lib.text(u"int main() { return 0; }"_s, at(13, 0), VaviKind::code);
        code2 = lib.text(u"let x = 1;"_s, at(13, 7), VaviKind::code, editor, u"Editor"_s);
        beta = lib.text(u"beta"_s, at(13, 9), VaviKind::text, writer, u"Writer"_s);
        gamma = lib.text(u"Gamma"_s, at(13, 11));
        future = lib.text(u"from the future"_s, at(14, 9));
        engine().boards().togglePin(beta);
        engine().boards().togglePin(report10);
        work = engine().boards().add(u"Work"_s, u"blue"_s, u"star.fill"_s);
        for (const VaviItem &item : {gamma, alpha, code1})
            engine().boards().addTo(item, work.id);
        home = engine().boards().add(u"Home"_s, u"red"_s, u"house.fill"_s);
        engine().boards().addTo(link1, home.id);
        engine().boards().update(home.id, [](Pinboard &board) { board.itemIDs.append(QUuid::fromString(u"{DEADBEEF-0000-4000-8000-000000000001}"_s)); });
        work = engine().pinboards().at(0);
        home = engine().pinboards().at(1);
    }

    VaviEngine &engine() { return lib.engine(); }

    LibraryRig lib;
    VaviItem alpha, report10, report9, rich, link1, image, file, colour, link2, code1, code2, beta, gamma, future;
    Pinboard work, home;
};

} // namespace librarytest
