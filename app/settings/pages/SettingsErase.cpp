/*
 * Offers the spans of history that can be cleared and passes the confirmed choice, or the deletion
 * of everything, to the engine's edits. The confirmation message and the clearing both ask the
 * same pin setting, each at its own moment.
 */
#include "app/settings/pages/SettingsErase.h"

#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/records/VaviHistory.h"
#include "kit/foundation/EnumNames.h"

#include <QLocale>
#include <QTimeZone>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace app {

SettingsErase::SettingsErase(QObject *parent)
    : QObject(parent), m_calendar(vavi::Calendar::forLocale(QLocale(), QTimeZone::systemTimeZone()))
{
}

QObject *SettingsErase::engine() const
{
    return m_engine.data();
}

void SettingsErase::setEngine(QObject *engine)
{
    auto *typed = qobject_cast<vavi::VaviEngine *>(engine);
    // An object of another type casts to null and so counts as no engine.
    if (typed == m_engine)
        return;
    m_engine = typed;
    Q_EMIT engineChanged();
}

QVariantList SettingsErase::clearChoices() const
{
    QVariantList out;
    // The value is the enum's name, which clear() turns back into a span; views must return it and
    // not the title.
    for (const auto range : kit::allCases<vavi::VaviHistory::ClearRange>())
        out.append(QVariantMap{{u"value"_s, kit::enumName(range)},
                               {u"title"_s, QString(u"Clear "_s + kit::enumTitle(range).toLower())}});
    return out;
}

bool SettingsErase::keepsPins() const
{
    // Without an engine this says pins are kept, though clear() then does nothing.
    return !m_engine || m_engine->settings().window.clearKeepsPins;
}

QString SettingsErase::clearMessage() const
{
    return keepsPins() ? u"Pins and pinboards are kept."_s : u"Pins go too (History › Keep pinned copies is off)."_s;
}

void SettingsErase::clear(const QString &range)
{
    const std::optional<vavi::VaviHistory::ClearRange> chosen = kit::enumFromName<vavi::VaviHistory::ClearRange>(range);
    if (!m_engine || !chosen)
        return;
    // The setting is read again here, so a switch flipped after the message was shown still
    // counts.
    m_engine->edits().clear(*chosen, keepsPins() ? vavi::VaviHistory::Pins::spare : vavi::VaviHistory::Pins::include,
                    m_calendar);
}

void SettingsErase::deleteAllData()
{
    if (m_engine)
        m_engine->edits().deleteAll();
}

} // namespace app
