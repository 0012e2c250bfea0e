#pragma once

#include <QObject>
#include <QPointer>

namespace vavi {
class VaviPanelModel;
} // namespace vavi

namespace app {

// The panel model a view's helper follows, given from QML as a plain object (the model is no
// QML type). Taking another one drops every connection the helper made to the previous model,
// its parts and its engine, so a helper never hears two models.
class PanelModelBinding {
public:
    // False when `given` is the model already followed. Anything that is not a VaviPanelModel
    // counts as none.
    bool set(QObject *given, QObject *receiver);
    vavi::VaviPanelModel *model() const;

private:
    QPointer<vavi::VaviPanelModel> m_model;
};

} // namespace app
