#pragma once

#include <QObject>
#include <QVariant>
#include <QtQmlIntegration>

namespace app {

// The widths of the library window's columns: the fixed sidebar, the list column the person
// sizes by dragging the divider (kept in user defaults), and the detail pane that takes the rest.
// Pure maths over numbers, shared by the view (as the singleton LibraryColumns) and the tests.
class LibraryColumns final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(LibraryColumns)
    QML_SINGLETON
    Q_PROPERTY(double sidebarWidth READ sidebarWidthValue CONSTANT)
    Q_PROPERTY(double hairline READ hairlineValue CONSTANT)
    Q_PROPERTY(double hitWidth READ hitWidthValue CONSTANT)

public:
    // The user-defaults key of the stored list width.
    static constexpr QLatin1StringView listWidthKey{"vaviLibraryListWidth"};
    static constexpr double sidebarWidth = 256;
    static constexpr double defaultListWidth = 400;
    // The stored width always lies in this range.
    static constexpr double narrowestStored = 320;
    static constexpr double widestStored = 560;
    // The list leaves the detail pane this much, but never becomes narrower than `narrowestList`.
    static constexpr double detailReserve = 380;
    static constexpr double narrowestList = 264;
    // The divider's line, and the wider area that takes the pointer.
    static constexpr double hairline = 0.5;
    static constexpr double hitWidth = 8;

    explicit LibraryColumns(QObject *parent = nullptr) : QObject(parent) {}

    // The list column's width on screen in a detail column `container` wide, for the stored
    // width `stored`.
    Q_INVOKABLE static double listWidth(double container, double stored);
    // What a drag that began at the shown width `start` and moved `dx` stores.
    Q_INVOKABLE static double dragged(double start, double dx);
    // The stored width as read from user defaults: the default when it is absent or not a
    // finite number, whatever else was written there.
    static double storedWidth(const QVariant &value);

private:
    static double sidebarWidthValue() { return sidebarWidth; }
    static double hairlineValue() { return hairline; }
    static double hitWidthValue() { return hitWidth; }
};

} // namespace app
