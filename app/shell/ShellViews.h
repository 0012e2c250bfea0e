#pragma once

#include "app/shell/RefusingNetworkAccessFactory.h"

#include <QQmlApplicationEngine>

#include <functional>
#include <memory>

namespace app {

class PictureSet;
class ViewPictures;

// The one QML engine of the library, settings and welcome windows, made on the first show of
// any of them: until then the process holds no QML engine at all (the panel keeps its own).
// Main thread only.
class ShellViews {
public:
    ShellViews();
    ~ShellViews();

    // Brings the application forward as it stands: its shown windows come to the front, the
    // last of them takes the keyboard; with none shown, nothing is made.
    void activate();
    void hideAll();
    bool hasEngine() const { return m_engine != nullptr; }
    // Made on first use, refusing every network request, and kept.
    QQmlApplicationEngine &engine();

    // Where the pictures of the engine's windows come from: made with the engine, whose
    // "image://panelpicture/…" provider they back. An engine takes one provider of a name, so
    // the windows share these rather than each bringing its own. What `make` reads must outlive
    // this object.
    void setPictureSource(std::function<std::unique_ptr<PictureSet>()> make);
    // The windows' pictures, making the engine if need be; null without a source.
    ViewPictures *pictures();

private:
    RefusingNetworkAccessFactory m_networkFactory;
    std::function<std::unique_ptr<PictureSet>()> m_makePictures;
    // Declared before the engine, so the engine and its views go first.
    std::unique_ptr<PictureSet> m_pictures;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

} // namespace app
