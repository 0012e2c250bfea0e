#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace kit {

// The window of a welcome flow: frameless with a title for the window manager, its first
// content 432 × 560, closable and minimisable but never maximised, and not resizable by the
// user: its size follows its steps through the resizer. Its views draw the rounded outline (see
// HouseWelcomeWindow.qml). Frames set through `setFrame` keep the top edge on the screen, as the
// window manager would, except while the resizer animates (`takesFrameAsGiven`), when every
// frame of the animation is taken as it comes.
class HouseWelcomeWindow : public QQuickWindow {
    Q_OBJECT
    QML_NAMED_ELEMENT(HouseWelcomeWindowBase)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(bool takesFrameAsGiven READ takesFrameAsGiven WRITE setTakesFrameAsGiven NOTIFY takesFrameAsGivenChanged)
    Q_PROPERTY(QQuickItem *stage READ stage WRITE setStage NOTIFY stageChanged)
public:
    static constexpr double defaultCornerRadius = 26;
    // The height of the first content; its width is HouseWelcomeMetrics::width.
    static constexpr double firstContentHeight = 560;

    explicit HouseWelcomeWindow(QWindow *parent = nullptr);

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    bool takesFrameAsGiven() const { return m_takesFrameAsGiven; }
    void setTakesFrameAsGiven(bool takes);
    // The stage the resizer holds at a size while the window animates; none is fine.
    QQuickItem *stage() const { return m_stage; }
    void setStage(QQuickItem *stage);

    // Sets the frame (screen coordinates), through `constrained` unless frames are taken as given.
    Q_INVOKABLE void setFrame(const QRectF &frame);
    // `proposed` with its top edge moved down to the visible frame's when it lies above it, so
    // the part the window is moved by stays reachable; unchanged without a visible frame.
    static QRectF constrained(const QRectF &proposed, const QRectF &visible);

Q_SIGNALS:
    void cornerRadiusChanged();
    void takesFrameAsGivenChanged();
    void stageChanged();

private:
    double m_cornerRadius = defaultCornerRadius;
    bool m_takesFrameAsGiven = false;
    QPointer<QQuickItem> m_stage;
};

} // namespace kit
