#pragma once

#include "app/common/keys/KeyTranslator.h"

#include <QObject>

#include <functional>

class QWindow;

namespace app {

// Sees every key-down of this application before its windows do, for as long as it lives, and
// hands it to the library window's key handling: a key taken there goes no further. A menu
// shortcut asks first whether the focused item wants its key (the shortcut-override question);
// the keys the library takes answer yes, so Edit › Copy never beats Ctrl+C in the library.
// Main thread only.
class LibraryKeyFilter final : public QObject {
    Q_OBJECT
public:
    // Given the key and the window it arrived in; true when the key is taken.
    using Handler = std::function<bool(const KeyTranslator::Event &, const QWindow *)>;

    LibraryKeyFilter(Handler wouldTake, Handler handle, QObject *parent = nullptr);
    ~LibraryKeyFilter() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Handler m_wouldTake;
    Handler m_handle;
};

} // namespace app
