#include "app/shell/RefusingNetworkAccessFactory.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace app {

namespace {

class RefusingNetworkAccessManager final : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoing) override
    {
        // Local resources compiled into the program stay readable; everything else gets a
        // request the manager cannot serve, which fails at once.
        const QString scheme = request.url().scheme();
        if (scheme == u"qrc" || scheme.isEmpty())
            return QNetworkAccessManager::createRequest(op, request, outgoing);
        QNetworkRequest refused(request);
        refused.setUrl(QUrl(QStringLiteral("refused:")));
        return QNetworkAccessManager::createRequest(op, refused, outgoing);
    }
};

} // namespace

QNetworkAccessManager *RefusingNetworkAccessFactory::create(QObject *parent)
{
    return new RefusingNetworkAccessManager(parent);
}

} // namespace app
