#pragma once

#include "app/onboarding/VaviWelcomeController.h"
#include "kit/welcome/qml/HouseWelcomeResizer.h"
#include "kit/welcome/qml/HouseWelcomeWindow.h"

#include <QObject>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;
class QQuickItem;

namespace app {

// The welcome window: the kit's welcome window with corners of 22, titled "Welcome to Pellmar
// Clipboard", its stage holding VaviWelcomeView on the application's card. The view's measured
// size comes back queued to `placeWindow`, which fits the window to it: animated in place while
// it is shown, at once and centred while it is hidden. Closing it finishes the flow.
class VaviWelcomeWindow final : public QObject, public VaviWelcomeWindowHost {
    Q_OBJECT
public:
    static constexpr double cornerRadius = 22;

    // `engine` has Pellmar.Onboarding installed; it and the controller outlive the window.
    VaviWelcomeWindow(QQmlEngine &engine, VaviWelcomeController &controller,
                      std::function<bool()> reducesMotion = {});
    ~VaviWelcomeWindow() override;

    bool isVisible() const override;
    void present() override;
    void hide() override;

    kit::HouseWelcomeWindow &window() { return *m_window; }
    QQuickItem *root() const { return m_root.get(); }

public Q_SLOTS:
    // Sizes of 1 or less, and sizes that are not numbers, are ignored.
    void placeWindow(double width, double height);

private:
    class ClosingWindow;

    std::unique_ptr<kit::HouseWelcomeWindow> m_window;
    std::unique_ptr<QQuickItem> m_root;
    std::unique_ptr<kit::HouseWelcomeResizer> m_resizer;
    // The size the view last measured; none before its first report.
    std::optional<QSizeF> m_wanted;
};

} // namespace app
