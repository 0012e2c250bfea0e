/*
 * Fills an engine rig with eight copies of different kinds and two pinboards, so that the windows
 * under test have something of each to draw. Each copy goes through one helper that names its
 * application, copies it and moves the rig's clock on, so the order of the calls is the order in
 * time. The pinboards come last, because one of them takes an entry from the history made before.
 */
#include "tests/app/drawn/DrawnWindowsRig.h"

#include "core/capture/engine/PinsAndBoards.h"
#include "tests/core/capture/ImageFixtures.h"

#include <QFile>
#include <QUrl>

namespace drawntest {

void copyEveryKind(enginetest::Rig &rig, const QString &folder)
{
    using vavi::PasteboardSnapshot;
    // The copy is taken by value because its source is written into it. The clock moves on by 61
    // after each copy, so no two are made at the same time.
    const auto from = [&](PasteboardSnapshot copy, const QString &app, const QString &name) {
        rig.names.insert(app, name);
        copy.sourceID = app;
        rig.copyAndTick(copy);
        rig.clock->advance(61);
    };
    // The copy carries only the file's URL, so a real file is written for it to point to.
    const QString file = folder + QStringLiteral("/Quarterly report.txt");
    QFile written(file);
    if (written.open(QIODevice::WriteOnly))
        written.write("The figures of the quarter.\n");
    written.close();
    from({.types = {QStringLiteral("public.file-url")}, .fileURLs = {QUrl::fromLocalFile(file)}},
         QStringLiteral("org.gnome.Nautilus"), QStringLiteral("Files"));
    PasteboardSnapshot picture{.types = {QStringLiteral("public.png")}};
    picture.image = PasteboardSnapshot::Image{QStringLiteral("public.png"),
                                              imagefixture::encoded(imagefixture::noisyPicture(320, 200), "PNG")};
    from(picture, QStringLiteral("org.gimp.GIMP"), QStringLiteral("GNU Image Manipulation Program"));
    from(enginetest::textCopy(QStringLiteral("#3A7BD5")), QStringLiteral("org.inkscape.Inkscape"), QStringLiteral("Inkscape"));
    from(enginetest::textCopy(QStringLiteral("https://www.example.org/articles/drawn-windows")),
         QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox"));
    from(enginetest::textCopy(QStringLiteral("for (const auto &row : rows) {\n    total += row.size();\n}\nreturn total;")),
         QStringLiteral("org.kde.kate"), QStringLiteral("Kate"));
    // Starts as a plain text copy and gains the HTML beside it, so it offers both forms of the
    // same sentence.
    PasteboardSnapshot rich = enginetest::textCopy(QStringLiteral("Minutes of the meeting: the budget is agreed."));
    rich.types.append(QStringLiteral("public.html"));
    rich.html = QByteArrayLiteral("<p><b>Minutes</b> of the meeting: the budget is <i>agreed</i>.</p>");
    from(rich, QStringLiteral("org.libreoffice.LibreOffice"), QStringLiteral("LibreOffice Writer"));
    // 18 characters repeated 110 times make a text of 1980.
    from(enginetest::textCopy(QStringLiteral("A very long title ").repeated(110)), QStringLiteral("org.gnome.TextEditor"),
         QStringLiteral("Text Editor"));
    from(enginetest::textCopy(QStringLiteral("The train leaves at 08:15 from platform 4.")), QStringLiteral("org.gnome.TextEditor"),
         QStringLiteral("Text Editor"));
    // 44 characters five times over, less the space trimmed from the end: a name of 219.
    const vavi::Pinboard board = rig.engine->boards().add(QStringLiteral("Work stuff with a really long pinboard name ").repeated(5).trimmed(),
                                                          QStringLiteral("blue"), QStringLiteral("star"));
    // constFirst() needs a history that is not empty, so this has to follow the copies.
    rig.engine->boards().addTo(rig.engine->history().constFirst(), board.id);
    rig.engine->boards().add(QStringLiteral("Ideas"), QStringLiteral("orange"), QStringLiteral("lightbulb"));
}

} // namespace drawntest
