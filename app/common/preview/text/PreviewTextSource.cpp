#include "app/common/preview/text/PreviewTextSource.h"

#include "app/common/preview/text/PreviewTextDocument.h"
#include "kit/concurrency/Worker.h"

#include <QThread>

using namespace Qt::StringLiterals;

namespace app {

PreviewTextSource::PreviewTextSource() = default;

PreviewTextSource::~PreviewTextSource() = default;

PreviewTextDocument *PreviewTextSource::document(const vavi::VaviItem &item,
                                                 std::optional<vavi::VaviCodeLanguage> language,
                                                 Appearance appearance, QObject *parent)
{
    const QString key = PreviewTextCache::key(item, appearance);
    if (PreviewText::Document kept = m_cache.find(key))
        return new PreviewTextDocument(std::move(kept), parent);
    if (item.kind != vavi::VaviKind::richText || !item.rtf)
        return new PreviewTextDocument(m_cache.text(item, language, appearance), parent);
    auto *document = new PreviewTextDocument(PreviewText::plain(item.plainText(), appearance), parent);
    wait(key, item, appearance, document);
    return document;
}

void PreviewTextSource::wait(const QString &key, const vavi::VaviItem &item, Appearance appearance,
                             PreviewTextDocument *document)
{
    const bool started = m_pending.contains(key);
    Pending &pending = m_pending[key];
    pending.waiting.append(document);
    QObject::connect(document, &QObject::destroyed, &m_context, [this, key] { forget(key); });
    if (started)
        return;
    if (!m_worker)
        m_worker = std::make_unique<kit::Worker>(u"PreviewTexts"_s, kit::Worker::drop, QThread::NormalPriority);
    QThread *uiThread = QThread::currentThread();
    m_worker->post([this, key, item, appearance, wanted = pending.wanted, uiThread] {
        if (!wanted->load())
            return;
        PreviewText::Document built = PreviewText::build(item, std::nullopt, appearance);
        // Made on this thread, the document belongs to the UI thread from here on; it has no
        // parent, so it can move, and no one else holds it yet.
        const_cast<QTextDocument *>(built.get())->moveToThread(uiThread);
        QMetaObject::invokeMethod(
            &m_context, [this, key, built = std::move(built)]() mutable { this->built(key, std::move(built)); },
            Qt::QueuedConnection);
    });
}

void PreviewTextSource::forget(const QString &key)
{
    const auto found = m_pending.find(key);
    if (found == m_pending.end())
        return;
    found->waiting.removeAll(nullptr);
    if (!found->waiting.isEmpty())
        return;
    // No view wants the text any more: a build not started is skipped.
    found->wanted->store(false);
    m_pending.erase(found);
}

void PreviewTextSource::built(const QString &key, PreviewText::Document document)
{
    // Kept even when no view waits for it any more: going back to the copy shows it at once.
    m_cache.insert(key, document);
    const auto found = m_pending.find(key);
    if (found == m_pending.end())
        return;
    const Pending pending = *found;
    m_pending.erase(found);
    // A second build of the same text, asked for after the first was given up, is not needed.
    pending.wanted->store(false);
    for (const QPointer<PreviewTextDocument> &waiting : pending.waiting) {
        if (waiting)
            waiting->replace(document);
    }
}

} // namespace app
