#pragma once

#include <QLatin1StringView>

class QQmlEngine;

namespace kit {

class NowPlayingMonitor;

// Makes the module Pellmar.Media importable in an engine: the type `NowPlaying` (the host's
// now-playing monitor for views) and the image provider "nowplaying", which serves a source's
// artwork as "image://nowplaying/artwork/<id>" and its application's icon as
// "image://nowplaying/icon/<id>".
class MediaQmlModule {
public:
    static constexpr QLatin1StringView uri{"Pellmar.Media"};
    static constexpr QLatin1StringView imageProviderName{"nowplaying"};

    // `monitor` must outlive the engine.
    static void install(QQmlEngine &engine, NowPlayingMonitor &monitor);
};

} // namespace kit
