/*
 * Draws the chooser pictures from fixed measures and colours. The static functions turn a choice
 * into a size, backgrounds and a list of shapes, and paint() asks them afresh on every call, so
 * the choice is the only state kept here. A name found in the size table takes the panel path,
 * with a gradient desktop; the appearance names take the window path. The order of the shapes
 * matters: paint() takes a panel's first shape as the search capsule and the later ones as parts
 * of one body.
 */
#include "app/settings/choosers/ChoicePicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <array>

using namespace Qt::StringLiterals;

namespace app {

namespace {

constexpr QSizeF appearanceSize{96, 62};
constexpr QSizeF panelSize{150, 84};

QColor white(double alpha = 1)
{
    QColor colour(Qt::white);
    colour.setAlphaF(float(alpha));
    return colour;
}

// The miniature window's colours in one look; they never follow the window's appearance.
struct WindowLook {
    QColor background;
    QColor searchBar;
    QColor card;
    QColor accent;
};

WindowLook windowLook(bool dark)
{
    if (dark)
        return {QColor(31, 34, 48), QColor(58, 61, 74), QColor(44, 47, 58), QColor(10, 98, 216)};
    return {QColor(233, 236, 245), white(), white(), QColor(10, 108, 240)};
}

// A window's bars: a search capsule and a card under it, 12 from the top and 10 from the leading
// side, 10 from the trailing side when whole; a whole window's card carries the accent capsule.
void addWindow(QList<ChoicePicture::Shape> &shapes, const QRectF &area, bool dark, bool whole)
{
    const WindowLook look = windowLook(dark);
    const double left = area.left() + 10;
    // Half windows get no trailing margin: in a 48-wide half the bars are 38 wide and run to the
    // half's edge, while in a whole 96-wide window they are 76 wide.
    const double width = area.width() - 10 - (whole ? 10 : 0);
    const QRectF bar(left, area.top() + 12, width, 12);
    const QRectF card(left, bar.bottom() + 4, width, 24);
    shapes.append({bar, bar.height() / 2, look.searchBar});
    shapes.append({card, 5, look.card});
    if (whole)
        shapes.append({QRectF(card.left() + 4, card.top() + 4, 30, 5), 2.5, look.accent});
}

// One panel size's layout within the 150 × 84 picture. `listShare` is read only when `hasPreview`
// is set, so compact's 0 does not mean an empty list.
struct SizeRow {
    QLatin1StringView name;
    double listShare;
    double bodyHeight;
    double topInset;
    double sideInset;
    bool hasPreview;
    double searchHeight;
};

constexpr std::array<SizeRow, 3> sizeRows{{
    {"compact"_L1, 0, 28, 18, 45, false, 9},
    {"regular"_L1, 0.42, 38, 16, 30, true, 10},
    {"large"_L1, 0.36, 48, 12, 16, true, 11},
}};

// Null is also how the other functions tell an appearance or unknown choice from a panel size.
const SizeRow *sizeRow(const QString &name)
{
    for (const SizeRow &row : sizeRows) {
        if (name == row.name)
            return &row;
    }
    return nullptr;
}

bool isAppearance(const QString &choice)
{
    return choice == u"system"_s || choice == u"light"_s || choice == u"dark"_s;
}

} // namespace

QSizeF ChoicePicture::size(const QString &choice)
{
    // An unknown choice gets the appearance size, so paint() never divides by zero.
    return sizeRow(choice) ? panelSize : appearanceSize;
}

std::optional<double> ChoicePicture::previewWidth(const QString &size)
{
    const SizeRow *row = sizeRow(size);
    if (!row || !row->hasPreview)
        return std::nullopt;
    // The preview takes what the list leaves between the side insets: regular gives 0.58 × (150 -
    // 60) = 52.2, large 0.64 × (150 - 32) = 75.52.
    return (1 - row->listShare) * (panelSize.width() - 2 * row->sideInset);
}

QList<ChoicePicture::Shape> ChoicePicture::backgrounds(const QString &choice)
{
    if (choice == u"system"_s) {
        const double half = appearanceSize.width() / 2;
        return {{QRectF(0, 0, half, appearanceSize.height()), 0, windowLook(false).background},
                {QRectF(half, 0, half, appearanceSize.height()), 0, windowLook(true).background}};
    }
    if (isAppearance(choice))
        return {{QRectF(QPointF(), appearanceSize), 0, windowLook(choice == u"dark"_s).background}};
    return {};
}

QList<ChoicePicture::Shape> ChoicePicture::shapes(const QString &choice)
{
    QList<Shape> list;
    if (choice == u"system"_s) {
        const double half = appearanceSize.width() / 2;
        addWindow(list, QRectF(0, 0, half, appearanceSize.height()), false, false);
        addWindow(list, QRectF(half, 0, half, appearanceSize.height()), true, false);
        return list;
    }
    if (isAppearance(choice)) {
        addWindow(list, QRectF(QPointF(), appearanceSize), choice == u"dark"_s, true);
        return list;
    }
    const SizeRow *row = sizeRow(choice);
    if (!row)
        return list;
    const double width = panelSize.width() - 2 * row->sideInset;
    const QRectF search(row->sideInset, row->topInset, width, row->searchHeight);
    list.append({search, search.height() / 2, white(0.85)});
    const QRectF body(row->sideInset, search.bottom() + 4, width, row->bodyHeight);
    // Without a preview this is 0, so compact's list part fills the whole 60-wide body and no
    // third shape follows.
    const double preview = previewWidth(choice).value_or(0);
    // The body's two parts share its rounded outline: each is drawn clipped to it.
    list.append({QRectF(body.left(), body.top(), width - preview, body.height()), 0, white(0.85)});
    if (preview > 0)
        list.append({QRectF(body.right() - preview, body.top(), preview, body.height()), 0, white(0.6)});
    return list;
}

ChoicePicture::ChoicePicture(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ChoicePicture::setChoice(const QString &choice)
{
    if (choice == m_choice)
        return;
    m_choice = choice;
    const QSizeF natural = size(choice);
    // Set before the signal, so its handlers already find the new implicit size.
    setImplicitSize(natural.width(), natural.height());
    Q_EMIT choiceChanged();
    update();
}

void ChoicePicture::paint(QPainter *painter)
{
    const QSizeF natural = size(m_choice);
    painter->setRenderHint(QPainter::Antialiasing);
    // From here on everything is drawn in the picture's own points. The axes scale separately, so
    // an item of another aspect ratio stretches the picture.
    painter->scale(width() / natural.width(), height() / natural.height());
    QPainterPath frame;
    frame.addRoundedRect(QRectF(QPointF(), natural), 9, 9);
    painter->setClipPath(frame);
    painter->setPen(Qt::NoPen);

    if (sizeRow(m_choice)) {
        QLinearGradient desktop(QPointF(0, 0), QPointF(natural.width(), natural.height()));
        desktop.setColorAt(0, QColor(207, 220, 245));
        desktop.setColorAt(0.5, QColor(231, 220, 243));
        desktop.setColorAt(1, QColor(244, 214, 204));
        painter->fillRect(QRectF(QPointF(), natural), desktop);
    }
    for (const Shape &shape : backgrounds(m_choice))
        painter->fillRect(shape.rect, shape.colour);

    const QList<Shape> list = shapes(m_choice);
    const bool panel = sizeRow(m_choice) != nullptr;
    for (qsizetype index = 0; index < list.size(); ++index) {
        const Shape &shape = list[index];
        painter->setBrush(shape.colour);
        if (panel && index > 0) {
            // List and preview: plain rectangles inside the body's rounded outline.
            QRectF body = list[1].rect;
            // Joining the parts gives the whole body back, for regular 37.8 + 52.2 = 90 wide, so
            // only its outer corners are rounded and the seam stays straight.
            if (list.size() > 2)
                body = body.united(list[2].rect);
            QPainterPath outline;
            outline.addRoundedRect(body, 6, 6);
            painter->save();
            // Intersecting keeps the picture's frame clip in force; the restore below drops the
            // body's clip before the next shape.
            painter->setClipPath(outline, Qt::IntersectClip);
            painter->drawRect(shape.rect);
            painter->restore();
            continue;
        }
        painter->drawRoundedRect(shape.rect, shape.radius, shape.radius);
    }
    // The outline, 0.5 wide inside the frame's edge.
    painter->setClipping(false);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QColor(0, 0, 0, 36), 0.5));
    // The inset is half the pen's width, and the radius shrinks by the same 0.25 to follow the
    // frame's corners.
    painter->drawRoundedRect(QRectF(QPointF(), natural).adjusted(0.25, 0.25, -0.25, -0.25), 8.75, 8.75);
}

} // namespace app
