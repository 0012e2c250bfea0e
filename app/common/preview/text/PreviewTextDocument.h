#pragma once

#include "app/common/preview/text/PreviewText.h"

#include <QObject>

namespace app {

// A built preview text as the view receives it. The view copies it into its own text document
// through QQuickTextDocument, so the formats travel as they are and no markup is parsed. A text
// built on a worker thread arrives later: until then the document holds a stand-in (the copy's
// plain text), and the view fills itself again when it is replaced.
class PreviewTextDocument : public QObject {
    Q_OBJECT

public:
    explicit PreviewTextDocument(PreviewText::Document document, QObject *parent = nullptr);

    const PreviewText::Document &document() const { return m_document; }
    void replace(PreviewText::Document document);

    // Replaces the content of a TextEdit's textDocument with this text.
    Q_INVOKABLE void fillInto(QObject *textDocument) const;

Q_SIGNALS:
    void replaced();

private:
    PreviewText::Document m_document;
};

} // namespace app
