#include "app/panel/cards/PanelBarLook.h"

#include "app/common/pictures/RowPicture.h"
#include "core/texts/VaviPanelText.h"

using namespace Qt::StringLiterals;

namespace app {

PanelBarLook PanelBarLook::of(const Facts &facts)
{
    PanelBarLook look;
    const bool actions = facts.mode == vavi::VaviPanelMode::actions;

    // In actions mode without a copy to act on, the time word can still show.
    if (actions && facts.actionItem) {
        look.token = Token::chip;
        look.chipTitle = vavi::VaviPanelText::title(*facts.actionItem);
        look.chipSymbol = PictureRules::kindSymbol(facts.actionItem->kind);
    } else if (facts.timeWord) {
        look.token = Token::timeWord;
    }
    if (facts.timeWord)
        look.timeWordText = tokenText(*facts.timeWord);

    // The browse query survives a visit to the action list because the field shows the action
    // query there.
    look.fieldText = actions ? facts.actionQuery : facts.query;
    look.prompt = promptFor(facts.mode, facts.filter);

    if (actions)
        look.trailing = Trailing::back;
    else if (facts.stacked > 0)
        look.trailing = Trailing::stack;
    else if (facts.paused)
        look.trailing = Trailing::pause;
    else
        look.trailing = Trailing::apps;
    look.stackText = u"Paste stack · "_s + QString::number(facts.stacked);
    return look;
}

QString PanelBarLook::tokenText(vavi::VaviTimeWord word)
{
    QString phrase = kit::enumName(word);
    if (!phrase.isEmpty())
        phrase[0] = phrase[0].toUpper();
    return phrase;
}

QString PanelBarLook::promptFor(vavi::VaviPanelMode mode, vavi::VaviFilter filter)
{
    if (mode == vavi::VaviPanelMode::actions)
        return u"Search actions"_s;
    return vavi::VaviPanelText::searchPrompt(filter);
}

} // namespace app
