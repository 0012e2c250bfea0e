#include "tests/app/drawn/DrawnFindings.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QPalette>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegion>
#include <QRegularExpression>
#include <QScreen>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cmath>
#include <vector>

namespace drawntest {

namespace {

// An item as the walk met it: where it is drawn and what of it is left to see.
struct Seen {
    QQuickItem *item = nullptr;
    // The whole item, in the scene.
    QRectF scene;
    // What is left of it after every clipping item above it, and the window's edges.
    QRectF shown;
    // What is left after the clips of items that do not scroll: a list or a scroll view cuts
    // its rows at its edges on purpose, a card or a box that clips does not.
    QRectF fixedClip;
    double opacity = 1;
    // The nearest card the item sits in, where it sits in one.
    QQuickItem *card = nullptr;
    // The pop-up (menu, list of a pop-up button) it is part of, where it is one's.
    QQuickItem *popup = nullptr;
};

bool is(const QObject *object, const char *className)
{
    return object && object->inherits(className);
}

// The QML type's own name: "SettingsPopUp" for "SettingsPopUp_QMLTYPE_42", the C++ class's
// name without Qt's prefix for the rest.
QString typeName(const QObject *object)
{
    QString name = QString::fromLatin1(object->metaObject()->className());
    static const QRegularExpression made(QStringLiteral("_QML(TYPE)?_\\d+$"));
    name.remove(made);
    if (name.startsWith(QLatin1String("QQuick")))
        name = name.mid(6);
    return name;
}

bool isText(const QQuickItem *item)
{
    return is(item, "QQuickText") || is(item, "QQuickTextInput") || is(item, "QQuickTextEdit");
}

// The text a person reads in a text item, without the markup of a rich text.
QString readText(const QQuickItem *item)
{
    const QString text = item->property("text").toString();
    const int format = item->property("textFormat").toInt();
    // Text.RichText is 1, Text.StyledText 4, Text.AutoText 2 (rich when it looks so).
    const bool rich = format == 1 || format == 4 || (format == 2 && Qt::mightBeRichText(text));
    return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

QString describe(const QQuickItem *item)
{
    QString out = typeName(item);
    if (!item->objectName().isEmpty())
        out += QLatin1Char('#') + item->objectName();
    if (isText(item)) {
        QString text = readText(item).simplified();
        if (text.size() > 48)
            text = text.left(47) + QChar(0x2026);
        out += QStringLiteral(" \"") + text + QLatin1Char('"');
    }
    for (const QQuickItem *above = item->parentItem(); above; above = above->parentItem()) {
        if (!above->objectName().isEmpty()) {
            out += QStringLiteral(" in ") + typeName(above) + QLatin1Char('#') + above->objectName();
            break;
        }
    }
    return out;
}

// A card: a rounded, filled or framed box large enough to hold a row of controls.
bool isCard(const QQuickItem *item)
{
    if (!is(item, "QQuickRectangle") || item->width() < 100 || item->height() < 40)
        return false;
    if (item->property("radius").toDouble() < 4)
        return false;
    const QColor fill = item->property("color").value<QColor>();
    QObject *border = item->property("border").value<QObject *>();
    const bool framed = border && border->property("width").toDouble() > 0
                        && border->property("color").value<QColor>().alphaF() > 0.05;
    return fill.alphaF() > 0.05 || framed;
}

// Where a text item's letters are drawn, in its own coordinates: its content box placed by
// its alignment inside its padding.
QRectF letters(const QQuickItem *item)
{
    if (!is(item, "QQuickText"))
        return QRectF(0, 0, item->width(), item->height());
    const double left = item->property("leftPadding").toDouble();
    const double right = item->property("rightPadding").toDouble();
    const double top = item->property("topPadding").toDouble();
    const double bottom = item->property("bottomPadding").toDouble();
    const double w = item->property("contentWidth").toDouble();
    const double h = item->property("contentHeight").toDouble();
    const double room = item->width() - left - right;
    const double tall = item->height() - top - bottom;
    const int horizontal = item->property("effectiveHorizontalAlignment").toInt();
    const int vertical = item->property("verticalAlignment").toInt();
    double x = left;
    if (horizontal & Qt::AlignRight)
        x = left + room - w;
    else if (horizontal & Qt::AlignHCenter)
        x = left + (room - w) / 2;
    double y = top;
    if (vertical & Qt::AlignBottom)
        y = top + tall - h;
    else if (vertical & Qt::AlignVCenter)
        y = top + (tall - h) / 2;
    return QRectF(x, y, w, h);
}

class Walk {
public:
    Walk(QQuickWindow &window, const QImage &picture, QString state)
        : m_window(window), m_picture(picture), m_state(std::move(state))
    {
    }

    QList<Finding> run()
    {
        const QRectF whole(-1e6, -1e6, 2e6, 2e6);
        visit(m_window.contentItem(), Seen{.scene = whole, .shown = whole, .fixedClip = whole}, false);
        for (const Seen &seen : m_seen) {
            if (seen.popup == seen.item)
                m_popups.push_back(seen);
        }
        lookAtWindow();
        std::vector<const Seen *> texts;
        for (const Seen &seen : m_seen) {
            if (covered(seen))
                continue;
            if (isText(seen.item) && !readText(seen.item).trimmed().isEmpty()) {
                texts.push_back(&seen);
                lookAtText(seen);
            }
            lookAtAccess(seen);
            lookAtTips(seen);
        }
        lookForOverlaps(texts);
        return m_findings;
    }

private:
    void add(Fault fault, const QQuickItem *item, QString detail)
    {
        m_findings.append(Finding{fault, m_state, item ? describe(item) : m_window.title(), std::move(detail)});
    }

    void visit(QQuickItem *item, Seen above, bool inOverlay)
    {
        if (!item->isVisible())
            return;
        Seen seen = above;
        seen.item = item;
        seen.opacity = above.opacity * item->opacity();
        if (seen.opacity < 0.02)
            return;
        seen.scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        if (inOverlay && is(item, "QQuickPopupItem"))
            seen.popup = item;
        m_seen.push_back(seen);
        Seen below = seen;
        // A view that scrolls inside a clip that holds all of it (a card round its text) shows
        // what it scrolls to: that clip cuts nothing the view does not.
        if (is(item, "QQuickFlickable") && item->clip() && seen.fixedClip.adjusted(-1, -1, 1, 1).contains(seen.scene))
            below.fixedClip = QRectF(-1e6, -1e6, 2e6, 2e6);
        if (item->clip()) {
            below.shown = below.shown & seen.scene;
            if (!is(item, "QQuickFlickable"))
                below.fixedClip = below.fixedClip & seen.scene;
        }
        if (isCard(item))
            below.card = item;
        // A card is also drawn as a rounded box behind the rows it holds, filling the item the
        // rows are in: the rows sit in that card though it is not above them.
        for (QQuickItem *child : item->childItems()) {
            if (child->isVisible() && isCard(child) && std::abs(child->width() - item->width()) < 2
                && std::abs(child->height() - item->height()) < 2) {
                below.card = child;
                break;
            }
        }
        const bool overlay = is(item, "QQuickOverlay");
        for (QQuickItem *child : item->childItems())
            visit(child, below, overlay || inOverlay);
    }

    QRectF windowRect() const { return QRectF(0, 0, m_window.width(), m_window.height()); }

    // Under an open pop-up: drawn, but not seen.
    bool covered(const Seen &seen) const
    {
        for (const Seen &popup : m_popups) {
            if (seen.popup != popup.item && seen.popup == nullptr
                && (popup.shown & popup.scene).intersects(seen.shown & seen.scene))
                return true;
        }
        return false;
    }

    void lookAtWindow()
    {
        const QScreen *screen = m_window.screen();
        if (!screen)
            return;
        const QRect free = screen->availableGeometry();
        // A shaped window is what its shape keeps (the panel's cards, not the room for their
        // shadows around them).
        const QRegion shape = m_window.mask();
        const QRect frame = shape.isEmpty() ? m_window.frameGeometry()
                                            : shape.boundingRect().translated(m_window.geometry().topLeft());
        if (frame.width() > free.width() || frame.height() > free.height())
            add(Fault::window, nullptr, QStringLiteral("frame %1x%2 on a free area of %3x%4")
                                            .arg(frame.width()).arg(frame.height())
                                            .arg(free.width()).arg(free.height()));
        const int titleBar = m_window.geometry().top() - frame.top();
        if (frame.top() < free.top() || frame.top() + titleBar > free.bottom() || frame.left() > free.right()
            || frame.right() < free.left())
            add(Fault::window, nullptr, QStringLiteral("title bar at %1,%2 outside the free area %3,%4 %5x%6")
                                            .arg(frame.left()).arg(frame.top()).arg(free.left()).arg(free.top())
                                            .arg(free.width()).arg(free.height()));
    }

    void lookAtText(const Seen &seen)
    {
        QQuickItem *item = seen.item;
        const QRectF drawn = item->mapRectToScene(letters(item));
        const QRectF kept = drawn & seen.shown & windowRect();
        if (kept.width() < 1 || kept.height() < 1)
            return;
        m_drawn.insert(item, kept);
        const QString text = readText(item);
        if (const QString word = foreignWord(text); !word.isEmpty())
            add(Fault::word, item, QStringLiteral("says \"%1\"").arg(word));
        if (is(item, "QQuickText")) {
            const bool elides = item->property("elide").toInt() != Qt::ElideNone;
            const bool wraps = item->property("wrapMode").toInt() != 0;
            const double contentWidth = item->property("contentWidth").toDouble();
            const double room = item->width() - item->property("leftPadding").toDouble()
                                - item->property("rightPadding").toDouble();
            if (!elides && item->property("truncated").toBool())
                add(Fault::cut, item, QStringLiteral("truncated without eliding"));
            else if (!elides && !wraps && item->width() > 0 && contentWidth > room + 1)
                add(Fault::cut, item, QStringLiteral("letters %1 wide in a box of %2").arg(contentWidth).arg(room));
        }
        // A clip that does not scroll cuts the letters themselves.
        const QRectF fixed = drawn & seen.fixedClip;
        if (fixed.width() < drawn.width() - 1.5 || fixed.height() < drawn.height() - 1.5)
            add(Fault::cut, item, QStringLiteral("letters %1x%2 clipped to %3x%4")
                                      .arg(drawn.width()).arg(drawn.height()).arg(fixed.width()).arg(fixed.height()));
        lookAtPlace(seen, drawn & seen.shown);
        if (item->isEnabled())
            lookAtContrast(seen, kept);
    }

    // Inside the window, and inside its card where it sits in one: `drawn` is the item's box in
    // the scene after the clips above it, before the window's edges.
    void lookAtPlace(const Seen &seen, const QRectF &drawn)
    {
        if (drawn.width() < 1 || drawn.height() < 1)
            return;
        const QRectF window = QRectF(0, 0, m_window.width(), m_window.height()).adjusted(-1, -1, 1, 1);
        if (!window.contains(drawn))
            add(Fault::outside, seen.item, QStringLiteral("at %1,%2 %3x%4 in a window of %5x%6")
                                               .arg(drawn.x()).arg(drawn.y()).arg(drawn.width()).arg(drawn.height())
                                               .arg(m_window.width()).arg(m_window.height()));
        if (seen.card) {
            const QRectF card = seen.card->mapRectToScene(QRectF(0, 0, seen.card->width(), seen.card->height()))
                                    .adjusted(-1, -1, 1, 1);
            if (!card.contains(drawn))
                add(Fault::outside, seen.item, QStringLiteral("reaches %1,%2 %3x%4 past its card %5")
                                                   .arg(drawn.x()).arg(drawn.y()).arg(drawn.width())
                                                   .arg(drawn.height()).arg(describe(seen.card)));
        }
    }

    // The colour most of the pixels just around the letters have: what they are drawn on.
    std::optional<QColor> behind(const QRectF &kept) const
    {
        // The picture is in the screen's pixels, whatever ratio it says it has.
        const double ratio = m_window.width() > 0 ? double(m_picture.width()) / m_window.width() : 1.0;
        const QRect box = QRectF(kept.x() * ratio, kept.y() * ratio, kept.width() * ratio, kept.height() * ratio)
                              .toAlignedRect()
                              .adjusted(-1, -1, 1, 1)
                              .intersected(m_picture.rect());
        if (box.width() < 3 || box.height() < 3)
            return std::nullopt;
        QHash<QRgb, int> counts;
        const auto count = [&](int x, int y) { ++counts[m_picture.pixel(x, y) | 0xff000000u]; };
        for (int x = box.left(); x <= box.right(); ++x) {
            count(x, box.top());
            count(x, box.bottom());
        }
        for (int y = box.top() + 1; y < box.bottom(); ++y) {
            count(box.left(), y);
            count(box.right(), y);
        }
        QRgb most = 0;
        int best = -1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > best) {
                best = it.value();
                most = it.key();
            }
        }
        return QColor::fromRgb(most);
    }

