#pragma once

#include "app/common/preview/text/PreviewTextCache.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

namespace kit {
class Worker;
} // namespace kit

namespace app {

class PreviewTextDocument;

// Hands the preview its texts without holding up the UI thread. Plain text and code are cut
// short enough to build at once. Rich text takes longer to read and build, so it is built on a
// worker thread while the view shows the copy's plain text, and replaces that text when it is
// ready; a text whose views have all gone by then is not shown, and one not started by then is
// not built. Built texts are kept in the cache. Used on the UI thread only.
class PreviewTextSource {
public:
    PreviewTextSource();
    ~PreviewTextSource();
    PreviewTextSource(const PreviewTextSource &) = delete;
    PreviewTextSource &operator=(const PreviewTextSource &) = delete;

    // The copy's text for a view, owned by `parent` (or by whoever takes it when null).
    PreviewTextDocument *document(const vavi::VaviItem &item, std::optional<vavi::VaviCodeLanguage> language,
                                  Appearance appearance, QObject *parent = nullptr);

    PreviewTextCache &cache() { return m_cache; }
    // How many rich texts are being built or wait to be.
    qsizetype pending() const { return m_pending.size(); }

private:
    // The documents waiting for one text, and whether anyone still wants it built.
    struct Pending {
        std::shared_ptr<std::atomic_bool> wanted = std::make_shared<std::atomic_bool>(true);
        QList<QPointer<PreviewTextDocument>> waiting;
    };

    void wait(const QString &key, const vavi::VaviItem &item, Appearance appearance, PreviewTextDocument *document);
    void forget(const QString &key);
    void built(const QString &key, PreviewText::Document document);

    PreviewTextCache m_cache;
    QHash<QString, Pending> m_pending;
    // The worker's results are delivered in it, so none arrives after the source has gone.
    QObject m_context;
    // Made with the first rich text; declared last, so its thread stops first.
    std::unique_ptr<kit::Worker> m_worker;
};

} // namespace app
