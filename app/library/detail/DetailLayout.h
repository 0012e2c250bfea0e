#pragma once

#include <QList>
#include <QObject>
#include <QtQmlIntegration>

namespace app {

// The detail pane's measures that follow its width: whether it is compact, the body's insets,
// the width left between them, whether the information cells put their keys above their values,
// the spacing of the cells' columns, and how many pinboard chips fit a cell. Pure maths over
// numbers, shared by the views (as the singleton DetailLayout) and the tests.
class DetailLayout final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(DetailLayout)
    QML_SINGLETON
    Q_PROPERTY(double chipSpacing READ chipSpacingValue CONSTANT)

public:
    // A pane narrower than this is compact (exactly this wide is not).
    static constexpr double compactBelow = 520;
    // Information cells narrower together than this stack their keys above their values.
    static constexpr double stackedBelow = 540;
    // A pinboards cell shows at most this many chips, then the count of the rest.
    static constexpr int mostChips = 3;
    static constexpr double chipSpacing = 8;

    struct Frame {
        bool compact = false;
        double leadingInset = 0;
        double trailingInset = 0;
        // The width between the insets.
        double available = 0;
        bool stacked = false;
        // Between the two columns of information cells.
        double gridSpacing = 0;

        friend bool operator==(const Frame &, const Frame &) = default;
    };

    explicit DetailLayout(QObject *parent = nullptr) : QObject(parent) {}

    static Frame frame(double width);

    Q_INVOKABLE static bool compact(double width) { return frame(width).compact; }
    Q_INVOKABLE static double leadingInset(double width) { return frame(width).leadingInset; }
    Q_INVOKABLE static double trailingInset(double width) { return frame(width).trailingInset; }
    Q_INVOKABLE static double available(double width) { return frame(width).available; }
    Q_INVOKABLE static bool stacked(double width) { return frame(width).stacked; }
    Q_INVOKABLE static double gridSpacing(double width) { return frame(width).gridSpacing; }

    // How many of a copy's `boards` pinboards show as chips in `room`: the most of three, two and
    // one whose line fits, else one. `chipWidths` are the widths of the first chips (as many as
    // were made, up to three) and `overflowWidths[k - 1]` the width of the "+N" text shown after
    // k chips. None without boards.
    Q_INVOKABLE static int chipsShown(int boards, const QList<double> &chipWidths,
                                      const QList<double> &overflowWidths, double room);

    // The first of `widths` that is no wider than `room`, else the last; -1 for none.
    Q_INVOKABLE static int firstFitting(const QList<double> &widths, double room);

private:
    static double chipSpacingValue() { return chipSpacing; }
};

} // namespace app
