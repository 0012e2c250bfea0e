#pragma once

#include "core/models/VaviPanelModel.h"
#include "platform/fake/ManualSchedule.h"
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

struct PanelRig {
    PanelRig() = default;

    // The model, made now (it searches once on construction).
    VaviPanelModel &make()
    {
        model = std::make_unique<VaviPanelModel>(
            engine(), [clock = rig.rig.clock] { return clock->now(); }, schedule.function(), calendar);
        searches = std::make_unique<QSignalSpy>(model.get(), &VaviPanelModel::resultsChanged);
        return *model;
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
        for (const VaviItem &item : model->results())
            texts.append(item.text.value_or(QString()));
        return texts;
    }
    // The rows as "[Today]" headers and "text #n" copies ("text" without a badge).
    QStringList rowTexts() const
    {
        QStringList texts;
        for (const VaviPanelRow &row : model->rows()) {
            if (const auto *group = std::get_if<VaviRowGroup>(&row.content)) {
                texts.append(u'[' + kit::enumTitle(*group) + u']');
                continue;
            }
            const auto &item = std::get<VaviPanelRow::Item>(row.content);
            QString text = item.item.text.value_or(QString());
            if (item.number)
                text += QStringLiteral(" #") + QString::number(*item.number);
            texts.append(text);
        }
        return texts;
    }
    std::optional<QString> selectedText() const
    {
        const std::optional<VaviItem> item = model->selected();
        return item ? item->text : std::nullopt;
    }

    ActionRig rig;
    platform::ManualSchedule schedule;
    Calendar calendar{.timeZone = QTimeZone::utc(), .firstDayOfWeek = Qt::Monday};
    std::unique_ptr<VaviPanelModel> model;
    std::unique_ptr<QSignalSpy> searches;
};

} // namespace paneltest