    QColor strongest(const QRectF &kept, const QColor &ground) const
    {
        const double ratio = m_window.width() > 0 ? double(m_picture.width()) / m_window.width() : 1.0;
        const QRect box = QRectF(kept.x() * ratio, kept.y() * ratio, kept.width() * ratio, kept.height() * ratio)
                              .toAlignedRect()
                              .intersected(m_picture.rect());
        QColor best = ground;
        double most = 1;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor pixel = QColor::fromRgb(m_picture.pixel(x, y));
                if (const double each = contrastRatio(pixel, ground); each > most) {
                    most = each;
                    best = pixel;
                }
            }
        }
        return best;
    }

    void lookAtContrast(const Seen &seen, const QRectF &kept)
    {
        const std::optional<QColor> ground = behind(kept);
        if (!ground)
            return;
        QQuickItem *item = seen.item;
        const QString text = item->property("text").toString();
        // A rich text that colours its own letters is drawn in those colours, not the item's.
        static const QRegularExpression coloured(QStringLiteral("<[^>]*color"));
        QList<QColor> inks;
        if (!text.contains(coloured) || is(item, "QQuickText"))
            inks.append(item->property("color").value<QColor>());
        static const QRegularExpression named(QStringLiteral("color\\s*[:=]\\s*[\"']?(#[0-9a-fA-F]{3,8}|[a-zA-Z]+)"));
        for (auto match = named.globalMatch(text); match.hasNext();) {
            const QColor colour = QColor::fromString(match.next().captured(1));
            if (colour.isValid())
                inks.append(colour);
        }
        // A link of a styled text takes the item's link colour; one of a rich text the
        // palette's, unless its markup colours it.
        static const QRegularExpression colouredLink(QStringLiteral("<a [^>]*style=\"[^\"]*color\\s*:"));
        if (text.contains(QLatin1String("<a ")) && is(item, "QQuickText")) {
            if (item->property("textFormat").toInt() != 1)
                inks.append(item->property("linkColor").value<QColor>());
            else if (!colouredLink.match(text).hasMatch())
                inks.append(QGuiApplication::palette().color(QPalette::Link));
        }
        // An editor's letters may take their colours from its document, which a view can set
        // outside the markup: its ink is read from the picture, the pixel that stands out most.
        if (is(item, "QQuickTextEdit"))
            inks = {strongest(kept, *ground)};
        const QFont font = item->property("font").value<QFont>();
        const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
        const bool large = pixels >= 24 || (font.bold() && pixels >= 18.66);
        // Body text is a paragraph: letters that wrap over more than one line.
        const bool body = !large && item->property("wrapMode").toInt() != 0 && item->property("lineCount").toInt() > 1;
        const double floor = body ? 4.5 : 3.0;
        for (const QColor &ink : inks) {
            const double a = ink.alphaF() * seen.opacity;
            const QColor seenInk = QColor::fromRgbF(static_cast<float>(ink.redF() * a + ground->redF() * (1 - a)),
                                                    static_cast<float>(ink.greenF() * a + ground->greenF() * (1 - a)),
                                                    static_cast<float>(ink.blueF() * a + ground->blueF() * (1 - a)));
            const double ratio = contrastRatio(seenInk, *ground);
            if (ratio < floor)
                add(Fault::contrast, item, QStringLiteral("%1 on %2: %3:1, under %4:1")
                                               .arg(seenInk.name(), ground->name())
                                               .arg(ratio, 0, 'f', 2)
                                               .arg(floor, 0, 'f', 1));
        }
    }

    // What a screen reader is told of a control, a row or a key cap: a role and a name.
    void lookAtAccess(const Seen &seen)
    {
        QQuickItem *item = seen.item;
        if (!needsName(item))
            return;
        if (!isText(item))
            lookAtPlace(seen, seen.scene & seen.shown);
        // A pointer area stands for the control it fills: it, or an item up to two above it,
        // carries the name.
        QList<QQuickItem *> candidates{item};
        if (is(item, "QQuickMouseArea")) {
            for (QQuickItem *above = item->parentItem(); above && candidates.size() < 3; above = above->parentItem())
                candidates.append(above);
        }
        for (QQuickItem *candidate : candidates) {
            if (named(candidate))
                return;
        }
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
        add(Fault::unnamed, item, face ? QStringLiteral("role %1, name \"%2\"")
                                             .arg(int(face->role()))
                                             .arg(face->text(QAccessible::Name))
                                       : QStringLiteral("no accessible object"));
    }

    static bool named(QQuickItem *item)
    {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
        if (!face)
            return false;
        const QAccessible::Role role = face->role();
        const bool roleSaid = role != QAccessible::NoRole && role != QAccessible::Client && role != QAccessible::Pane;
        return roleSaid && !spokenName(item).trimmed().isEmpty();
    }

    // The name a screen reader reads. Qt names a button after its text only while a reader is
    // on as the text is set; the test display has no accessibility bus to turn one on before
    // the windows are made, so a button's text stands in for the name Qt would give it then.
    static QString spokenName(QQuickItem *item)
    {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
        const QString name = face ? face->text(QAccessible::Name) : QString();
        if (!name.isEmpty() || !is(item, "QQuickAbstractButton"))
            return name;
        return item->property("text").toString();
    }

    static bool ignored(const QQuickItem *item)
    {
        for (const QObject *child : item->children()) {
            if (is(child, "QQuickAccessibleAttached"))
                return child->property("ignored").toBool();
        }
        return false;
    }

    // Controls, the rows of lists and grids, pointer areas that take clicks, and key caps.
    bool needsName(QQuickItem *item) const
    {
        if (!item->isEnabled() || item->width() < 2 || item->height() < 2 || is(item, "QQuickMenuSeparator"))
            return false;
        if (is(item, "QQuickAbstractButton") || is(item, "QQuickComboBox") || is(item, "QQuickSlider")
            || is(item, "QQuickTextField") || is(item, "QQuickSpinBox"))
            return true;
        // A pointer area that takes clicks on a pane's background (to close the panel, to leave
        // a field) is no control: it says so to a screen reader by asking to be ignored.
        if (is(item, "QQuickMouseArea"))
            return item->property("acceptedButtons").toInt() != Qt::NoButton && !ignored(item);
        if (typeName(item).contains(QLatin1String("KeyCap")))
            return true;
        const QQuickItem *parent = item->parentItem();
        const QQuickItem *view = parent ? parent->parentItem() : nullptr;
        return is(view, "QQuickItemView") && parent == view->property("contentItem").value<QQuickItem *>()
               && item != view->property("highlightItem").value<QQuickItem *>();
    }

    // A tool tip says its words when the pointer rests; they must be true here too.
    void lookAtTips(const Seen &seen)
    {
        for (const QObject *child : seen.item->children()) {
            if (!is(child, "QQuickToolTipAttached"))
                continue;
            if (const QString word = foreignWord(child->property("text").toString()); !word.isEmpty())
                add(Fault::word, seen.item, QStringLiteral("tool tip \"%1\" says \"%2\"")
                                                .arg(child->property("text").toString(), word));
        }
        if (needsName(seen.item)) {
            const QString name = spokenName(seen.item);
            if (const QString word = foreignWord(name); !word.isEmpty() && !isText(seen.item))
                add(Fault::word, seen.item, QStringLiteral("read out as \"%1\", says \"%2\"").arg(name, word));
        }
        if (is(seen.item, "QQuickItemView") && seen.item->hasActiveFocus()) {
            QQuickItem *current = seen.item->property("currentItem").value<QQuickItem *>();
            QAccessibleInterface *face = current ? QAccessible::queryAccessibleInterface(current) : nullptr;
            // A menu's entries are Qt's own, which tell the reader of the highlighted one.
            if (current && current->isVisible() && !is(current, "QQuickMenuItem") && (!face || !(face->state().selected || face->state().focused)))
                add(Fault::unnamed, current, QStringLiteral("the current row of a focused list is not announced"));
        }
    }

    void lookForOverlaps(const std::vector<const Seen *> &texts)
    {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const auto a = m_drawn.constFind(texts[i]->item);
            if (a == m_drawn.cend())
                continue;
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const auto b = m_drawn.constFind(texts[j]->item);
                if (b == m_drawn.cend() || texts[i]->popup != texts[j]->popup)
                    continue;
                if (texts[i]->item->isAncestorOf(texts[j]->item) || texts[j]->item->isAncestorOf(texts[i]->item))
                    continue;
                const QRectF both = *a & *b;
                if (both.width() > 2 && both.height() > 2)
                    add(Fault::overlap, texts[i]->item, QStringLiteral("%1x%2 over %3")
                                                            .arg(both.width()).arg(both.height())
                                                            .arg(describe(texts[j]->item)));
            }
        }
    }

    QQuickWindow &m_window;
    const QImage &m_picture;
    QString m_state;
    std::vector<Seen> m_seen;
    std::vector<Seen> m_popups;
    QHash<const QQuickItem *, QRectF> m_drawn;
    QList<Finding> m_findings;
};

