#pragma once

#include <QQmlNetworkAccessManagerFactory>

namespace app {

// The views show text and pictures taken from copies. Nothing a copy contains may make the
// program go online, so every network access the QML engine would make is refused.
class RefusingNetworkAccessFactory final : public QQmlNetworkAccessManagerFactory {
public:
    QNetworkAccessManager *create(QObject *parent) override;
};

} // namespace app
