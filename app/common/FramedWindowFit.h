#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QVariant>
#include <QWindow>

#include <functional>
#include <optional>

namespace app {

// The window manager frames a titled window only once it is shown, and only then does the
// window know how thick that frame is (its title bar and borders): a window placed before its
// first show was placed as though it had none, and on a small screen its frame then reaches past
// the visible area, title bar first. This watches the window's exposes and, at the first one
// after which the frame is known, calls `refit` should the framed window reach past its
// screen's visible area; a frame that fits is left where it is.
class FramedWindowFit final : public QObject {
public:
    FramedWindowFit(QWindow &window, std::function<void()> refit);

    // Places `window` on the screens as WindowFrame::place says, from the frame `stored` for it,
    // its least size and its first size on the primary screen's visible area (`first`), inside
    // the frame the window manager draws round it as far as the window knows that frame.
    static void place(QWindow &window, const QVariant &stored, QSize least,
                      const std::function<QSize(const std::optional<QRect> &)> &first);

    // Whether the frame `framed` of a window lies inside `visible`, the visible area of its screen.
    static bool fits(const QRect &framed, const QRect &visible);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void check();

    QPointer<QWindow> m_window;
    std::function<void()> m_refit;
    // Looked at once framed; exposes queued before that are let go.
    bool m_done = false;
};

} // namespace app
