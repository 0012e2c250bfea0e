#include "app/common/WindowFrame.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace app {

namespace {

// Coordinates beyond this are no screen's: a stored value past it is damage, not a frame.
constexpr int farthest = 1 << 20;

// The part of the frame the person grabs to move the window: while it is on a screen the
// window can be brought back by hand.
QRect titleBar(const QRect &frame)
{
    return QRect(frame.topLeft(), QSize(frame.width(), std::min(frame.height(), 32)));
}

} // namespace

QSize WindowFrame::firstSize(const std::optional<QRect> &visible)
{
    if (!visible || visible->isEmpty())
        return largest;
    return {std::clamp(visible->width() - spareWidth, 1, largest.width()),
            std::clamp(visible->height() - spareHeight, 1, largest.height())};
}

QRect WindowFrame::centred(QSize size, const QRect &visible)
{
    QRect frame(QPoint(), size);
    frame.moveCenter(visible.center());
    return frame;
}

std::optional<QRect> WindowFrame::restored(const QVariant &stored, const QList<QRect> &screens)
{
    return restored(stored, screens, minimum);
}

std::optional<QRect> WindowFrame::restored(const QVariant &stored, const QList<QRect> &screens, QSize least)
{
    if (stored.typeId() != QMetaType::QString && stored.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    const QStringList parts = stored.toString().split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return std::nullopt;
    std::array<int, 4> numbers{};
    for (qsizetype index = 0; index < 4; ++index) {
        bool ok = false;
        numbers[index] = parts[index].toInt(&ok);
        if (!ok || numbers[index] < -farthest || numbers[index] > farthest)
            return std::nullopt;
    }
    if (numbers[2] <= 0 || numbers[3] <= 0)
        return std::nullopt;
    const QRect frame(numbers[0], numbers[1], std::max(numbers[2], least.width()), std::max(numbers[3], least.height()));
    const bool shown = std::ranges::any_of(screens, [&](const QRect &screen) { return screen.intersects(titleBar(frame)); });
    return shown ? std::optional(frame) : std::nullopt;
}

QRect WindowFrame::room(const QRect &visible, QMargins decoration)
{
    if (visible.isEmpty())
        return visible;
    // A frame thicker than the screen leaves the window a pixel, never a negative size.
    const QRect inside = visible.marginsRemoved(decoration);
    return QRect(inside.topLeft(), inside.size().expandedTo(QSize(1, 1)));
}

WindowFrame::Placement WindowFrame::place(const QVariant &stored, const QList<QRect> &visibleAreas,
                                          const std::optional<QRect> &primaryArea, QSize least, QSize first,
                                          QMargins decoration)
{
    QList<QRect> screens;
    for (const QRect &visible : visibleAreas)
        screens.append(room(visible, decoration));
    const std::optional<QRect> primary =
        primaryArea ? std::optional(room(*primaryArea, decoration)) : std::nullopt;
    const auto within = [](QSize size, const QRect &visible) { return size.boundedTo(visible.size()); };
    // Read without growing it: the least size it grows to depends on the screen it is on.
    if (const std::optional<QRect> kept = restored(stored, screens, QSize(1, 1))) {
        for (const QRect &screen : screens) {
            if (!screen.intersects(titleBar(*kept)))
                continue;
            QRect frame(kept->topLeft(), kept->size().expandedTo(within(least, screen)));
            // A frame kept at another scale may be larger than the screen now shows; it is not
            // squeezed into it but left for the first size.
            if (frame.width() > screen.width() || frame.height() > screen.height())
                break;
            // Where the person left it, partly off the screen too, as long as its title bar
            // stays on the screen, below its top edge.
            frame.moveTop(std::clamp(frame.top(), screen.top(), screen.bottom() + 1 - titleBar(frame).height()));
            return {frame, within(least, screen)};
        }
    }
    if (!primary || primary->isEmpty())
        return {QRect(QPoint(), first.expandedTo(least)), least};
    const QSize minimum = within(least, *primary);
    return {centred(within(first.expandedTo(minimum), *primary), *primary), minimum};
}

QString WindowFrame::stored(const QRect &frame)
{
    return QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
}

} // namespace app
