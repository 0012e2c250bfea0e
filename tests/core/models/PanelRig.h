#pragma once

#include "core/models/panel/PanelSearchSession.h"
#include "core/models/panel/VaviPanelModel.h"
#include "core/capture/VaviPaster.h"
#include "platform/fake/FakeAppActivator.h"
#include "platform/fake/FakePasteTyper.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/core/capture/ActionRig.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <memory>

// A panel model over a real engine: a sealed store and the shared pins in fresh folders, the
// fake pasteboard, a clock and a delayed-call function moved by hand, and a UTC calendar.
// Searches are counted by the announcements of `results`, which every search sets once.
namespace paneltest {

using namespace vavi;
using namespace actiontest;
using namespace Qt::StringLiterals;

struct PanelRig {
    PanelRig() = default;

    // Builds the engine again with a real paster over a fake typer and activator, its trust
    // the rig's `trusted`, its delay 0.12 s and its keystroke scheduled on `schedule`. Call
    // before making copies.
    void usePaster()
    {
        paster = std::make_shared<VaviPaster>(rig.rig.pasteboard, typer, activator, [this] { return trusted; }, 0.12,
                                              u"app.orlanthe.vavi"_s, schedule);
        pinstest::attach(rig.rig, rig.pins.bridge, paster);
        rig.rig.open();
        rig.countSaves();
    }

    // Copies "gamma", "beta" and "alpha" a second apart through a paster trusted as `trustedPaster`,
    // then makes the model and opens it over `target`. The copies' ids in the order they were made.
    QList<QUuid> openOverThreeCopies(bool trustedPaster, const VaviTargetApp &target)
    {
        const QList<QUuid> ids = threeCopies(trustedPaster);
        make().opened(target);
        return ids;
    }
    // The same copies through the same paster, before any model is made.
    QList<QUuid> threeCopies(bool trustedPaster)
    {
        trusted = trustedPaster;
        usePaster();
        QList<QUuid> ids;
        for (const QString &text : {u"gamma"_s, u"beta"_s, u"alpha"_s}) {
            ids.append(copied(text).id);
            rig.rig.clock->advance(1);
        }
        return ids;
    }

    // The model, made now (it searches once on construction).
    VaviPanelModel &make()
    {
        model = std::make_unique<VaviPanelModel>(
            engine(), [clock = rig.rig.clock] { return clock->now(); }, &schedule, calendar);
        searches = std::make_unique<QSignalSpy>(&model->search(), &PanelSearchSession::resultsChanged);
        return *model;
    }
    // What an action of the model comes to: its effect at once, else the late one that follows
    // once the paster has tried its chord, the paster's delay later.
    VaviPanelEffect effectOf(const std::function<VaviPanelEffect()> &action)
    {
        return effectOf(model.get(), &VaviPanelModel::lateEffect, action);
    }
    // The same for an action of a part of the model, whose late effect `emitter` sends.
    template <typename Emitter>
    VaviPanelEffect effectOf(Emitter *emitter, void (Emitter::*lateEffect)(const VaviPanelEffect &),
                             const std::function<VaviPanelEffect()> &action)
    {
        QSignalSpy late(emitter, lateEffect);
        const VaviPanelEffect now = action();
        if (now.kind() != VaviPanelEffect::Case::none || !paster)
            return now;
        schedule.advance(paster->delay());
        return late.isEmpty() ? now : late.constFirst().constFirst().value<VaviPanelEffect>();
    }
    // Runs the refreshes the engine's announcements queued.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Another program's copy, captured `secondsAgo` before now; the model hears of it only
    // once `settle` runs the queued refresh.
    VaviItem copied(const QString &text, double secondsAgo = 0, std::optional<QString> sourceID = std::nullopt)
    {
        return rig.copied(text, secondsAgo, std::move(sourceID));
    }
    VaviEngine &engine() { return rig.engine(); }
    int searchCount() const { return searches ? static_cast<int>(searches->count()) : 0; }
    void resetSearchCount() { searches->clear(); }

    QStringList resultTexts() const
    {
        QStringList texts;
        for (const VaviItem &item : model->search().results())
            texts.append(item.plainText());
        return texts;
    }
    // The rows as "[Today]" headers and "text #n" copies ("text" without a badge).
    QStringList rowTexts() const
    {
        QStringList texts;
        for (const VaviPanelRow &row : model->search().rows()) {
            if (const auto *group = std::get_if<VaviRowGroup>(&row.content)) {
                texts.append(u'[' + kit::enumTitle(*group) + u']');
                continue;
            }
            const auto &item = std::get<VaviPanelRow::Item>(row.content);
            QString text = item.item->plainText();
            if (item.number)
                text += QStringLiteral(" #") + QString::number(*item.number);
            texts.append(text);
        }
        return texts;
    }
    std::optional<QString> selectedText() const
    {
        const std::optional<VaviItem> item = model->search().selected();
        return item ? kit::textOf(item->text) : std::nullopt;
    }

    ActionRig rig;
    platform::ManualScheduler schedule;
    std::shared_ptr<platform::FakePasteTyper> typer = std::make_shared<platform::FakePasteTyper>();
    std::shared_ptr<platform::FakeAppActivator> activator = std::make_shared<platform::FakeAppActivator>();
    bool trusted = true;
    std::shared_ptr<VaviPaster> paster;
    Calendar calendar{.timeZone = QTimeZone::utc(), .firstDayOfWeek = Qt::Monday};
    std::unique_ptr<VaviPanelModel> model;
    std::unique_ptr<QSignalSpy> searches;
};

} // namespace paneltest
