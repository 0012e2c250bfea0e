/*
 * Holds the followed model weakly and, when another is given, cuts the receiver's connections to
 * the old one before switching; connecting to the new one is left to the caller.
 */
#include "app/panel/list/PanelModelBinding.h"

#include "core/capture/engine/VaviEngine.h"
#include "core/models/panel/VaviPanelModel.h"

namespace app {

bool PanelModelBinding::set(QObject *given, QObject *receiver)
{
    auto *model = qobject_cast<vavi::VaviPanelModel *>(given);
    // Once the followed model is destroyed the QPointer reads null, so giving null then also
    // answers false.
    if (model == m_model)
        return false;
    if (m_model) {
        for (const QObject *sender : std::initializer_list<const QObject *>{
                 m_model, &m_model->search(), &m_model->pasteStack(), &m_model->actions(), &m_model->engine()})
            QObject::disconnect(sender, nullptr, receiver, nullptr);
    }
    m_model = model;
    return true;
}

vavi::VaviPanelModel *PanelModelBinding::model() const
{
    return m_model;
}

} // namespace app
