#pragma once

#include <QObject>

#include <functional>
#include <optional>

namespace kit {

// Watches the whole application for the user's own input (mouse buttons and keys, down and
// up) so that feedback the user would feel while clicking or typing can be left out.
// Install it on the application object; it never consumes an event.
class InputRecency final : public QObject {
    Q_OBJECT
public:
    // Monotonic seconds.
    using Clock = std::function<double()>;

    // Input younger than this counts as being handled now.
    static constexpr double freshness = 0.1;

    explicit InputRecency(Clock clock, QObject *parent = nullptr);

    // True while the last mouse button or key event is younger than `freshness`.
    bool isDuringInput() const;
    // Records input now; the event filter calls it, tests may too.
    void noteInput();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Clock m_clock;
    std::optional<double> m_lastInput;
};

} // namespace kit
