// libFuzzer target for the settings' JSON, which the user may edit by hand: any bytes must give
// settings or an error, and settings read must write out and read back, without a crash.
#include "FuzzInput.h"

#include "core/records/settings/VaviSettings.h"

#include <QJsonDocument>

PELLMAR_FUZZ_TARGET(settings_json)
{
    const kit::json::Result<vavi::VaviSettings> settings = vavi::VaviSettings::decode(fuzz::bytes(data, size).toByteArray());
    if (!settings)
        return 0;
    const QByteArray written = QJsonDocument(settings->toJson()).toJson(QJsonDocument::Compact);
    fuzz::require(vavi::VaviSettings::decode(written).has_value());
    return 0;
}