double luminance(const QColor &colour)
{
    const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

} // namespace

QString faultName(Fault fault)
{
    switch (fault) {
    case Fault::cut:
        return QStringLiteral("cut");
    case Fault::overlap:
        return QStringLiteral("overlap");
    case Fault::outside:
        return QStringLiteral("outside");
    case Fault::contrast:
        return QStringLiteral("contrast");
    case Fault::window:
        return QStringLiteral("window");
    case Fault::unnamed:
        return QStringLiteral("unnamed");
    case Fault::word:
        return QStringLiteral("word");
    }
    return {};
}

QString Finding::line() const
{
    return QStringLiteral("[%1] %2: %3: %4").arg(faultName(fault), state, item, detail);
}

QList<Finding> lookAt(QQuickWindow &window, const QImage &picture, const QString &state)
{
    return Walk(window, picture, state).run();
}

QString foreignWord(const QString &text)
{
    // Whole words, as written: "Dock" but not "docked", "Mac" but not "Machine".
    static const QRegularExpression words(
        QStringLiteral("\\b(Mac|macOS|Finder|Touch ID|Dock|Spotlight)\\b|(?i:\\bquick ?look\\b|keychain)|[⌘⌥⌫]"));
    const QRegularExpressionMatch match = words.match(text);
    return match.hasMatch() ? match.captured(0) : QString();
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double x = luminance(a);
    const double y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

} // namespace drawntest
