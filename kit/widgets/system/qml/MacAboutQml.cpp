/*
 * Reads the computer's facts on a background run started by the constructor, then publishes them
 * as one map.
 */
#include "kit/widgets/system/qml/MacAboutQml.h"

#include "kit/concurrency/BackgroundRun.h"
#include "kit/widgets/system/MacAbout.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace kit {

MacAboutQml::MacAboutQml(QObject *parent) : MacAboutQml(QString(), parent) {}

MacAboutQml::MacAboutQml(const QString &root, QObject *parent) : QObject(parent)
{
    // The root is captured by value because the reading can outlast the constructor's argument.
    runInBackground<QVariantMap>(
        this,
        [root] {
            const MacAbout about = MacAbout::read(root);
            return QVariantMap{{u"model"_s, about.model},
                               {u"chip"_s, about.chip ? QVariant(*about.chip) : QVariant()},
                               {u"system"_s, about.system},
                               {u"symbol"_s, about.symbol()}};
        },
        [this](QVariantMap map) {
            // The map is stored before the signal, so a binding that reads `about` again gets the
            // new facts.
            m_about = map;
            Q_EMIT aboutChanged();
        });
}

} // namespace kit
