#pragma once

#include "core/capture/DetectedVavi.h"
#include "core/capture/engine/HistoryEdits.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "platform/fake/FakeAppActivator.h"
#include "platform/fake/FakePasteTyper.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/core/capture/PinsRig.h"

#include <QCoreApplication>
#include <QDateTime>

#include <memory>

// An engine over fakes (no store, scripted pins, a paster whose trust the test chooses) with
// copies made at chosen moments, and the library models built over it on a pinned clock,
// calendar and locale.
namespace librarytest {

using namespace vavi;
using namespace Qt::StringLiterals;

// Wednesday 13 March 2024, noon UTC.
inline kit::Date at(int day, int hour, int minute = 0, const QTimeZone &zone = QTimeZone::utc(), int month = 3)
{
    return kit::Date::fromDateTime(QDateTime(QDate(2024, month, day), QTime(hour, minute), zone));
}
inline const kit::Date noon = at(13, 12);

enum class Trusted { no, yes };

struct LibraryRig {
    explicit LibraryRig(Trusted trusted = Trusted::yes) : rig(enginetest::WithStore::no, enginetest::WithPins::yes)
    {
        const bool trusts = trusted == Trusted::yes;
        paster = std::make_shared<VaviPaster>(rig.pasteboard, std::make_shared<platform::FakePasteTyper>(),
                                              std::make_shared<platform::FakeAppActivator>(),
                                              [trusts] { return trusts; }, 0.1, u"app.orlanthe.vavi"_s,
                                              schedule);
        pinstest::attach(rig, rig.pinsSource, paster);
        rig.clock->setNow(noon);
        engine().updateSettings([](VaviSettings &settings) { settings.retention = VaviRetention::unlimited; });
    }

    VaviEngine &engine() { return *rig.engine; }

    // A copy kept by the engine as if just captured; made oldest first, it lands on top.
    VaviItem add(VaviItem::Content content)
    {
        content.id = rig.clock->newID();
        const VaviItem item = VaviItem::make(std::move(content));
        engine().edits().keep(DetectedVavi{.item = item, .imageData = std::nullopt, .thumbnail = std::nullopt});
        return item;
    }
    VaviItem text(const QString &text, kit::Date date, VaviKind kind = VaviKind::text,
                  std::optional<QString> appID = std::nullopt, std::optional<QString> appName = std::nullopt)
    {
        return add({.kind = kind, .text = text, .appID = std::move(appID), .appName = std::move(appName), .date = date});
    }

    std::unique_ptr<VaviLibraryViewModel> viewModel(QLocale locale = QLocale(QLocale::English, QLocale::UnitedStates),
                                                    Calendar calendar = Calendar{})
    {
        return std::make_unique<VaviLibraryViewModel>(engine(), rig.clock, std::move(calendar), std::move(locale));
    }

    // Runs the refreshes the engine's announcements queued.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    enginetest::Rig rig;
    platform::ManualScheduler schedule;
    std::shared_ptr<VaviPaster> paster;
};

inline QStringList textsOf(const QList<VaviItem> &items)
{
    QStringList texts;
    for (const VaviItem &item : items)
        texts.append(item.text ? item.plainText() : u"-"_s);
    return texts;
}

} // namespace librarytest
