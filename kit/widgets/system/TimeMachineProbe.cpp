/*
 * Gathers one reading from two runs of the backup tool and from its preferences file. The three
 * sources are independent: when one fails, its fields keep their defaults and the others are still
 * read.
 */
#include "kit/widgets/system/TimeMachineProbe.h"

#include "kit/process/SmallFile.h"
#include "kit/widgets/system/PropertyList.h"
#include "kit/widgets/system/TimeMachineParse.h"
#include "kit/widgets/system/ToolRunner.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kit {

TimeMachineProbe::TimeMachineProbe(QString toolPath, QString preferencesPath)
    : m_toolPath(std::move(toolPath)), m_preferencesPath(std::move(preferencesPath))
{
}

bool TimeMachineProbe::isAvailable() const
{
    // Directories usually carry the executable bit as well, so that test alone would not do.
    const QFileInfo tool(m_toolPath);
    return tool.isFile() && tool.isExecutable();
}

TimeMachineReading TimeMachineProbe::read() const
{
    TimeMachineReading reading;
    if (const std::optional<QByteArray> output = ToolRunner::run(m_toolPath, {u"status"_s, u"-X"_s}, toolTimeout))
        reading.status = TimeMachineParse::status(*output);
    if (const std::optional<QByteArray> output = ToolRunner::run(m_toolPath, {u"destinationinfo"_s, u"-X"_s}, toolTimeout))
        reading.destinations = TimeMachineParse::destinations(*output);
    // A file beyond the parser's limit is refused unread rather than read whole.
    if (const std::optional<QByteArray> bytes = smallFileBytes(m_preferencesPath, PropertyList::sizeLimit)) {
        if (const std::optional<QVariantMap> preferences = PropertyList::parse(*bytes)) {
            // Set as soon as the file parses, even if it holds no date: `situation` needs this to
            // tell "no backups yet" from missing access.
            reading.canReadPreferences = true;
            reading.lastBackup = TimeMachineParse::lastBackup(*preferences);
        }
    }
    return reading;
}

} // namespace kit
