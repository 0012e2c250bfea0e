#pragma once

#include "core/records/VaviHistory.h"
#include "tests/core/capture/PinsRig.h"

#include <memory>

// An engine over a sealed store and the real shared pins, opened, whose saves are counted and
// run at once, with helpers to make copies at chosen moments.
namespace actiontest {

using namespace vavi;
using namespace enginetest;

struct ActionRig {
    explicit ActionRig(WithStore withStore = WithStore::yes) : rig(withStore), pins(rig.clock)
    {
        pinstest::attach(rig, pins.bridge);
        rig.open();
        countSaves();
    }

    // Counts every save asked for from now on; each one runs at once.
    void countSaves()
    {
        saves = 0;
        rig.engine->setScheduleSave([this](std::function<void()> save) {
            ++saves;
            save();
        });
    }
    // Another program's copy of `text`, captured `secondsAgo` before now (the clock stays).
    VaviItem copied(const QString &text, double secondsAgo = 0, std::optional<QString> sourceID = std::nullopt)
    {
        const kit::Date moment = rig.clock->now();
        rig.clock->setNow(moment.adding(-secondsAgo));
        rig.copyAndTick(textCopy(text, std::move(sourceID)));
        rig.clock->setNow(moment);
        return *rig.engine->model().item(rig.engine->model().library.items.constFirst().id);
    }
    VaviEngine &engine() { return *rig.engine; }
    QStringList historyTexts() const { return rig.historyTexts(); }
    QStringList pinTexts() const
    {
        QStringList texts;
        for (const VaviItem &item : rig.engine->pins())
            texts.append(item.plainText());
        return texts;
    }

    Rig rig;
    pinstest::SharedPins pins;
    int saves = 0;
};

} // namespace actiontest
